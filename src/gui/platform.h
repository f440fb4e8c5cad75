// The few Windows calls of the window, each looked up at run time so that a
// missing function is never an error. On other systems they return at once
// (or report that they did nothing) and the callers use Qt's own facilities.
// All functions run on the GUI thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace gui::platform {

// Gives the process its own taskbar identity (Windows only).
void set_app_user_model_id(const wchar_t* id);

// SetProcessDpiAwareness(1), else SetProcessDPIAware(), else nothing.
void enable_dpi_awareness();

// The desktop without the taskbar in device pixels, from SystemParametersInfoW
// (SPI_GETWORKAREA); nothing when the call fails or off Windows.
struct WorkArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};
std::optional<WorkArea> system_work_area();

// Opens a file or folder with the shell's default action (ShellExecuteW with
// the default verb). Off Windows `handled` is false and callers use Qt's
// QDesktopServices instead.
struct OpenResult {
  bool handled = false;              // false: not available here, use Qt
  std::optional<std::string> error;  // set when handled and it failed
};
OpenResult shell_open(const std::filesystem::path& path);

// Keeps a top-level window above all others for a moment (Windows only;
// `native_window` is the HWND). Gives false when nothing was done.
bool set_topmost(void* native_window, bool topmost);

}  // namespace gui::platform
