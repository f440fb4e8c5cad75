// The screen arithmetic of the window as tables: design pixels, check
// images, logo heights, window fitting, results window placement, path
// display, and the status-line formats the window shows.
#include <QColor>
#include <set>

#include "app/status_text.h"
#include "gui/theme.h"
#include "gui/window_math.h"
#include "gui_fixture.h"

namespace {

using gui::Area;

TEST(DesignPixels, ConvertsWithTiesToEven) {
  struct Row {
    const char* name;
    int value;
    double s;
    int expected;
  };
  const Row rows[] = {
      {"tie down to even", 10, 1.25, 12}, {"tie up to even", 6, 1.25, 8},
      {"18 at 125", 18, 1.25, 22},        {"40 at 125", 40, 1.25, 50},
      {"380 at 125", 380, 1.25, 475},     {"1200 at 125", 1200, 1.25, 1500},
      {"unchanged at 1", 37, 1.0, 37},    {"7.5 to 8", 5, 1.5, 8},
      {"22.5 to 22", 15, 1.5, 22},
  };
  for (const auto& r : rows) EXPECT_EQ(gui::design_px(r.value, r.s), r.expected) << r.name;
  // The vector overload converts each element on its own, e.g. 12 × 1.25 = 15.
  EXPECT_EQ(gui::design_px({18, 12, 18, 12}, 1.25), (std::vector<int>{22, 15, 22, 15}));
}

// The width of the frame of an unticked image: edge-coloured pixels from the
// left along the middle row.
int border_of(const QImage& img) {
  // Counts pixels from x = 0 on the middle row while they have the CL_MUTED colour, stopping at
  // the first other colour or at the image width.
  int n = 0;
  while (n < img.width() && img.pixelColor(n, img.height() / 2) == gui::qcolor(gui::CL_MUTED)) ++n;
  return n;
}

TEST(CheckImages, SizeAndBorderFollowTheScale) {
  struct Row {
    double s;
    int size;
    int border;
  };
  // From 1.0 up the side is 18 × s rounded half to even, e.g. 1.75 gives 31.5 and thus 32. Below
  // 1.0 the table expects 13 and 14.
  const Row rows[] = {{0.5, 13, 1},  {0.75, 14, 1}, {1.0, 18, 2}, {1.25, 22, 2}, {1.5, 27, 2},
                      {1.75, 32, 3}, {2.0, 36, 3},  {2.5, 45, 4}, {3.0, 54, 4}};
  for (const auto& r : rows) {
    const auto [unticked, ticked] = gui::make_check_images_for_scale(r.s);
    EXPECT_EQ(unticked.width(), r.size) << r.s;
    EXPECT_EQ(unticked.height(), r.size) << r.s;
    EXPECT_EQ(ticked.size(), unticked.size()) << r.s;
    EXPECT_EQ(border_of(unticked), r.border) << r.s;
    // The inside of an unticked box is white, and a ticked box is orange from its very corner.
    EXPECT_EQ(unticked.pixelColor(r.size / 2, r.size / 2), QColor(Qt::white)) << r.s;
    EXPECT_EQ(ticked.pixelColor(0, 0), gui::qcolor(gui::CL_ORANGE)) << r.s;
  }
}

// Stroke squares at scale 1.0: the check mark is the union of 3 x 3 squares
// whose top-left corners the two segments visit.
TEST(CheckImages, MarkAtScaleOneIsTwentyOneSquares) {
  const auto [unticked, ticked] = gui::make_check_images_for_scale(1.0);
  (void)unticked;
  std::set<std::pair<int, int>> white;
  int min_x = 99, max_x = -1, min_y = 99, max_y = -1;
  // At scale 1.0 the image is 18 × 18 pixels. The bounding box of all white pixels must span x
  // 2..14 and y 3..13.
  for (int y = 0; y < 18; ++y) {
    for (int x = 0; x < 18; ++x) {
      if (ticked.pixelColor(x, y) != QColor(Qt::white)) continue;
      white.insert({x, y});
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
  }
  EXPECT_EQ(min_x, 2);
  EXPECT_EQ(max_x, 14);
  EXPECT_EQ(min_y, 3);
  EXPECT_EQ(max_y, 13);
  // Recompute the squares independently and compare the covered pixels.
  std::set<std::pair<int, int>> corners, covered;
  // The mark's three points as fractions of the 18-pixel side. Each segment is sampled at 37
  // points, and each point maps to a top-left corner int(f × 18 − 1.5), truncated. Example: 0.22 ×
  // 18 − 1.5 = 2.46 gives x = 2, and 0.78 × 18 − 1.5 = 12.54 gives 12, whose 3-pixel square
  // reaches x = 14.
  const double pts[3][2] = {{0.22, 0.52}, {0.42, 0.72}, {0.78, 0.30}};
  for (int seg = 0; seg < 2; ++seg) {
    for (int i = 0; i <= 36; ++i) {
      const double t = i / 36.0;
      const int x =
          static_cast<int>((pts[seg][0] + (pts[seg + 1][0] - pts[seg][0]) * t) * 18 - 1.5);
      const int y =
          static_cast<int>((pts[seg][1] + (pts[seg + 1][1] - pts[seg][1]) * t) * 18 - 1.5);
      corners.insert({x, y});
    }
  }
  // The 74 samples collapse to 21 distinct corners.
  EXPECT_EQ(corners.size(), 21u);
  for (const auto& [x, y] : corners) {
    for (int dy = 0; dy < 3; ++dy)
      for (int dx = 0; dx < 3; ++dx) covered.insert({x + dx, y + dy});
  }
  // The white pixels must be exactly the union of the 3 × 3 squares, nothing more and nothing
  // less.
  EXPECT_EQ(white, covered);
}

TEST(LogoHeight, NearestWithTiesToTheSmaller) {
  struct Row {
    double s;
    int h;
  };
  // Target 64 × s, snapped to the heights these rows use (64, 80, 96, 128, 160, 192). 1.125 gives
  // 72, halfway between 64 and 80, so 64 wins. 1.75 gives 112, halfway between 96 and 128, so 96
  // wins. 4.0 stops at 192 and 0.5 rises to 64.
  const Row rows[] = {{1.0, 64},  {1.125, 64}, {1.25, 80}, {1.5, 96},  {1.75, 96},
                      {2.0, 128}, {2.5, 160},  {3.0, 192}, {4.0, 192}, {0.5, 64}};
  for (const auto& r : rows) EXPECT_EQ(gui::logo_height_for(r.s), r.h) << r.s;
}

TEST(FitMainWindow, Examples) {
  struct Row {
    const char* name;
    Area work;
    int req_w;
    int req_h;
    double s;
    int x, y, w, h, min_w, min_h;
  };
  // In these rows the width is the larger of 1200 × s and the request, capped at the work width
  // minus 40 × s, and centred. The height is the work height minus 40 × s. The minimums are 900 ×
  // s and the requested height, capped at the height. For small at 125: 1280 − 50 = 1230 wide at x
  // = 25, 680 − 50 = 630 high, with a minimum width of 1125.
  const Row rows[] = {
      {"full hd", {0, 0, 1920, 1040}, 1000, 700, 1.0, 360, 0, 1200, 1000, 900, 700},
      {"tall content", {0, 0, 1920, 1040}, 1000, 1400, 1.0, 360, 0, 1200, 1000, 900, 1000},
      {"small at 125", {0, 0, 1280, 680}, 1000, 500, 1.25, 25, 0, 1230, 630, 1125, 500},
      {"taskbar on top", {0, 40, 1920, 1080}, 1000, 700, 1.0, 360, 40, 1200, 1000, 900, 700},
      {"wide content", {0, 0, 1920, 1040}, 1500, 700, 1.0, 210, 0, 1500, 1000, 900, 700},
  };
  for (const auto& r : rows) {
    const auto p = gui::fit_main_window(r.work, r.req_w, r.req_h, r.s);
    EXPECT_EQ(p.x, r.x) << r.name;
    EXPECT_EQ(p.y, r.y) << r.name;
    EXPECT_EQ(p.width, r.w) << r.name;
    EXPECT_EQ(p.height, r.h) << r.name;
    EXPECT_EQ(p.min_width, r.min_w) << r.name;
    EXPECT_EQ(p.min_height, r.min_h) << r.name;
  }
}

TEST(ResultsWindow, SizeAndPlace) {
  struct Row {
    const char* name;
    Area work;
    int mx, my, mw, mh;
    double s;
    int x, y, w, h;
  };
  // The window is 760 × s square, with its height capped at the work height minus 60 × s, and it
  // is centred on the main window. Example: centre x = 360 + 600 = 960, so x = 960 − 380 = 580. y
  // is raised to the work top (40 instead of −230), while x is not clamped (−100 − 380 = −480).
  const Row rows[] = {
      {"centred over main", {0, 0, 1920, 1040}, 360, 0, 1200, 1000, 1.0, 580, 120, 760, 760},
      {"small screen", {0, 0, 1280, 680}, 25, 0, 1230, 630, 1.0, 260, 5, 760, 620},
      {"never above the top", {0, 40, 1920, 1080}, 0, 0, 800, 300, 1.0, 20, 40, 760, 760},
      {"x may leave the work area",
       {0, 0, 1920, 1040},
       -300,
       0,
       400,
       1000,
       1.0,
       -480,
       120,
       760,
       760},
      {"scaled", {0, 0, 2400, 1300}, 0, 0, 2400, 1300, 1.25, 725, 175, 950, 950},
  };
  for (const auto& r : rows) {
    const auto p = gui::place_results_window(r.work, r.mx, r.my, r.mw, r.mh, r.s);
    EXPECT_EQ(p.x, r.x) << r.name;
    EXPECT_EQ(p.y, r.y) << r.name;
    EXPECT_EQ(p.width, r.w) << r.name;
    EXPECT_EQ(p.height, r.h) << r.name;
  }
}

TEST(DisplayPath, FileNameOrNormalisedFolderCutInTheMiddle) {
  // 56 letters plus ".txt" is 60 characters and stays whole. 61 characters become the first 29, an
  // ellipsis, the last 25 and the extension, 59 in all.
  const std::string name60(56, 'a');
  const std::string name61(57, 'b');
  EXPECT_EQ(gui::display_path("/x/y/" + name60 + ".txt", true), name60 + ".txt");
  const std::string shown = gui::display_path("/x/" + name61 + ".txt", true);
  EXPECT_EQ(shown, std::string(29, 'b') + "\u2026" + std::string(25, 'b') + ".txt");
  // Folder mode collapses double slashes, resolves "." and "..", and drops the trailing slash.
  EXPECT_EQ(gui::display_path("/data//export/./notes/../", false), "/data/export");
  EXPECT_EQ(gui::display_path("/a/b/c.txt", false), "/a/b/c.txt");
  // Code points, not bytes.
  const std::string accents = "\u00e9\u00e9\u00e9.txt";
  EXPECT_EQ(gui::display_path("/p/" + accents, true), accents);
}

TEST(StatusFormats, SizesAndDurationsAsShown) {
  // Below 1048576 bytes the size is whole KB rounded half to even: 1536 is 1.5 and gives 2, 2560
  // is 2.5 and also gives 2, and 1048575 rounds up to 1024 KB. From there it is MB with one
  // decimal: 1000000000 / 1048576 = 953.67 gives 953.7.
  const std::pair<std::uint64_t, const char*> sizes[] = {
      {0, "0 KB"},          {512, "0 KB"},       {1536, "2 KB"},        {2560, "2 KB"},
      {1048575, "1024 KB"}, {1048576, "1.0 MB"}, {52428800, "50.0 MB"}, {1000000000, "953.7 MB"}};
  for (const auto& [n, text] : sizes) EXPECT_EQ(app::format_file_size(n), text) << n;
  // Seconds are truncated (59.9 gives 00:59), negatives show 00:00, and hours appear from 3600
  // with no padding or upper limit.
  const std::pair<double, const char*> durations[] = {{-5, "00:00"},       {59.9, "00:59"},
                                                      {3599, "59:59"},     {3600, "1:00:00"},
                                                      {86399, "23:59:59"}, {360000, "100:00:00"}};
  for (const auto& [s, text] : durations) EXPECT_EQ(app::format_duration(s), text) << s;
}

TEST(Theme, StyleSheetDefinesEveryNamedStyle) {
  const QString sheet = gui::cl_style_sheet(1.0);
  for (const char* name : {"App", "Card", "CL.Muted", "CL.CardMuted", "CL.Card", "CL.Link",
                           "CL.Title", "CL.TitleOrange", "CL.SubTitle", "CL.Group", "Primary",
                           "Secondary", "Icon", "CL.Horizontal"}) {
    // Every named style must appear as an objectName selector in the sheet.
    EXPECT_TRUE(sheet.contains(QStringLiteral("objectName=\"%1\"").arg(QLatin1String(name))))
        << name;
  }
  // Inner margins are converted: Primary is 16 x 8 design pixels.
  EXPECT_TRUE(gui::cl_style_sheet(1.25).contains(QStringLiteral("padding: 10px 20px;")));
}

}  // namespace
