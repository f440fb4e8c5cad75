/*
 * Wraps the few Windows calls the window makes. Each one is resolved by name from its system
 * library at run time through lookup, so a library or export that is absent makes the call do
 * nothing or report failure instead of stopping the program. Off Windows every function is an
 * empty stub that returns nothing, false or an unhandled OpenResult.
 */
#include "gui/platform.h"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

namespace gui::platform {

#ifdef _WIN32
namespace {
// Loads the named library and casts one export to the function type Fn. Gives null when the
// library cannot be loaded or the export is absent, so every caller tests the pointer before
// calling it.
template <typename Fn>
Fn lookup(const wchar_t* library, const char* name) {
  HMODULE module = LoadLibraryW(library);
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}
}  // namespace

void set_app_user_model_id(const wchar_t* id) {
  using Fn = HRESULT(WINAPI*)(PCWSTR);
  if (auto fn = lookup<Fn>(L"shell32.dll", "SetCurrentProcessExplicitAppUserModelID")) fn(id);
}

void enable_dpi_awareness() {
  using Awareness = HRESULT(WINAPI*)(int);
  // The shcore.dll call is tried first, and the user32 call runs only when that library or its
  // export is missing, so at most one of the two is made.
  if (auto fn = lookup<Awareness>(L"shcore.dll", "SetProcessDpiAwareness")) {
    fn(1);
    return;
  }
  using Aware = BOOL(WINAPI*)();
  if (auto fn = lookup<Aware>(L"user32.dll", "SetProcessDPIAware")) fn();
}

std::optional<WorkArea> system_work_area() {
  using Fn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT);
  auto fn = lookup<Fn>(L"user32.dll", "SystemParametersInfoW");
  if (fn == nullptr) return std::nullopt;
  RECT rect{};
  // A zero return means the query failed, and nothing is returned rather than an all-zero
  // rectangle.
  if (fn(48 /* SPI_GETWORKAREA */, 0, &rect, 0) == 0) return std::nullopt;
  return WorkArea{rect.left, rect.top, rect.right, rect.bottom};
}

OpenResult shell_open(const std::filesystem::path& path) {
  OpenResult result;
  result.handled = true;
  const auto code = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, nullptr, path.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW returns a value above 32 on success. Anything at or below 32 is reported with
  // its number; a return of 2, for example, gives "ShellExecute mislukt (code 2)".
  if (code <= 32) result.error = "ShellExecute mislukt (code " + std::to_string(code) + ")";
  return result;
}

bool set_topmost(void* native_window, bool topmost) {
  if (native_window == nullptr) return false;
  // SWP_NOMOVE and SWP_NOSIZE make the zero position and size be ignored, so only the z-order
  // changes, and SWP_NOACTIVATE leaves the focus where it is.
  SetWindowPos(static_cast<HWND>(native_window), topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0,
               0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return true;
}
#else
void set_app_user_model_id(const wchar_t* /*id*/) {}
void enable_dpi_awareness() {}
std::optional<WorkArea> system_work_area() { return std::nullopt; }
// A default OpenResult has handled set to false, which tells callers to use Qt instead.
OpenResult shell_open(const std::filesystem::path& /*path*/) { return {}; }
bool set_topmost(void* /*native_window*/, bool /*topmost*/) { return false; }
#endif

}  // namespace gui::platform
