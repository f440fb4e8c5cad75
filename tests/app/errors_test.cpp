// The kind and message under which each failure appears in a run log.
#include "app/errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "io/errors.h"

namespace {

// Each case throws one value and checks the kind describe_error reports; the message is compared
// only where it is text the code itself supplied.
TEST(DescribeError, EachFailureHasItsStableKind) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::string kind;
    std::optional<std::string> message;  // nothing: not checked (the library's own text)
  };
  const Case cases[] = {
      {"file system", [] { throw io::FileSystemError("Kan niet lezen"); }, "FileSystemError",
       "Kan niet lezen"},
      {"decode", [] { throw text::DecodeError("positie 3"); }, "DecodeError", "positie 3"},
      {"regex", [] { throw text::RegexError("patroon"); }, "RegexError", "patroon"},
      {"cancelled", [] { throw app::ProcessingCancelled(); }, "ProcessingCancelled",
       std::string(app::CANCELLED_MESSAGE)},
      {"std filesystem",
       [] {
         // A standard filesystem error is reported under the same kind as io::FileSystemError.
         throw std::filesystem::filesystem_error(
             "rename", std::make_error_code(std::errc::permission_denied));
       },
       "FileSystemError", std::nullopt},
      {"memory", [] { throw std::bad_alloc(); }, "MemoryError", std::nullopt},
      {"other exception", [] { throw std::runtime_error("iets"); }, "Error", "iets"},
      {"not an exception", [] { throw 7; }, "Error", ""},
  };
  for (const Case& c : cases) {
    // describe_error takes a std::exception_ptr, so each throw, including the bare int, is caught
    // with catch (...) and captured.
    std::exception_ptr error;
    try {
      c.raise();
    } catch (...) {
      error = std::current_exception();
    }
    const app::ErrorInfo info = app::describe_error(error);
    // Each failed expectation carries the case name, so a failing row can be found.
    EXPECT_EQ(info.kind, c.kind) << c.name;
    if (c.message) {
      EXPECT_EQ(info.message, *c.message) << c.name;
    }
  }
  // A null pointer is described like a thrown non-exception: kind "Error" with an empty message.
  const app::ErrorInfo none = app::describe_error(nullptr);
  EXPECT_EQ(none.kind, "Error");
  EXPECT_EQ(none.message, "");
}

}  // namespace
