// The secret of keyed codes: a key file that holds 32 random bytes as 64
// hexadecimal digits and a line feed.
//
// A missing key file is created exclusively (never through a link), readable
// and writable by its owner only, with bytes from OpenSSL's random
// generator. Neither the key nor any part of it ever appears in a message or
// a log. Any thread; no state.
#pragma once

#include <filesystem>
#include <string>

#include "text/errors.h"

namespace app {

// A key file that cannot be read, created or understood. The message is
// Dutch and names the file, never its content.
class CodeKeyError : public text::Error {
 public:
  using Error::Error;
  [[nodiscard]] const char* kind() const noexcept override { return "CodeKeyError"; }
};

struct CodeKey {
  std::string bytes;     // the raw secret (32 bytes)
  bool created = false;  // whether this call made the file
};

// The key in `path`, made first when the file does not exist.
CodeKey load_or_create_code_key(const std::filesystem::path& path);

}  // namespace app
