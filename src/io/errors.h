// Errors of the file layer: what reading and writing the user's files, the
// run's output and log, and the lookup cache raise when the system refuses.
//
// The class name is what the run log prints after "Foutcategorie: "
// (see text/errors.h for the base class).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "text/errors.h"

namespace io {

// A file or folder could not be read, written, created, renamed or removed.
// The message names the operation, the path and the system's reason; never
// any content of the file.
class FileSystemError : public text::Error {
 public:
  using Error::Error;
  [[nodiscard]] const char* kind() const noexcept override { return "FileSystemError"; }
};

// A whole file that cannot be decoded in the encoding its byte-order mark
// announces. Knows the file, the encoding's name ("UTF-8", "UTF-16",
// "UTF-32") and the line of the first bad sequence, so that callers can name
// the file by its role; the message is Dutch and holds neither the path nor
// any bytes of the file. Its kind stays "DecodeError".
class FileDecodeError : public text::DecodeError {
 public:
  FileDecodeError(std::filesystem::path path, std::string encoding, std::uint64_t line)
      : DecodeError("Bestand kan niet worden gelezen: ongeldige " + encoding + "-tekst op regel " +
                    std::to_string(line) + "."),
        path_(std::move(path)),
        encoding_(std::move(encoding)),
        line_(line) {}
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] const std::string& encoding() const { return encoding_; }
  [[nodiscard]] std::uint64_t line() const { return line_; }

 private:
  std::filesystem::path path_;
  std::string encoding_;
  std::uint64_t line_;
};

// A file that holds binary data where text is expected (io::refuse_binary).
class NotTextError : public text::Error {
 public:
  using Error::Error;
  [[nodiscard]] const char* kind() const noexcept override { return "NotTextError"; }
};

// The input file was shorter at the end of reading than at the start: it was
// changed while the run read it.
inline constexpr const char* INPUT_CHANGED_MESSAGE =
    "Invoerbestand is tijdens het anonimiseren gewijzigd";
class InputChangedError : public text::Error {
 public:
  InputChangedError() : Error(INPUT_CHANGED_MESSAGE) {}
  [[nodiscard]] const char* kind() const noexcept override { return "InputChangedError"; }
};

}  // namespace io
