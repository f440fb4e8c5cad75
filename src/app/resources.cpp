/*
 * Finds the resource folder from the executable's location, falling back to the compile-time
 * source root when no bundled_assets folder sits beside it or the executable cannot be found.
 */
#include "app/resources.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#endif

#ifndef CL_PROJECT_SOURCE_DIR
#error "CL_PROJECT_SOURCE_DIR must name the source root"
#endif

namespace app {

std::optional<std::filesystem::path> executable_path() {
#ifdef _WIN32
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return std::nullopt;
    if (n < buffer.size()) return std::filesystem::path(std::wstring(buffer.data(), n));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles and the
    // call repeats.
    buffer.resize(buffer.size() * 2);
  }
#else
  std::error_code ec;
  auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  return path;
#endif
}

std::filesystem::path resource_dir_for(const std::optional<std::filesystem::path>& exe_dir) {
  if (exe_dir) {
    std::error_code ec;
    // An error from the test counts as no folder, so the source root is used.
    if (std::filesystem::is_directory(*exe_dir / "bundled_assets", ec)) return *exe_dir;
  }
  return std::filesystem::path(CL_PROJECT_SOURCE_DIR);
}

std::filesystem::path resource_dir() {
  auto exe = executable_path();
  return resource_dir_for(exe ? std::optional(exe->parent_path()) : std::nullopt);
}

}  // namespace app
