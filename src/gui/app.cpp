/*
 * Builds the main window and keeps its path rows and filter checkboxes in step with the saved
 * preferences. The constructor reads the scales and preferences, sets icons and theme, and stacks
 * header, upper part (path groups beside the filter column), run rows and preview in one vertical
 * layout. It then sizes the window to the work area and schedules raising, queue draining and
 * warm-up 100 ms later. Each path row's path, full_path, label text, label style and clear button
 * change together in _set_path and _clear_path. Sizes are design pixels through _px, while
 * placement is worked out in device pixels and converted back.
 */
#include "gui/app.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/filter_labels.h"
#include "gui/platform.h"
#include "gui/tooltip.h"
#include "gui/widgets.h"

namespace gui {

namespace {

// The explicit size means the view need not end in a null character.
QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
// Going through u16string keeps non-ASCII path characters intact in the QString.
QString qpath(const std::filesystem::path& p) { return QString::fromStdU16String(p.u16string()); }

QFrame* app_frame(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setObjectName(QStringLiteral("App"));
  return f;
}

// A null style leaves the object name unset, so no named style sheet rule applies to the label.
QLabel* label(const QString& text, const char* style, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  if (style != nullptr) l->setObjectName(QString::fromLatin1(style));
  return l;
}

// Tk-like widths counted in characters of the widget's font.
int char_width(const QWidget* w, int chars) {
  // For example, a '0' 8 px wide and 18 characters give 144 px.
  return QFontMetrics(w->font()).horizontalAdvance(QLatin1Char('0')) * chars;
}

// Re-applies the style sheet rules that depend on the object name.
void restyle(QWidget* w, const char* name) {
  w->setObjectName(QString::fromLatin1(name));
  // Changing the name alone does not re-evaluate the style sheet; unpolish then polish makes the
  // rules of the new name take effect.
  w->style()->unpolish(w);
  w->style()->polish(w);
}

}  // namespace

App::App(Seams seams, QWidget* parent) : QMainWindow(parent), seams_(std::move(seams)) {
  // The process identity and the DPI request are made by the entry point
  // (run_gui.cpp) before QApplication exists, which Windows and Qt require.
  _scale = ui_scale(this);
  // Both scales are taken once here; _px uses only _layout_scale.
  _layout_scale = layout_scale(this);
  _preferences = load_preferences();
  setWindowTitle(QStringLiteral("Corvan Lind - Darozuradore-rida"));
  _set_icons();
  // The logo height depends on _scale and picks which logo file _build_header loads.
  _logo_height = logo_height_for(_scale);
  _style = apply_cl_theme(this);
  _check_images = make_check_images(this);

  auto* main = app_frame(this);
  auto* v = new QVBoxLayout(main);
  v->setContentsMargins(_px(18), _px(12), _px(18), _px(12));
  v->setSpacing(0);
  v->addWidget(_build_header(main));
  v->addSpacing(_px(6));
  v->addWidget(_build_upper(main));
  v->addWidget(_build_run_rows(main));
  // Stretch 1 gives all extra height to the preview; the other parts keep their hinted height.
  v->addWidget(_build_preview(main), 1);
  setCentralWidget(main);

  // This must follow the builders, because it asks the finished layout for its size hint and reads
  // _left_column.
  _fit_to_screen();
  QTimer::singleShot(100, this, &App::bring_to_front);
  QTimer::singleShot(100, this, &App::_process_ui_queue);
  // The bar exists only after _build_run_rows; the run button was created disabled with its
  // waiting text.
  _progressbar->start_busy(30, _px(60));
  _progress_label->setText(QStringLiteral("Initialiseren (Deduce)..."));
  // Fired from the event loop, so the warm-up starts only after construction has returned and the
  // loop runs.
  QTimer::singleShot(100, this, &App::_start_warmup);
}

App::~App() = default;

int App::_px(int value) const { return design_px(value, _layout_scale); }

int App::_to_logical(int device) const {
  // For example, 1500 device pixels at ratio 1.5 give 1000 logical pixels.
  return static_cast<int>(std::lround(device / device_ratio(this)));
}

void App::_set_icons() {
  // Returns false when the file is missing or Qt loads an icon with no sizes; only then is the
  // next candidate tried.
  auto try_ico = [this](const char* rel) {
    const auto path = resource_path(rel);
    if (!std::filesystem::exists(path)) return false;
    const QIcon icon(qpath(path));
    if (icon.isNull() || icon.availableSizes().isEmpty()) return false;  // rejected
    QApplication::setWindowIcon(icon);
    setWindowIcon(icon);
    return true;
  };
  // favicon.ico is the fallback both when corvan_lind.ico is missing and when it is rejected.
  if (std::filesystem::exists(resource_path("assets/corvan_lind.ico"))) {
    if (!try_ico("assets/corvan_lind.ico")) try_ico("assets/favicon.ico");
  } else {
    try_ico("assets/favicon.ico");
  }
  const auto png = resource_path("assets/favicon.png");
  // A loadable PNG is applied last, so it replaces whichever .ico icon was set; _icon_img keeps
  // the image.
  if (std::filesystem::exists(png)) {
    QImage img(qpath(png));
    if (!img.isNull()) {
      _icon_img = img;
      const QIcon icon(QPixmap::fromImage(_icon_img));
      setWindowIcon(icon);
      QApplication::setWindowIcon(icon);
    }
  }
}

QWidget* App::_build_header(QWidget* parent) {
  auto* header = app_frame(parent);
  auto* h = new QHBoxLayout(header);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(0);
  // The file name carries the height, e.g. 64 gives "hoofdlogo-corvanLind-64.png".
  const auto logo =
      resource_path("assets/hoofdlogo-corvanLind-" + std::to_string(_logo_height) + ".png");
  QImage img;
  if (std::filesystem::exists(logo) && img.load(qpath(logo))) {
    // With the device ratio set, Qt draws the image at pixels divided by the ratio, e.g. 128
    // pixels high at ratio 2 shows 64 logical pixels tall.
    img.setDevicePixelRatio(device_ratio(this));
    _cl_logo_img = img;
    auto* l = new QLabel(header);
    l->setPixmap(QPixmap::fromImage(img));
    h->addWidget(l);
  } else {
    h->addWidget(label(QStringLiteral("Corvan "), "CL.Title", header));
    h->addWidget(label(QStringLiteral("Lind"), "CL.TitleOrange", header));
  }
  h->addStretch(1);
  return header;
}

QWidget* App::_build_upper(QWidget* parent) {
  auto* upper = app_frame(parent);
  upper->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* h = new QHBoxLayout(upper);
  h->setContentsMargins(0, 0, 0, 0);
  // Two separately rounded _px(10) values, so the gap can differ by one pixel from _px(20).
  h->setSpacing(_px(10) + _px(10));

  auto* left = app_frame(upper);
  auto* lv = new QVBoxLayout(left);
  lv->setContentsMargins(0, 0, 0, 0);
  lv->setSpacing(_px(10));

  // Required group: a caption of three labels. The long instruction wraps
  // where the column is too narrow for it (small screens, large scaling);
  // every label keeps to the top, the smaller two moved down so that all
  // three share the middle of the first line.
  auto* caption = new QWidget();
  caption->setObjectName(QStringLiteral("Card"));
  auto* ch = new QHBoxLayout(caption);
  ch->setContentsMargins(0, 0, 0, 0);
  ch->setSpacing(0);
  QLabel* group = label(QStringLiteral("Verplicht"), "CL.Group", caption);
  QLabel* lead = label(QStringLiteral("Tekstanonimisering:"), nullptr, caption);
  auto* hint = new WrapLabel(
      QStringLiteral(
          "kies een invoerbestand en een uitvoermap. Stel daarna eventueel de extra opties in."),
      caption);
  hint->setObjectName(QStringLiteral("CL.Muted"));
  // Half the height difference between group font and base font, never negative; heights 22 and 16
  // give a drop of 3.
  const int drop =
      std::max(0, (QFontMetrics(group_font()).height() - QFontMetrics(base_font()).height()) / 2);
  lead->setContentsMargins(0, drop, 0, 0);
  hint->setContentsMargins(0, drop, 0, 0);
  ch->addWidget(group, 0, Qt::AlignTop);
  ch->addSpacing(_px(24));
  ch->addWidget(lead, 0, Qt::AlignTop);
  ch->addSpacing(_px(6));
  // Only the hint has stretch, so it takes the leftover width and is the label that wraps.
  ch->addWidget(hint, 1, Qt::AlignTop);
  auto* required = new LabelledFrame(caption, left);
  auto* rg = new QGridLayout(required->content());
  rg->setContentsMargins(_px(12), _px(4), _px(12), _px(4));
  rg->setColumnStretch(1, 1);
  _add_path_row(required->content(), rg, 0, PathField::Input);
  _add_path_row(required->content(), rg, 1, PathField::Output);
  lv->addWidget(required, 0);

  auto* optional = new LabelledFrame(label(QStringLiteral("Optioneel"), "CL.Group", nullptr), left);
  auto* og = new QGridLayout(optional->content());
  og->setContentsMargins(_px(12), _px(4), _px(12), _px(4));
  og->setColumnStretch(1, 1);
  int row = 0;
  for (PathField field : {PathField::Log, PathField::Patients, PathField::Employees,
                          PathField::Locations, PathField::Whitelist})
    _add_path_row(optional->content(), og, row++, field);
  // Row 5 is one past the last optional row; its stretch keeps the five rows at the top.
  og->setRowStretch(5, 1);
  lv->addWidget(optional, 1);
  // Runs only after both groups have their rows, since it reads every row's choose button.
  _align_path_buttons();

  QWidget* right = _build_filters(upper);
  // Columns keep the ratio 2 : 1 whatever their content asks for.
  left->setMinimumWidth(left->minimumSizeHint().width());
  left->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The filter column never gets narrower than MIN_FILTER_KOLOM_PX in design pixels, nor narrower
  // than its own content.
  right->setMinimumWidth(std::max(_px(MIN_FILTER_KOLOM_PX), right->minimumSizeHint().width()));
  right->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  h->addWidget(left, 2);
  h->addWidget(right, 1);
  // Kept for _one_line_width, which reads this column's size hint.
  _left_column = left;
  return upper;
}

QWidget* App::_build_filters(QWidget* parent) {
  auto* frame = new LabelledFrame(label(QStringLiteral("Filter op"), "CL.Group", nullptr), parent);
  auto* v = new QVBoxLayout(frame->content());
  // Each margin is a sum of separately rounded design values.
  v->setContentsMargins(_px(14) + _px(6), _px(14) + _px(2), _px(14) + _px(6), _px(14) + _px(2));
  v->setSpacing(_px(2) + _px(2));
  const std::vector<std::string>& disabled = _preferences.disabled_groups;
  for (const auto& [group, group_label] : app::DEDUCE_FILTER_GROUPS) {
    const std::string key(deid::filter_group_key(group));
    auto* box = new ImageCheckBox(QStringLiteral(" ") + qs(group_label), &_check_images.first,
                                  &_check_images.second, frame->content());
    // A box is ticked unless its key is in the saved disabled groups, so a group missing from that
    // list starts switched on.
    box->setChecked(std::find(disabled.begin(), disabled.end(), key) == disabled.end());
    // Each toggle saves the preferences at once.
    connect(box, &QCheckBox::toggled, this, [this] { _save_preferences(); });
    // _filter_vars looks every group of the table up here with at(), so each group needs its
    // entry.
    _filter_checks[key] = box;
    v->addWidget(box, 0, Qt::AlignLeft);
  }
  v->addStretch(1);
  return frame;
}

QWidget* App::_build_run_rows(QWidget* parent) {
  auto* box = app_frame(parent);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  // Run row.
  v->addSpacing(_px(12));
  auto* row = app_frame(box);
  auto* h = new QHBoxLayout(row);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(_px(8));
  _btn_run = new QPushButton(QStringLiteral("\u23F3 Bezig met initialiseren..."), row);
  _btn_run->setObjectName(QStringLiteral("Primary"));
  _btn_run->setEnabled(false);
  connect(_btn_run, &QPushButton::clicked, this, &App::run);
  _btn_cancel = new QPushButton(QStringLiteral("Annuleer verwerking"), row);
  _btn_cancel->setObjectName(QStringLiteral("Secondary"));
  _btn_cancel->setEnabled(false);
  connect(_btn_cancel, &QPushButton::clicked, this, &App::cancel_run);
  h->addWidget(_btn_run, 1);
  h->addWidget(_btn_cancel, 0);
  v->addWidget(row);
  v->addSpacing(_px(6));
  // Progress bar.
  v->addSpacing(_px(6));
  _progressbar = new ClProgressBar(box);
  v->addWidget(_progressbar);
  // Status row.
  v->addSpacing(_px(3));
  auto* status = app_frame(box);
  auto* sh = new QHBoxLayout(status);
  sh->setContentsMargins(0, 0, 0, 0);
  sh->setSpacing(0);
  _progress_label = label(QString(), "CL.Muted", status);
  sh->addWidget(_progress_label, 1);
  _result_links = app_frame(status);
  auto* lh = new QHBoxLayout(_result_links);
  lh->setContentsMargins(0, 0, 0, 0);
  lh->setSpacing(0);
  // Link text paired with the slot it triggers; a muted middle dot goes between links, never
  // before the first.
  const std::pair<const char*, void (App::*)()> links[] = {{"Resultaat", &App::open_output},
                                                           {"Uitvoermap", &App::open_output_folder},
                                                           {"Log", &App::open_log}};
  for (std::size_t i = 0; i < std::size(links); ++i) {
    if (i > 0) lh->addWidget(label(QStringLiteral(" \u00B7 "), "CL.Muted", _result_links));
    auto* link = new LinkLabel(QString::fromUtf8(links[i].first), _result_links);
    connect(link, &LinkLabel::activated, this, links[i].second);
    lh->addWidget(link);
  }
  // The links start hidden.
  _result_links->hide();
  sh->addWidget(_result_links, 0, Qt::AlignRight);
  v->addWidget(status);
  v->addSpacing(_px(8));
  return box;
}

QWidget* App::_build_preview(QWidget* parent) {
  auto* box = app_frame(parent);
  auto* v = new QVBoxLayout(box);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  v->addWidget(label(QStringLiteral("Geanonimiseerde tekst:"), nullptr, box), 0, Qt::AlignLeft);
  v->addSpacing(_px(6));
  _txt_out = new QPlainTextEdit(box);
  _txt_out->setReadOnly(true);
  _txt_out->setWordWrapMode(QTextOption::WordWrap);
  _txt_out->setFont(base_font());
  _txt_out->setObjectName(QStringLiteral("Preview"));
  _txt_out->setStyleSheet(
      QStringLiteral("QPlainTextEdit { background: %1; color: %2; border: 1px solid %3; "
                     "padding: %4px %5px; selection-background-color: %6; }")
          .arg(qs(CL_SURFACE), qs(CL_NAVY), qs(CL_BORDER))
          .arg(_px(6))
          .arg(_px(12))
          .arg(qs(CL_ORANGE)));
  // Six lines plus top and bottom padding plus 2 for the 1 px border on each side; line spacing 18
  // and _px(6) = 6 give 108 + 12 + 2 = 122.
  _txt_out->setMinimumHeight(QFontMetrics(_txt_out->font()).lineSpacing() * 6 + 2 * _px(6) + 2);
  v->addWidget(_txt_out, 1);
  v->addSpacing(_px(6));
  return box;
}

void App::_add_path_row(QWidget* parent, QGridLayout* grid, int row, PathField field) {
  const PathRowTexts& texts = texts_of(field);
  PathRow& r = _row(field);
  // A new row starts with no path, so its label shows the default text.
  r.path.reset();
  r.full_path.reset();
  r.default_text = qs(texts.empty);
  r.choose = new QPushButton(qs(texts.button), parent);
  r.choose->setObjectName(QStringLiteral("Secondary"));
  // 18 characters is only a floor; _align_path_buttons later sets every button to the widest.
  r.choose->setMinimumWidth(char_width(r.choose, 18));
  connect(r.choose, &QPushButton::clicked, this, [this, field] { _choose(field); });
  grid->addWidget(r.choose, row, 0, Qt::AlignLeft);
  r.label = label(r.default_text, "CL.CardMuted", parent);
  r.label->setMinimumWidth(char_width(r.label, 1));
  // The Ignored policy stops a long path from widening the column; the label keeps at least one
  // character.
  r.label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  r.label->setContentsMargins(_px(10), 0, _px(10), 0);
  grid->addWidget(r.label, row, 1);
  // The tooltip reads full_path through the lambda each time, so it follows later _set_path and
  // _clear_path calls without rewiring.
  r.tooltip = new Tooltip(r.label, [this, field] { return _row(field).full_path; });
  r.clear = new QPushButton(QStringLiteral("\u2716"), parent);
  r.clear->setObjectName(QStringLiteral("Icon"));
  r.clear->setMinimumWidth(char_width(r.clear, 3));
  QSizePolicy keep = r.clear->sizePolicy();
  // A hidden clear button keeps its cell, so showing it does not shift the label.
  keep.setRetainSizeWhenHidden(true);
  r.clear->setSizePolicy(keep);
  connect(r.clear, &QPushButton::clicked, this, [this, field] { _clear_path(field); });
  grid->addWidget(r.clear, row, 2, Qt::AlignRight);
  grid->setVerticalSpacing(_px(2) + _px(2));
  r.clear->hide();
}

void App::_align_path_buttons() {
  // The two groups are separate grids: one width for all buttons keeps the
  // path column of both in line, whatever the longest button text needs.
  int width = 0;
  // All buttons get the largest size hint or minimum of any row; hints of 130 and 150 with a
  // minimum of 144 give 150 for all.
  for (PathField field : PATH_FIELDS)
    width = std::max(
        {width, _row(field).choose->sizeHint().width(), _row(field).choose->minimumWidth()});
  for (PathField field : PATH_FIELDS) _row(field).choose->setFixedWidth(width);
}

const std::optional<std::filesystem::path>& App::_path(PathField field) const {
  return _row(field).path;
}

void App::_set_path(PathField field, const std::filesystem::path& path) {
  PathRow& r = _row(field);
  r.path = path;
  // The tooltip gets the normalised path; the label gets display_path's form, as a file or a
  // folder per the row's texts.
  r.full_path = qpath(normalised_path(path));
  r.label->setText(QString::fromStdString(display_path(path, texts_of(field).is_file)));
  // Switches the label from the muted empty look to the filled look.
  restyle(r.label, "CL.Card");
  r.clear->show();
}

void App::_clear_path(PathField field) {
  PathRow& r = _row(field);
  r.path.reset();
  r.full_path.reset();
  // Hides a tooltip that is showing, so it does not go on showing the cleared path.
  r.tooltip->hide_tip();
  r.label->setText(r.default_text);
  restyle(r.label, "CL.CardMuted");
  r.clear->hide();
}

std::vector<std::pair<std::string, bool>> App::_filter_vars() const {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& entry : app::DEDUCE_FILTER_GROUPS) {
    const std::string key(deid::filter_group_key(entry.group));
    // One pair per group in the table's order, true when the box is ticked.
    out.emplace_back(key, _filter_checks.at(key)->isChecked());
  }
  return out;
}

Area App::_work_area() const {
  // The platform's work area is used first; otherwise the screen's available geometry, given in
  // logical pixels, is scaled to device pixels, e.g. 1280 by 680 at ratio 1.5 becomes 1920 by
  // 1020; with no screen, a fixed 1280 by 1024 area.
  if (auto wa = platform::system_work_area()) return {wa->left, wa->top, wa->right, wa->bottom};
  const QScreen* screen =
      this->screen() != nullptr ? this->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return {0, 0, 1280, 1024};
  const QRect g = screen->availableGeometry();
  const double r = screen->devicePixelRatio();
  auto dev = [r](int v) { return static_cast<int>(std::lround(v * r)); };
  return {dev(g.left()), dev(g.top()), dev(g.left() + g.width()), dev(g.top() + g.height())};
}

int App::_one_line_width() const {
  // The left column takes two thirds of what the columns share; the main
  // frame adds its margins.
  const int left = _left_column->sizeHint().width();
  // The left column is two thirds of the shared width, so the shared width is left times 3/2
  // rounded up, e.g. 601 gives 902; the outer margins and the 20-pixel column gap are added.
  return _px(18) + _px(10) + _px(10) + (left * 3 + 1) / 2 + _px(18);
}

void App::_fit_to_screen() {
  // Activating the layout first makes sizeHint reflect every widget just added.
  centralWidget()->layout()->activate();
  QSize requested = sizeHint();
  // The window asks for at least the width at which the caption fits on one line.
  requested.setWidth(std::max(requested.width(), _one_line_width()));
  const double r = device_ratio(this);
  const Area work = _work_area();
  // fit_main_window works in device pixels; its position, size and minimum are converted back to
  // logical pixels.
  const WindowPlacement p =
      fit_main_window(work, static_cast<int>(std::lround(requested.width() * r)),
                      static_cast<int>(std::lround(requested.height() * r)), _scale);
  setMinimumSize(_to_logical(p.min_width), _to_logical(p.min_height));
  setGeometry(_to_logical(p.x), _to_logical(p.y), _to_logical(p.width), _to_logical(p.height));
}

void App::bring_to_front() {
  raise();
  activateWindow();
  void* handle = reinterpret_cast<void*>(winId());
  // The window is made topmost only briefly: when that succeeds, a timer clears it 200 ms later.
  if (platform::set_topmost(handle, true)) {
    QTimer::singleShot(200, this,
                       [this] { platform::set_topmost(reinterpret_cast<void*>(winId()), false); });
  }
}

void App::closeEvent(QCloseEvent* event) { _on_close(event); }

}  // namespace gui
