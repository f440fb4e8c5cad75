// Error classes that travel up through the whole program.
//
// Every failure that the program raises on purpose derives from `Error`.
// `kind()` is the stable class name that the run log prints after
// "Foutcategorie: "; each subsystem adds its own classes next to its code
// (io/errors.h holds FileSystemError). The two here belong to the text
// layer: decoding and patterns.
#pragma once

#include <stdexcept>
#include <string>

namespace text {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  // The stable name of the error class, e.g. "DecodeError".
  [[nodiscard]] virtual const char* kind() const noexcept = 0;
};

// Bytes that are not well formed in the encoding they must be read in.
class DecodeError : public Error {
 public:
  using Error::Error;
  [[nodiscard]] const char* kind() const noexcept override { return "DecodeError"; }
};

// A pattern that does not compile; the message names the offending position.
class RegexError : public Error {
 public:
  using Error::Error;
  [[nodiscard]] const char* kind() const noexcept override { return "RegexError"; }
};

}  // namespace text
