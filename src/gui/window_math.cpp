/*
 * Layout arithmetic with no window behind it. It picks the logo height, sizes and places the main
 * and results windows inside a work area, and shortens paths for display, going through UTF-32 so
 * that the cut counts code points.
 */
#include "gui/window_math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/theme.h"
#include "text/utf.h"

namespace gui {

int logo_height_for(double s) {
  const double target = 64.0 * s;
  int best = LOGO_HEIGHTS.front();
  for (int h : LOGO_HEIGHTS) {
    // For example, a target of 72 is 8 away from both 64 and 80, so the result is 64.
    if (std::abs(h - target) < std::abs(best - target)) best = h;  // ties keep the earlier
  }
  return best;
}

WindowPlacement fit_main_window(const Area& work, int requested_width, int requested_height,
                                double s) {
  WindowPlacement p;
  const int frame = design_px(40, s);
  const int avail_w = work.right - work.left - frame;
  const int avail_h = work.bottom - work.top - frame;
  p.width = std::min(std::max(requested_width, design_px(1200, s)), avail_w);
  // The height always fills the work area less the frame; the requested height only caps the
  // minimum height.
  p.height = avail_h;
  p.min_width = std::min(design_px(900, s), p.width);
  p.min_height = std::min(requested_height, p.height);
  // Centred in the full work-area width; the max keeps the left edge from passing work.left.
  p.x = work.left + std::max(0, (work.right - work.left - p.width) / 2);
  p.y = work.top;
  return p;
}

namespace {
// Rounds toward minus infinity. When the results window is wider than the main one, a difference
// of -5 gives -3, where integer division would give -2.
int floor_div2(int v) { return static_cast<int>(std::floor(v / 2.0)); }
}  // namespace

WindowPlacement place_results_window(const Area& work, int main_x, int main_y, int main_w,
                                     int main_h, double s) {
  WindowPlacement p;
  p.width = design_px(760, s);
  p.height = std::min(design_px(760, s), work.bottom - work.top - design_px(60, s));
  p.x = main_x + floor_div2(main_w - p.width);
  // Only the top is held inside the work area; x may fall to the left of it.
  p.y = std::max(work.top, main_y + floor_div2(main_h - p.height));
  p.min_width = design_px(560, s);
  p.min_height = design_px(360, s);
  return p;
}

std::filesystem::path normalised_path(const std::filesystem::path& path) {
  std::filesystem::path n = path.lexically_normal();
  std::string s = n.generic_string();
  // lexically_normal keeps a trailing separator ("a/b/"); a folder row shows none.
  if (s.size() > 1 && s.back() == '/')
    n = std::filesystem::path(s.substr(0, s.size() - 1)).lexically_normal();
  return n.make_preferred();
}

std::string display_path(const std::filesystem::path& path, bool is_file, std::size_t max_chars) {
  const std::filesystem::path shown = is_file ? path.filename() : normalised_path(path);
  const std::u8string u8 = shown.u8string();
  std::u32string text =
      text::utf8_to_u32(std::string_view(reinterpret_cast<const char*>(u8.data()), u8.size()));
  if (text.size() > max_chars) {
    // For example, a max_chars of 60 keeps 29 code points at each end, 59 in all with the
    // ellipsis.
    const std::size_t keep = (max_chars - 1) / 2;
    text = text.substr(0, keep) + U"\u2026" + text.substr(text.size() - keep);
  }
  return text::u32_to_utf8(text);
}

}  // namespace gui
