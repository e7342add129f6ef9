/*
 * Offers line styles and colours under three tabs and keeps the choice as the pair tcor_ and
 * ttipo_. The tabs share one set of arrays, styles_, colours_ and names_, which hold one table at
 * a time, and table_ tells which. fillList draws an icon for each entry and stores its pair as
 * text in the item, from which a click reads it back. setTtipo goes the other way and searches the
 * tables for the current pair, so the colour has to be set before it. Selecting in code emits
 * TabClick but not ListClick.
 */
#include "editing/trackview.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <vector>

#include "core/colours.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"

namespace {

// An index outside the loaded texts gives an empty name instead of reading past the end.
QString styleName(int n) { return n >= 0 && size_t(n) < StyleNames.size() ? StyleNames[size_t(n)] : QString(); }

constexpr std::int32_t kGrey = Rgb(192, 192, 192);

// name is an index into StyleNames, and style is the number that Track_Style_Sample switches on;
// neither is the row in the list.
struct Entry {
  int name;
  std::int16_t style;
  std::int32_t colour;
};

// The zero colours here are not used: these entries are drawn in whatever colour is current.
// Styles 19 and 20 have no row because setTtipo turns them into 17 and 18.
const Entry kGeneral[23] = {{6, 1, 0},   {7, 2, 0},   {8, 3, 0},   {9, 7, 0},   {10, 8, 0},  {11, 9, 0},
                            {12, 4, 0},  {13, 5, 0},  {14, 6, 0},  {15, 17, 0}, {16, 18, 0}, {17, 21, 0},
                            {18, 22, 0}, {19, 23, 0}, {20, 24, 0}, {21, 25, 0}, {22, 26, 0}, {23, 27, 0},
                            {24, 28, 0}, {25, 29, 0}, {26, 30, 0}, {27, 31, 0}, {28, 32, 0}};

// Styles repeat here, so an entry is known only by style and colour together: the first two rows
// are both style 3, one blue and one red.
const Entry kLines[31] = {
    {29, 3, Rgb(0, 0, 255)},       {30, 3, Rgb(255, 0, 0)},     {31, 2, Rgb(255, 0, 0)},     {32, 1, Rgb(255, 0, 0)},
    {72, 4, Rgb(0, 0, 255)},       {33, 2, Rgb(0, 0, 0)},       {34, 1, Rgb(0, 0, 0)},       {73, 2, Rgb(128, 128, 128)},
    {74, 2, Rgb(128, 0, 0)},       {35, 1, Rgb(128, 0, 0)},     {36, 1, Rgb(128, 128, 0)},   {75, 8, Rgb(128, 128, 0)},
    {37, 1, Rgb(255, 128, 64)},    {38, 1, Rgb(0, 200, 255)},   {39, 2, Rgb(0, 128, 255)},   {40, 7, Rgb(0, 200, 245)},
    {41, 6, Rgb(0, 0, 0)},         {42, 6, Rgb(64, 128, 128)},  {43, 6, Rgb(128, 0, 255)},   {44, 7, Rgb(0, 0, 0)},
    {45, 4, Rgb(144, 112, 64)},    {46, 2, Rgb(144, 112, 64)},  {47, 1, Rgb(144, 112, 64)},  {48, 4, Rgb(0, 248, 255)},
    {49, 2, Rgb(0, 248, 255)},     {50, 1, Rgb(0, 248, 255)},   {51, 1, Rgb(0, 255, 0)},     {52, 4, Rgb(128, 128, 192)},
    {53, 5, Rgb(128, 255, 255)},   {54, 5, Rgb(255, 255, 0)},   {55, 5, Rgb(128, 255, 128)}};

// Each row becomes two list entries, without and with a border, so 16 rows fill 32 entries.
struct Area {
  int name;
  std::int16_t plain, bordered;
  std::int32_t colour;
};
const Area kAreas[16] = {
    {56, 17, 18, Rgb(0, 128, 255)},   {57, 17, 18, Rgb(0, 200, 255)},   {58, 31, 32, Rgb(0, 200, 245)},
    {59, 17, 18, Rgb(255, 255, 159)}, {60, 17, 18, Rgb(192, 192, 192)}, {61, 17, 18, Rgb(113, 126, 142)},
    {62, 17, 18, Rgb(64, 128, 128)},  {63, 17, 18, Rgb(239, 239, 239)}, {64, 17, 18, Rgb(255, 194, 166)},
    {65, 17, 18, Rgb(160, 255, 160)}, {66, 17, 18, Rgb(0, 183, 0)},     {67, 17, 18, Rgb(230, 200, 190)},
    {68, 17, 18, Rgb(255, 150, 100)}, {69, 23, 24, Rgb(202, 199, 233)}, {70, 21, 22, Rgb(151, 130, 102)},
    {71, 17, 18, Rgb(255, 255, 230)}};

// Laid out in three rows of twelve: index 14 is the third button of the second row. The index is
// also the argument of Command1_Click.
const std::int32_t kPalette[36] = {
    Rgb(255, 0, 0),     Rgb(255, 128, 64),  Rgb(255, 150, 100), Rgb(255, 194, 166), Rgb(230, 200, 190), Rgb(255, 255, 0),
    Rgb(255, 255, 159), Rgb(255, 255, 0),   Rgb(255, 255, 230), Rgb(255, 255, 255), Rgb(239, 239, 239), Rgb(64, 128, 128),
    Rgb(0, 128, 0),     Rgb(0, 183, 0),     Rgb(0, 255, 0),     Rgb(128, 255, 128), Rgb(160, 255, 160), Rgb(0, 255, 255),
    Rgb(0, 200, 255),   Rgb(0, 128, 255),   Rgb(0, 0, 255),     Rgb(0, 0, 128),     Rgb(128, 0, 255),   Rgb(128, 128, 192),
    Rgb(202, 199, 233), Rgb(192, 192, 192), Rgb(128, 128, 128), Rgb(113, 126, 142), Rgb(128, 128, 0),   Rgb(151, 130, 102),
    Rgb(144, 112, 64),  Rgb(128, 0, 0),     Rgb(128, 0, 0),     Rgb(128, 0, 128),   Rgb(255, 0, 255),   Rgb(0, 0, 0)};

// Drawing on the sample: coordinates in pixels, y downwards; a line from (0, y) to (W, y)
// covers columns 0 .. W - 1, a pen n pixels wide the rows y - n/2 .. y - n/2 + n - 1.
class Sample {
 public:
  explicit Sample(QImage& image) : img_(image) {}
  // Clips to the image, which lets the shapes below run up to x = W or past an edge without checks
  // of their own.
  void pixel(int x, int y, QRgb c) {
    if (x >= 0 && y >= 0 && x < img_.width() && y < img_.height()) img_.setPixel(x, y, c);
  }
  // The pattern is tested once for each column, so all rows of a wide pen break at the same
  // places. Width 2 at y covers rows y - 1 and y.
  void line(int y, QRgb c, int width = 1, const std::vector<int>& pattern = {}) {
    const int W = img_.width();
    for (int x = 0; x < W; ++x) {
      if (!on(x, pattern)) continue;
      for (int k = 0; k < width; ++k) pixel(x, y - width / 2 + k, c);
    }
  }
  // y2 itself is left out here, whereas fill and outline include their end coordinates.
  void vline(int x, int y1, int y2, QRgb c) {
    for (int y = y1; y < y2; ++y) pixel(x, y, c);
  }
  void fill(int x1, int y1, int x2, int y2, QRgb c) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) pixel(x, y, c);
  }
  void outline(int x1, int y1, int x2, int y2, QRgb c) {
    for (int x = x1; x <= x2; ++x) pixel(x, y1, c), pixel(x, y2, c);
    for (int y = y1; y <= y2; ++y) pixel(x1, y, c), pixel(x2, y, c);
  }
  // A hatched rectangle with a white outline: 0 vertical, 1 falling, 2 rising, 3 both diagonals.
  void hatch(int x1, int y1, int x2, int y2, QRgb c, int kind) {
    // The hatching below stays inside this edge, so the white remains unless the caller draws a
    // coloured outline over it.
    outline(x1, y1, x2, y2, qRgb(255, 255, 255));
    for (int y = y1 + 1; y < y2; ++y)
      for (int x = x1 + 1; x < x2; ++x) {
        // The lines repeat every 8 pixels, counted from the image's corner and not the
        // rectangle's. The extra + 8 brings a negative x - y into 0 to 7: -3 becomes 5.
        const bool v = x % 8 == 0, f = ((x - y) % 8 + 8) % 8 == 0, b = (x + y) % 8 == 0;
        if ((kind == 0 && v) || (kind == 1 && f) || (kind == 2 && b) || (kind == 3 && (f || b))) pixel(x, y, c);
      }
  }

 private:
  // Lengths alternate drawn and blank, starting with drawn, and must add up to more than zero.
  // With {18, 6} the period is 24: column 20 falls 2 into the blank part, and column 24 starts a
  // new dash.
  static bool on(int x, const std::vector<int>& pattern) {
    if (pattern.empty()) return true;
    int period = 0;
    for (int p : pattern) period += p;
    int at = x % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (at < pattern[i]) return i % 2 == 0;
      at -= pattern[i];
    }
    return true;
  }
  QImage& img_;
};

const std::vector<int> kDash = {18, 6}, kDot = {3, 3}, kDashDot = {9, 6, 3, 6};

}  // namespace

// A style without a case below gives a plain white image.
QImage Track_Style_Sample(std::int32_t colour, std::int16_t style) {
  QImage image(TrackSampleWidth, TrackSampleHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  if (colour == kGrey) colour = Rgb(191, 191, 191);
  const QRgb c = To_QColor(colour).rgb(), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  const int W = TrackSampleWidth, m = TrackSampleHeight / 2;
  Sample s(image);
  switch (style) {
    case 1: s.line(m, c); break;
    case 2: s.line(m, c, 2); break;
    // White over the middle row of a three-pixel line leaves two coloured edges, at m - 1 and m +
    // 1; the order matters.
    case 3: s.line(m, c, 3); s.line(m, white); break;
    // The two-pixel pen covers m - 1 and m. White then takes row m and the black dashes go on top,
    // so the colour survives only on row m - 1 and the gaps show white.
    case 4: s.line(m, c, 2); s.line(m, white); s.line(m, black, 1, kDash); break;
    case 5: s.line(m, c, 5); s.line(m, white); s.line(m, black, 1, kDashDot); break;
    case 6:
      s.line(m, c);
      // Ticks stand at columns 1, 6, 11 and so on, and reach from m - 4 to m + 4.
      for (int x = 1; x <= W; x += 5) s.vline(x, m - 4, m + 5, c);
      break;
    case 7: s.line(m, c, 1, kDash); break;
    case 8: s.line(m, c, 1, kDot); break;
    case 9: s.line(m, c, 1, kDashDot); break;
    case 17: case 19: s.fill(0, m - 5, W, m + 5, c); break;
    // The outline ends at W - 1, the last real column; at W its right side would be clipped away.
    case 18: case 20: s.fill(0, m - 5, W, m + 5, c); s.outline(0, m - 5, W - 1, m + 5, black); break;
    case 21: case 22:
      for (int y : {m - 4, m - 1, m + 2, m + 5}) s.line(y, c);
      if (style == 22) s.outline(0, m - 4, W - 1, m + 5, c);
      break;
    case 23: case 24: case 25: case 26: case 27: case 28: case 31: case 32: {
      // Reduces a plain and bordered pair to its odd number: 26 gives base 25, which is hatch kind
      // 1, and being even it also gets the outline.
      const int base = style <= 24 ? 23 : style <= 26 ? 25 : style <= 28 ? 27 : 31;
      s.hatch(0, m - 5, W, m + 5, c, base == 23 ? 0 : base == 25 ? 1 : base == 27 ? 2 : 3);
      if (style % 2 == 0) s.outline(0, m - 5, W - 1, m + 5, c);
      break;
    }
    case 29: case 30:
      // Vertical hatching crossed by two horizontal lines makes a grid; style 30 adds a middle
      // line and replaces the white edge with a coloured one.
      s.hatch(0, m - 6, W, m + 6, c, 0);
      s.line(m - 3, c);
      s.line(m + 3, c);
      if (style == 30) {
        s.outline(0, m - 6, W - 1, m + 6, c);
        s.line(m, c);
      }
      break;
    default: break;
  }
  return image;
}

TrackView::TrackView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TrackView1"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  TabStrip1 = new QTabBar(this);
  TabStrip1->setExpanding(false);
  // Tabs count from 1 outside the tab bar, and texts 1 to 3 are their captions; the bar's own
  // index is one lower.
  for (int t = 1; t <= 3; ++t) TabStrip1->addTab(styleName(t));
  ListView1 = new QListWidget(this);
  ListView1->setIconSize(QSize(TrackSampleWidth, TrackSampleHeight));
  ListView1->setUniformItemSizes(true);
  Frame1 = new QFrame(this);
  auto* palette = new QHBoxLayout(Frame1);
  palette->setContentsMargins(4, 4, 4, 4);
  auto* grid = new QGridLayout;
  grid->setSpacing(1);
  for (int i = 0; i < 36; ++i) {
    auto* b = new QPushButton(Frame1);
    b->setFixedSize(17, 17);
    grid->addWidget(b, i / 12, i % 12);
    Command1[size_t(i)] = b;
    connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
  Command2 = new QPushButton(QStringLiteral("..."), Frame1);
  Command2->setFixedSize(25, 53);
  palette->addLayout(grid);
  palette->addWidget(Command2);
  palette->addStretch();
  layout->addWidget(TabStrip1);
  layout->addWidget(ListView1, 1);
  layout->addWidget(Frame1);
  // The palette stays hidden until fillList shows the first tab, the only one where colour is a
  // free choice.
  Frame1->hide();
  setMinimumSize(std::max(225, Frame1->sizeHint().width()), 305);
  // This signal comes only from the user's mouse, with -1 for a click beside the tabs. Code that
  // sets the index itself must therefore call fillList too.
  connect(TabStrip1, &QTabBar::tabBarClicked, this, [this](int index) {
    if (index < 0) return;
    TabStrip1->setCurrentIndex(index);
    fillList(index + 1, tcor_);
    emit TabClick();
  });
  connect(ListView1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ListView1_ItemClick(ListView1->row(item)); });
  connect(Command2, &QPushButton::clicked, this, [this] {
    emit OpenColorWindow();
    ListView1->setFocus();
  });
}

std::int32_t TrackView::TabValue() const { return TabStrip1->currentIndex() + 1; }

// A tab above 3 brings up a message, one below 1 is ignored, and both leave the view unchanged.
void TrackView::setTabValue(std::int32_t tab) {
  if (tab > 3) {
    Msg_Box(QStringLiteral("Index Out of TabStrip Limits!"), 0, QString());
    return;
  }
  if (tab < 1) return;
  TabStrip1->setCurrentIndex(tab - 1);
  fillList(tab, tcor_);
  emit TabClick();
}

void TrackView::setTtipo(std::int32_t style) {
  if (style > 32) {
    Msg_Box(QStringLiteral("Incompatible Ttipo!"), 0, QString());
    return;
  }
  // 19 and 20 draw exactly like 17 and 18, and only the latter are listed, so they are folded
  // together before the search.
  ttipo_ = style == 19 ? 17 : style == 20 ? 18 : style;
  selectCurrentStyle();
}

QPixmap TrackView::tImage(std::int32_t colour, std::int16_t style) const {
  return QPixmap::fromImage(Track_Style_Sample(colour, style));
}

std::int32_t TrackView::Palette_Button_Colour(int button) { return button >= 0 && button < 36 ? kPalette[button] : 0; }

int TrackView::entryCount() const { return table_ == 0 ? 23 : table_ == 1 ? 31 : 32; }

// Table 0 does not write colours_, which keeps values from the table before it, so colours_ may be
// read only after checking that another table is loaded.
void TrackView::loadTable(int table) {
  table_ = table;
  loaded_ = true;
  if (table == 0) {
    for (int i = 0; i < 23; ++i) styles_[size_t(i)] = kGeneral[i].style, names_[size_t(i)] = styleName(kGeneral[i].name);
  } else if (table == 1) {
    for (int i = 0; i < 31; ++i)
      styles_[size_t(i)] = kLines[i].style, colours_[size_t(i)] = kLines[i].colour, names_[size_t(i)] = styleName(kLines[i].name);
  } else {
    for (int i = 0; i < 16; ++i) {
      const Area& a = kAreas[i];
      // Plain and bordered entries alternate: the row at i = 2 fills entries 4 and 5 with styles
      // 31 and 32.
      styles_[size_t(2 * i)] = a.plain;
      styles_[size_t(2 * i + 1)] = a.bordered;
      colours_[size_t(2 * i)] = colours_[size_t(2 * i + 1)] = a.colour;
      names_[size_t(2 * i)] = styleName(a.name);
      names_[size_t(2 * i + 1)] = styleName(a.name) + QStringLiteral(" (") + UI_Text(116) + u')';
    }
  }
}

void TrackView::fillList(int tab, std::int32_t colour) {
  if (tab < 1 || tab > 3) return;
  ListView1->clear();
  const int table = tab - 1;
  Frame1->setVisible(table == 0);
  if (table == 0) paintPalette();
  // loaded_ covers the first call, when table_ may already hold the wanted number though nothing
  // has been copied.
  if (table_ != table || !loaded_) loadTable(table);
  const int n = entryCount();
  for (int i = 0; i < n; ++i) {
    const std::int32_t c = table == 0 ? colour : colours_[size_t(i)];
    // The sample draws the grey a shade darker; a feature entry keeps that shade in its key.
    if (c == kGrey && table != 0) colours_[size_t(i)] = Rgb(191, 191, 191);
    // Giving the list as parent adds the item to it and hands over ownership, so clear deletes it
    // later.
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(Track_Style_Sample(c, styles_[size_t(i)]))), names_[size_t(i)], ListView1);
    // Read after the grey adjustment above, so the key carries the adjusted colour.
    const std::int32_t keyColour = table == 0 ? colour : colours_[size_t(i)];
    item->setData(Qt::UserRole, QString::number(keyColour) + u':' + QString::number(styles_[size_t(i)]));
  }
  for (int i = 0; i < n; ++i) {
    // On the first tab the style alone decides, since its entries all share the current colour;
    // the other tabs need both to match.
    if (styles_[size_t(i)] == ttipo_ && (table == 0 || colours_[size_t(i)] == tcor_)) {
      ListView1->scrollToItem(ListView1->item(i));
      ListView1->setCurrentRow(i);
      return;
    }
  }
  ListView1->setCurrentRow(-1);
  ListView1->clearSelection();
}

// Tries exact pairs in the second and third tabs before falling back to style alone in the first.
// Style 3 in blue finds the first entry of tab 2; style 3 in pure green is in neither table and
// ends at the third entry of tab 1.
void TrackView::selectCurrentStyle() {
  int tab = 0, entry = -1;
  if (table_ != 1 || !loaded_) loadTable(1);
  for (int i = 0; i < 31 && entry < 0; ++i)
    if (styles_[size_t(i)] == ttipo_ && colours_[size_t(i)] == tcor_) tab = 2, entry = i;
  if (entry < 0) {
    loadTable(2);
    const std::int32_t t = ttipo_ == 19 ? 17 : ttipo_ == 20 ? 18 : ttipo_;
    for (int i = 0; i < 32 && entry < 0; ++i)
      if (colours_[size_t(i)] == tcor_ && styles_[size_t(i)] == t) tab = 3, entry = i;
  }
  if (entry < 0) {
    loadTable(0);
    for (int i = 0; i < 23 && entry < 0; ++i)
      if (styles_[size_t(i)] == ttipo_) tab = 1, entry = i;
  }
  // Without a match, as for style 0, the visible tab and its selection stay as they were and
  // TabClick is not emitted.
  if (entry < 0) return;
  TabStrip1->setCurrentIndex(tab - 1);
  // The search stopped with this tab's table loaded, so fillList reuses it and entry is still the
  // right row.
  fillList(tab, tcor_);
  emit TabClick();
  ListView1->scrollToItem(ListView1->item(entry));
  ListView1->setCurrentRow(entry);
}

void TrackView::ListView1_ItemClick(int row) {
  QListWidgetItem* item = ListView1->item(row);
  if (!item) return;
  ListView1->setCurrentRow(row);
  const QString key = item->data(Qt::UserRole).toString();
  const qsizetype colon = key.indexOf(u':');
  if (colon < 0) return;
  // The key is colour, colon, style: "255:3" sets tcor_ to 255 and ttipo_ to 3. Both are set
  // before ListClick, because the dialog reads them back in its handler.
  tcor_ = key.left(colon).toInt();
  ttipo_ = key.mid(colon + 1).toInt();
  emit ListClick();
}

void TrackView::Command1_Click(int button) {
  if (button < 0 || button >= 36) return;
  // Noted before the list is rebuilt in the new colour, so the highlighted row can be put back
  // afterwards. Only tcor_ changes here; the style number is left alone.
  const int noted = ListView1->currentRow();
  tcor_ = kPalette[button];
  TabStrip1->setCurrentIndex(0);
  fillList(1, tcor_);
  ListView1->setFocus();
  if (noted >= 0 && noted < ListView1->count()) {
    ListView1->scrollToItem(ListView1->item(noted));
    ListView1->setCurrentRow(noted);
  }
  emit ColorButtonClick();
}

void TrackView::paintPalette() {
  for (int i = 0; i < 36; ++i) {
    const QColor q = To_QColor(kPalette[i]);
    Command1[size_t(i)]->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid gray; }").arg(q.name()));
    // The tip is a caption followed by the components in decimal, such as 255-128-64 for the
    // second button.
    Command1[size_t(i)]->setToolTip(styleName(4) + u' ' + QStringLiteral("%1-%2-%3").arg(q.red()).arg(q.green()).arg(q.blue()));
  }
  Command2->setToolTip(styleName(5));
}
