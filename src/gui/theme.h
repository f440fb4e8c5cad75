// The look and the screen arithmetic of the window: colours, fonts, named
// styles, the scale factor, design-pixel conversion, the drawn checkbox
// images, and where shipped files and the choosers' start folder lie.
//
// Scaling decision. Qt 6 already scales every widget size, style-sheet pixel
// and font for the screen: it works in device-independent ("logical")
// pixels and multiplies them by the screen's device pixel ratio. A design
// pixel (one pixel at 96 dpi) is therefore one logical pixel on every screen
// whose logical resolution is 96 dpi, which is what Qt 6 reports on Windows
// and on X11 once its own scaling has run.
//  - `ui_scale` gives the full factor, device pixel ratio x logical dpi / 96,
//    as the screen really is (1.25 at 125 % Windows scaling). Everything whose
//    size is observable in device pixels uses it: the check images (drawn at
//    that many device pixels and tagged with the ratio, so they stay crisp),
//    the logo height, the window fitting and the results window geometry.
//  - `layout_scale` is only the part that Qt has not already applied, logical
//    dpi / 96 (normally 1.0). Style sheets, layout margins and minimum sizes
//    are converted with it, so nothing is scaled twice.
//  - `to_logical`/`to_device` convert whole device-pixel geometry to and from
//    Qt's coordinates.
// Everything here runs on the GUI thread.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

class QStyle;
class QWidget;

namespace gui {

inline constexpr std::string_view CL_NAVY = "#1F2D54";
inline constexpr std::string_view CL_ORANGE = "#EA590C";
inline constexpr std::string_view CL_ORANGE_DARK = "#D45100";
inline constexpr std::string_view CL_BG = "#FFFFFF";
inline constexpr std::string_view CL_SURFACE = "#F6F8FB";
inline constexpr std::string_view CL_BORDER = "#E3E8F0";
inline constexpr std::string_view CL_MUTED = "#5A6575";
inline constexpr std::string_view CL_DISABLED = "#F2B79D";

// A colour constant as a QColor.
QColor qcolor(std::string_view hex_code);

// The five fonts of the theme ("Segoe UI"; Qt substitutes where missing).
QFont base_font();
QFont title_font();
QFont subtitle_font();
QFont group_font();
QFont button_font();

// Nearest whole number, an exact tie going to the even neighbour.
long long round_half_even(double value);

// Design pixels to pixels at scale factor `s` (12.5 -> 12, 7.5 -> 8).
int design_px(int value, double s);
std::vector<int> design_px(std::initializer_list<int> values, double s);

// Device pixel ratio x logical dpi / 96 of the widget's screen (1.0 when the
// widget has no screen yet).
double ui_scale(const QWidget* widget);
// Logical dpi / 96 of the widget's screen: the factor Qt leaves to us.
double layout_scale(const QWidget* widget);
// The device pixel ratio of the widget's screen.
double device_ratio(const QWidget* widget);

// The pair (unticked, ticked) for the screen of `root`, and the pure form for
// a given factor. Images are size x size device pixels; the widget form tags
// them with the screen's device pixel ratio.
std::pair<QImage, QImage> make_check_images(const QWidget* root);
std::pair<QImage, QImage> make_check_images_for_scale(double s);

// What apply_cl_theme gives back: the Qt style in use (Fusion when it could be
// selected) and the style sheet that defines the named styles.
struct StyleRegistry {
  QStyle* style = nullptr;
  QString sheet;
  bool fusion = false;
};

// The style sheet for a layout factor (see the scaling decision above).
QString cl_style_sheet(double layout_s);

// Applies the theme to the main window `root`: Fusion (kept as is when it is
// missing), window background and base font, the named styles.
StyleRegistry apply_cl_theme(QWidget* root);

// Asks the system to draw at the screen's real resolution (Windows only;
// returns at once elsewhere). Call before the first window exists.
void enable_dpi_awareness();

// The absolute path of a shipped file; `relative_path` uses "/".
std::filesystem::path resource_path(std::string_view relative_path);

// Where the file choosers open: the executable's folder when installed
// (a "bundled_assets" folder beside it), otherwise the source root.
std::filesystem::path application_directory();

}  // namespace gui
