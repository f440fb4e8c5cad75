// Errors of the run service, and the stable names under which any failure
// appears in a run log.
//
// `ProcessingCancelled` ends a run whose cancel flag was found set. The run
// service passes every other failure on unchanged; `describe_error` turns a
// caught exception into the (kind, message) pair that the run log prints
// after "Foutcategorie: " and "Foutmelding: ". Errors that do not derive
// from text::Error are named as follows:
//   std::bad_alloc                    -> "MemoryError"
//   std::filesystem::filesystem_error -> "FileSystemError"
//   any other std::exception          -> "Error"
//   anything else                     -> "Error" with an empty message
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "text/errors.h"

namespace app {

inline constexpr std::string_view CANCELLED_MESSAGE = "Anonimiseren is geannuleerd.";

class ProcessingCancelled : public text::Error {
 public:
  ProcessingCancelled() : text::Error(std::string(CANCELLED_MESSAGE)) {}
  [[nodiscard]] const char* kind() const noexcept override { return "ProcessingCancelled"; }
};

// The parts of a failure that a run log shows. Both UTF-8.
struct ErrorInfo {
  std::string kind;
  std::string message;
};

// The kind name and full message of `error` (see the table above).
// Never throws except std::bad_alloc while copying the message.
ErrorInfo describe_error(const std::exception_ptr& error);

}  // namespace app
