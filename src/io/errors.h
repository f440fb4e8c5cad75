// Errors of the file layer: what reading and writing the user's files, the
// run's output and log, and the lookup cache raise when the system refuses.
//
// The class name is what the run log prints after "Foutcategorie: "
// (see text/errors.h for the base class).
#pragma once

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

}  // namespace io
