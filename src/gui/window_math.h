// The arithmetic of the window that does not need a window: which header
// logo to show, how the main window and the results window are sized and
// placed on the work area, and how a path is shown in a path row.
//
// All sizes here are device pixels (see theme.h for how they meet Qt's
// logical pixels). Pure functions; any thread.
#pragma once

#include <array>
#include <filesystem>
#include <string>

namespace gui {

// The pixel heights for which a header logo ships, ascending.
inline constexpr std::array<int, 6> LOGO_HEIGHTS = {64, 80, 96, 128, 160, 192};
// Minimum width in design pixels of the filter column.
inline constexpr int MIN_FILTER_KOLOM_PX = 380;

// The entry of LOGO_HEIGHTS nearest to 64 x s; of two at the same distance,
// the smaller.
int logo_height_for(double s);

// (left, top, right, bottom) of a screen's work area.
struct Area {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
};

// The main window on `work`: the work area's height less 40 design pixels,
// as wide as requested but at least 1200 design pixels where that fits,
// centred horizontally, at the top of the work area.
WindowPlacement fit_main_window(const Area& work, int requested_width, int requested_height,
                                double s);

// The results window over a main window at (x, y) of size (w, h): 760 design
// pixels wide, at most 760 high and never taller than the work area less 60,
// centred over the main window but not above the work area's top.
WindowPlacement place_results_window(const Area& work, int main_x, int main_y, int main_w,
                                     int main_h, double s);

// The path with repeated separators and "." and ".." removed, separators in
// the platform's form.
std::filesystem::path normalised_path(const std::filesystem::path& path);

// What a path row shows: the file name for a file, the normalised path for a
// folder; longer than max_chars code points becomes the first and last
// (max_chars - 1) / 2 code points around "…".
std::string display_path(const std::filesystem::path& path, bool is_file,
                         std::size_t max_chars = 60);

}  // namespace gui
