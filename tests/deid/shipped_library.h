// The library on the build's shipped lookup cache, and the table form in
// which detector tests state their cases: a named text and the exact
// findings ("tag:text", in text order) that it must give.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "deid/deidentifier.h"
#include "text/utf.h"

namespace deid::testing {

inline const Deidentifier& shipped_library() {
  static const Deidentifier instance(std::filesystem::path(CL_BINARY_DIR) / "bin" /
                                     "bundled_assets" / "deduce_cache");
  return instance;
}

// "tag:text" for every annotation of the library on `utf8`.
inline std::vector<std::string> found(std::string_view utf8) {
  std::vector<std::string> out;
  for (const auto& a : shipped_library().deidentify(text::utf8_to_u32(utf8)).annotations) {
    out.push_back(text::u32_to_utf8(a.tag) + ":" + text::u32_to_utf8(a.text));
  }
  return out;
}

struct Case {
  const char* name;
  const char* text;
  std::vector<std::string> expected;
};

inline void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

}  // namespace deid::testing
