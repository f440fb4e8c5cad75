/*
 * Turns a stored exception into the kind and message that a run log shows.
 */
#include "app/errors.h"

#include <filesystem>
#include <new>

namespace app {

ErrorInfo describe_error(const std::exception_ptr& error) {
  if (!error) return {"Error", ""};
  try {
    std::rethrow_exception(error);
  } catch (const text::Error& e) {
    return {e.kind(), e.what()};
  } catch (const std::bad_alloc& e) {
    return {"MemoryError", e.what()};
  } catch (const std::filesystem::filesystem_error& e) {
    return {"FileSystemError", e.what()};
  } catch (const std::exception& e) {
    return {"Error", e.what()};
  } catch (...) {
    return {"Error", ""};
  }
}

}  // namespace app
