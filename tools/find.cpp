/*
 * Finds and replaces text in waypoint, track and route names and in waypoint and image comments,
 * and finds names in the map library. Search_Data goes through the kinds in a fixed order and
 * fills the list up to FindMaxItems, leaving its position in FindResumeKind and FindResumeIndex so
 * that a later pass can go on from there. Each list entry carries a key of number and kind letter,
 * from which a click shows the item on the map and a replacement finds the data to change. The
 * texts, options and position are shared variables, while finish gives back on closing what the
 * constructor took over.
 */
#include "tools/find.h"


#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/data.h"
#include "core/extents.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/trackops.h"
#include "core/undo.h"
#include "core/long_operation.h"
#include "core/main_window.h"
#include "platform/vb.h"
#include "core/dialog_slots.h"
#include "editing/selection_commands.h"
#include "lang/messages.h"
#include "lang/texts.h"
#include "core/live_state.h"
#include "platform/ansi.h"
#include "platform/app/dialogs.h"
#include "render/layers.h"
#include "render/map_view.h"
#include "render/render_state.h"
#include "core/variables.h"
#include "core/map_values.h"
#include "platform/app/single_window.h"

// Both texts are kept outside the window, so they are there again when it is next opened.
QString FindText;
QString ReplaceText;

namespace {

QString txt(int n) { return n >= 0 && size_t(n) < UIText.size() ? UIText[size_t(n)] : QString(); }

// Bit i belongs to Check1[i], so these values, the caption order in the constructor and the
// checkbox handlers must agree. The first five choose what is searched, the next three how.
constexpr std::uint8_t kWaypoints = 1, kTracks = 2, kRoutes = 4, kImages = 8, kMaps = 16;
constexpr std::uint8_t kExactly = 32, kMatchCase = 64, kWholeField = 128;
constexpr int kNameRoom = 256, kMapRoom = 40;  // the library's two text buffers
// FindElementCount is an index into this table, which is also the order of the entries in Combo1.
constexpr std::int32_t kMaxItems[] = {10, 20, 50, 100, 200, 500, 1000, 1500, 2000, 2500};
// Library coordinates are integers with 2147483648 standing for 720 degrees, about 2982616 units
// to the degree; 29826162 is close to 10 degrees.
constexpr double kUnitsPerDegree = 2147483648.0 / 720;

Qt::CaseSensitivity sensitivity(std::uint8_t options) { return options & kMatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive; }

// The comment of an image entry (comment, NUL, file name); false without a NUL.
bool imageComment(std::int32_t i, QString& comment, QString& file) {
  // On false the two output strings are left as they were, so callers must look at the result
  // first.
  if (i < 1 || i > ImageCount || size_t(i) >= ImageFileName.size()) return false;
  const QString& entry = ImageFileName[size_t(i)];
  const qsizetype nul = entry.indexOf(QChar(0));
  if (nul < 0) return false;
  comment = entry.left(nul);
  file = entry.mid(nul + 1);
  return true;
}

// Records count from 1 and entry 0 is unused; the maximum turns the -1 of an empty vector into 0.
std::int32_t routeRecordCount() { return std::max<std::int32_t>(0, std::int32_t(RouteStops.size()) - 1); }

// The library search over its two fixed buffers, copied with their explicit lengths.
class LibrarySearch final : public MapTextSearch {
 public:
  std::int32_t Find(const QString& text, std::int16_t maxResults, std::int16_t flags) override {
    const QByteArray bytes = ansi::fromUnicode(text);
    try {
      // A library error counts as nothing found, so a search over the program's own data still
      // ends normally.
      return qlrlib::FindMapString(bytes.constData(), maxResults, flags);
    } catch (const qlrlib::LibraryError&) {
      return 0;
    }
  }
  std::int32_t Get(std::int16_t index, QString& name, QString& map, std::int32_t& east, std::int32_t& north,
                   std::int32_t& west, std::int32_t& south) override {
    // The library writes into these buffers, so they must have their full length beforehand.
    // Filling them with blanks lets the caller trim what the library did not overwrite.
    std::string n(kNameRoom, ' '), m(kMapRoom, ' ');
    std::int32_t kind = 0;
    try {
      kind = qlrlib::GetMetaDataFound(index, n.data(), m.data(), &east, &north, &west, &south);
    } catch (const qlrlib::LibraryError&) {
      return 0;
    }
    // Converts the full buffer, not just the part up to a first NUL; Search_Data trims the blanks
    // before listing.
    name = ansi::toUnicode(std::string_view(n.data(), n.size()));
    map = ansi::toUnicode(std::string_view(m.data(), m.size()));
    return kind;
  }
};

}  // namespace

// The one instance is made at the first call and lives until the program ends, so a window may
// keep a reference to it.
MapTextSearch& Library_Map_Text_Search() {
  static LibrarySearch library;
  return library;
}

bool Find_Matches(const QString& field, const QString& text, std::uint8_t options) {
  // Here the whole field must equal the text, so an empty text would match an empty field. Without
  // this option an empty text matches nothing.
  if (options & kExactly) return field.compare(text, sensitivity(options)) == 0;
  return !text.isEmpty() && field.lastIndexOf(text, -1, sensitivity(options)) >= 0;
}

QString Find_Replace_Field(const QString& field, const QString& text, const QString& replacement, std::uint8_t options,
                           bool& changed) {
  changed = false;
  if (text.isEmpty()) return field;
  // Takes the last occurrence and replaces that one alone. Replacing "Rio" by "Lake" turns "Rio to
  // Rio" into "Rio to Lake"; with kWholeField the field becomes "Lake".
  const qsizetype at = field.lastIndexOf(text, -1, sensitivity(options));
  if (at < 0) return field;
  changed = true;
  if (options & kWholeField) return replacement;
  return field.left(at) + replacement + field.mid(at + text.size());
}

// Builds the controls, then takes over shared state, then fills the controls, and connects the
// handlers last. Filling Text1 or the checkboxes after connecting would run the handlers as if the
// user had made the change.
FindWindow::FindWindow(QWidget* owner, MapTextSearch& search)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), search_(search) {
  setObjectName(QStringLiteral("find"));
  Frame1 = new QGroupBox(txt(1164), this);
  Frame2 = new QGroupBox(txt(210), this);
  Label2 = new QLabel(txt(608), Frame1);
  Label3 = new QLabel(txt(609), Frame1);
  Text1 = new QLineEdit(Frame1);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setMaxLength(50);
  Text2 = new QLineEdit(Frame1);
  Text2->setObjectName(QStringLiteral("Text2"));
  Text2->setMaxLength(255);
  auto* g1 = new QGridLayout(Frame1);
  g1->addWidget(Label2, 0, 0);
  g1->addWidget(Text1, 0, 1);
  g1->addWidget(Label3, 1, 0);
  g1->addWidget(Text2, 1, 1);

  // The order follows the option bits, kinds first. The grid puts four in a column, so Check1[5]
  // comes out in row 1 of the second column.
  const int captions[8] = {11, 4, 8, 436, 1106, 1161, 1162, 1163};
  auto* g2 = new QGridLayout(Frame2);
  for (int i = 0; i < 8; ++i) {
    Check1[i] = new QCheckBox(txt(captions[i]), Frame2);
    Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
    g2->addWidget(Check1[i], i % 4, i / 4);
  }
  Label1 = new QLabel(txt(1160), Frame2);
  Combo1 = new QComboBox(Frame2);
  Combo1->setObjectName(QStringLiteral("Combo1"));
  g2->addWidget(Label1, 4, 0);
  g2->addWidget(Combo1, 4, 1);

  Command1 = new QPushButton(txt(611), this);
  Command3 = new QPushButton(this);
  Command4 = new QPushButton(txt(607), this);
  Command2 = new QPushButton(txt(24), this);
  Command1->setDefault(true);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {Command1, Command3, Command4, Command2}) buttons->addWidget(b);
  buttons->addStretch();

  ListView1 = new QTreeWidget(this);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  ListView1->setColumnCount(3);
  ListView1->setHeaderHidden(true);
  ListView1->setRootIsDecorated(false);
  ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
  ListView1->setMinimumWidth(420);

  auto* top = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(Frame1);
  left->addWidget(Frame2);
  top->addLayout(left, 1);
  top->addLayout(buttons);
  auto* v = new QVBoxLayout(this);
  v->addLayout(top);
  v->addWidget(ListView1, 1);
  const int w = ListView1->minimumWidth();
  ListView1->setColumnWidth(0, w / 10);
  ListView1->setColumnWidth(1, w * 45 / 100);
  ListView1->setColumnWidth(2, w * 45 / 100);

  Set_Find_Mode();
  // Stays off while the window is open; finish turns it on again.
  Long_Operation().Enable(false);
  // A running navigation keeps its own source; only an idle one is marked as a tool window.
  liveSourceAtOpening_ = LiveSource;
  if (LiveSource == 0) LiveSource = 6;
  FindResumeKind = 0;
  FindResumeIndex = 0;
  // The route points close the point list. Record k of RouteStops belongs to point PointCount -
  // FindRoutePointCount + k, and the search, the replacement and the click all rely on this.
  FindRoutePointCount = std::max(0, PointCount - Track_Point_Count());
  Text1->setText(FindText);
  for (std::int32_t n : kMaxItems) Combo1->addItem(QString::number(n));
  // A stored choice beyond the table falls back to the first entry, so kMaxItems is not read past
  // its end.
  const int entry = FindElementCount <= 9 ? FindElementCount : 0;
  Combo1->setCurrentIndex(entry);
  FindElementCount = std::uint8_t(entry);
  FindMaxItems = kMaxItems[entry];
  for (int i = 0; i < 8; ++i) Check1[i]->setChecked(FindOptions & (1 << i));
  // An empty search text disables the search buttons; the text handler keeps to the same rule.
  const bool something = !Text1->text().isEmpty();
  for (QPushButton* b : {Command1, Command3, Command4}) b->setEnabled(something);
  // One undo gives back every name as it was before the window opened.
  Save_All_Undo();

  connect(Text1, &QLineEdit::textChanged, this, [this](const QString& t) {
    for (QPushButton* b : {Command1, Command3, Command4}) b->setEnabled(!t.isEmpty());
    FindText = t;
    // The old position belongs to the old text; a new text has to be searched from the start.
    FindResumeKind = 0;
    FindResumeIndex = 0;
  });
  connect(Text2, &QLineEdit::textChanged, this, [](const QString& t) { ReplaceText = t; });
  for (int i = 0; i < 8; ++i)
    connect(Check1[i], &QCheckBox::toggled, this, [i](bool on) {
      if (on) FindOptions = std::uint8_t(FindOptions | (1 << i));
      else FindOptions = std::uint8_t(FindOptions & ~(1 << i));
    });
  connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
    // Keeps the index within the ten entries of kMaxItems.
    if (i < 0 || i > 9) return;
    FindElementCount = std::uint8_t(i);
    FindMaxItems = kMaxItems[i];
  });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(Command2, &QPushButton::clicked, this, &QDialog::close);
  connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
  connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
  connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) { ListView1_ItemClick(item); });
}

// Covers a window destroyed without a close event; after a normal close finish returns at once.
FindWindow::~FindWindow() { finish(); }

void FindWindow::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  raise();
  Text1->selectAll();
  Text1->setFocus();
}

void FindWindow::closeEvent(QCloseEvent* e) {
  finish();
  QDialog::closeEvent(e);
}

// Reached from both the close event and the destructor, and does its work the first time only.
void FindWindow::finish() {
  if (finished_) return;
  finished_ = true;
  Long_Operation().Enable(true);
  hide();
  // Clears LiveSource just when it was idle at opening and still holds the window's own mark, so a
  // navigation started meanwhile is kept.
  if (liveSourceAtOpening_ == 0 && LiveSource == 6) LiveSource = 0;
  if (!DrawingInProgress) render::Map_View().Redraw(render::RedrawKind::Full);
}

void FindWindow::Set_Find_Mode() {
  // DialogValue 0 is plain finding, anything else replacing. In find mode Command3 bears the dots
  // because it first opens the replace fields; in replace mode it does the replacing.
  const bool replace = DialogValue != 0;
  if (replace) Text2->setText(ReplaceText);
  Command4->setVisible(replace);
  Text2->setVisible(replace);
  Label3->setVisible(replace);
  setWindowTitle(txt(replace ? 613 : 611));
  Command3->setText(replace ? txt(613) : txt(613) + QStringLiteral("..."));
}

void FindWindow::Command1_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Lets pending painting happen before the search, which blocks the event loop while it runs.
  QApplication::processEvents();
  // Starts again from the first item. Replace_Data calls Search_Data without this reset to go on
  // with the next batch.
  FindResumeKind = 0;
  FindResumeIndex = 0;
  Search_Data(false);
  Text1->selectAll();
  Text1->setFocus();
  QApplication::restoreOverrideCursor();
}

void FindWindow::Command3_Click() {
  // The first press only switches the window to replacing; no data is touched until the next one.
  if (DialogValue == 0) {
    DialogValue = 1;
    Set_Find_Mode();
    Text2->selectAll();
    Text2->setFocus();
    return;
  }
  WaypointListChanged = -1;
  TrackListChanged = -1;
  DataModified = -1;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  Replace_Data();
  QApplication::restoreOverrideCursor();
}

void FindWindow::Command4_Click() {
  WaypointListChanged = -1;
  TrackListChanged = -1;
  DataModified = -1;
  // Replaces in every matching item at once, without listing them and without the limit of
  // FindMaxItems.
  Search_Data(true);
}

void FindWindow::addHit(std::int32_t item, char kind, const QString& a, const QString& b) {
  auto* entry = new QTreeWidgetItem(ListView1);
  // The first column shows hits_, so the caller must count the hit before adding it.
  entry->setText(0, QString::number(hits_));
  // The key is the number followed by the kind letter, "12W" for waypoint 12. ListView1_ItemClick
  // and Replace_Data take it apart again.
  entry->setData(0, Qt::UserRole, QString::number(item) + QLatin1Char(kind));
  entry->setText(1, a);
  entry->setText(2, b);
}

// Lists the next batch of hits, or with replace changes every match from the start. Gives true
// when the search came to its end and false when a full list left a position to go on from.
bool FindWindow::Search_Data(bool replace) {
  ListView1->clear();
  if (replace) {
    FindResumeKind = 0;
    FindResumeIndex = 0;
  }
  hits_ = 0;
  replacements_ = 0;
  const std::uint8_t options = FindOptions;
  const QString text = FindText;

  // One kind from where the last pass stopped; false when the list filled up first.
  auto searchKind = [&](int kind, std::int32_t last, auto&& isItem, auto&& isHit, auto&& add) {
    // Goes on after the stored index if this kind was interrupted, otherwise starts at 1.
    const std::int32_t from = FindResumeKind == kind ? FindResumeIndex + 1 : 1;
    for (std::int32_t i = std::max(from, 1); i <= last; ++i) {
      if (!isItem(i)) continue;
      // Tested before the match, so the pass stops at the first item after the list is full. With
      // a limit of 10 and the tenth hit at waypoint 37, item 38 stores 37 and the next pass starts
      // at 38. That item need not match, so a later pass may add nothing.
      if (!replace && hits_ >= FindMaxItems) {
        FindResumeKind = kind;
        FindResumeIndex = i - 1;
        return false;
      }
      if (!isHit(i)) continue;
      ++hits_;
      if (replace) {
        Replace_In_Item(kind, i);
        // Counts items, not changes: a waypoint whose name and comment both change counts once.
        ++replacements_;
      } else {
        add(i);
      }
    }
    // This kind is done. Clearing the position lets the next kind through runs and makes it start
    // at 1.
    FindResumeKind = 0;
    FindResumeIndex = 0;
    return true;
  };
  auto runs = [&](int kind, std::uint8_t bit, bool searchable) {
    // While a position is stored, the other kinds are passed over. With kind 3 interrupted,
    // waypoints and tracks are skipped; when routes finish and clear the position, images follow
    // from their first entry.
    if (!(options & bit) || (FindResumeKind != 0 && FindResumeKind != kind)) return false;
    if (!searchable) {
      // A kind gone since the last pass cannot hold the search up.
      if (FindResumeKind == kind) FindResumeKind = FindResumeIndex = 0;
      return false;
    }
    return true;
  };
  auto always = [](std::int32_t) { return true; };

  bool going = true;
  // The smaller of the count and the last index in the vector, so a count ahead of the vector is
  // harmless.
  const std::int32_t waypoints = std::min<std::int32_t>(WaypointCount, std::int32_t(WaypointName.size()) - 1);
  if (going && runs(1, kWaypoints, ShowWaypoints && waypoints > 0))
    going = searchKind(
        1, waypoints, always,
        [&](std::int32_t i) {
          return Find_Matches(WaypointName[size_t(i)], text, options) || Find_Matches(WaypointComment[size_t(i)], text, options);
        },
        [&](std::int32_t i) { addHit(i, 'W', WaypointName[size_t(i)], WaypointComment[size_t(i)]); });

  const std::int32_t tracks = std::min<std::int32_t>(TrackCount, std::int32_t(TrackName.size()) - 1);
  if (going && runs(2, kTracks, ShowTracks && PointCount > 0))
    going = searchKind(
        2, tracks, always, [&](std::int32_t t) { return Find_Matches(TrackName[size_t(t)], text, options); },
        [&](std::int32_t t) { addHit(t, 'T', TrackName[size_t(t)], QString()); });

  // Routes come last in the point list, so the owner of the last point tells whether there are
  // any.
  const bool routes = PointCount > 0 && Is_Route_Owner(PointOwner[size_t(PointCount)]) && ShowRoutes;
  const std::int32_t routePoints = std::min(FindRoutePointCount, routeRecordCount());
  // The index just before the first route point. With 10 points and 4 of them in routes it is 6,
  // and record 1 is point 7.
  const std::int32_t firstRoutePoint = PointCount - FindRoutePointCount;
  if (going && runs(3, kRoutes, routes && routePoints > 0))
    going = searchKind(
        3, routePoints,
        [&](std::int32_t k) {
          const std::int32_t p = firstRoutePoint + k;
          // Every record of a route carries its name; taking only the point where the owner
          // changes lists each route once.
          return p >= 1 && p <= PointCount && PointOwner[size_t(p)] != PointOwner[size_t(p - 1)];
        },
        [&](std::int32_t k) { return Find_Matches(vb::Trim(RouteStops[size_t(k)].RouteName), text, options); },
        [&](std::int32_t k) { addHit(k, 'R', vb::Trim(RouteStops[size_t(k)].RouteName), QString()); });

  if (going && runs(4, kImages, ShowMapImages && ImageCount > 0)) {
    QString comment, file;
    going = searchKind(
        4, ImageCount, always,
        [&](std::int32_t i) { return imageComment(i, comment, file) && Find_Matches(comment, text, options); },
        [&](std::int32_t i) {
          imageComment(i, comment, file);
          addHit(i, 'I', vb::Trim(comment), vb::Trim(file));
        });
  }

  // The library comes last, and only once the other kinds are finished and there is still room in
  // the list. Its hits can be listed but not replaced.
  if (going && !replace && (options & kMaps) && FindResumeKind == 0 && LoadedMapCount > 0 && hits_ < FindMaxItems) {
    // Asks for no more than the room left: with a limit of 50 and 12 hits listed, 38. The cap
    // keeps the number within 16 bits.
    const std::int32_t n = search_.Find(text, std::int16_t(std::min<std::int32_t>(FindMaxItems - hits_, 32767)),
                                                  std::int16_t(options | 3));
    for (std::int32_t i = 1; i <= std::min<std::int32_t>(n, 32767); ++i) {
      QString name, map;
      std::int32_t e = 0, no = 0, w = 0, s = 0;
      if (search_.Get(std::int16_t(i), name, map, e, no, w, s) == 0) continue;
      ++hits_;
      // i is the library's own result number; a click uses it to fetch the position again.
      addHit(i, 'M', name.trimmed(), map.trimmed());
    }
  }

  // Makes the first hit current, so that Replace_Data has an entry to start with.
  if (ListView1->topLevelItemCount() > 0) ListView1->setCurrentItem(ListView1->topLevelItem(0));
  if (replace) Msg_Box(QString::number(replacements_) + u' ' + txt(605), MsgStyle::OkOnly, QString());
  return FindResumeKind == 0 && FindResumeIndex == 0;
}

void FindWindow::Replace_In_Item(int kind, std::int32_t index) {
  if (index < 1) return;
  const std::uint8_t options = FindOptions;
  bool changed = false;
  // Each call sets changed afresh, so it must be read before the next field is tried.
  auto change = [&](const QString& field) { return Find_Replace_Field(field, FindText, ReplaceText, options, changed); };
  switch (kind) {
    case 1: {
      if (index > WaypointCount || size_t(index) >= WaypointName.size()) return;
      // Only a field that holds the text changes; a name is never emptied.
      const QString name = change(WaypointName[size_t(index)]).left(255);
      if (changed && !name.isEmpty()) WaypointName[size_t(index)] = name;
      const QString comment = change(WaypointComment[size_t(index)]).left(255);
      if (changed) WaypointComment[size_t(index)] = comment;
      break;
    }
    case 2: {
      if (index > TrackCount || size_t(index) >= TrackName.size()) return;
      const QString name = change(TrackName[size_t(index)]);
      if (changed) TrackName[size_t(index)] = name;
      break;
    }
    case 3: {
      // The same limit as in the search, so an index beyond the route records is ignored.
      if (index > std::min(FindRoutePointCount, routeRecordCount())) return;
      const QString name = change(RouteStops[size_t(index)].RouteName);
      if (!changed) return;
      const std::int32_t offset = PointCount - FindRoutePointCount;
      std::int32_t k = index;
      RouteStops[size_t(k)].RouteName = name;
      // The name is stored in each record of the route, so it is copied forward while the owner
      // stays the same. For a route in records 3 to 5, index 3 writes 3, 4 and 5. The index must
      // be the first record, as the search lists it, because the loop does not go back.
      while (k + 1 <= std::min(FindRoutePointCount, routeRecordCount()) &&
             PointOwner[size_t(offset + k + 1)] == PointOwner[size_t(offset + k)])
        RouteStops[size_t(++k)].RouteName = name;
      break;
    }
    case 4: {
      QString comment, file;
      if (!imageComment(index, comment, file)) return;
      const QString c = change(comment);
      // Puts the entry together again as comment, NUL and file name; without the NUL imageComment
      // would no longer accept it.
      if (changed) ImageFileName[size_t(index)] = c + QChar(0) + file;
      break;
    }
    default:
      break;
  }
}

// Reads the texts back from the data, so the entry shows what was really stored, for instance the
// old name where an empty one was refused.
void FindWindow::refreshHit(QTreeWidgetItem* entry, int kind, std::int32_t index) {
  switch (kind) {
    case 1:
      if (index >= 1 && index <= WaypointCount) {
        entry->setText(1, WaypointName[size_t(index)]);
        entry->setText(2, WaypointComment[size_t(index)]);
      }
      break;
    case 2:
      if (index >= 1 && index <= TrackCount) entry->setText(1, TrackName[size_t(index)]);
      break;
    case 3:
      if (index >= 1 && index <= routeRecordCount()) entry->setText(1, vb::Trim(RouteStops[size_t(index)].RouteName));
      break;
    case 4: {
      QString comment, file;
      if (imageComment(index, comment, file)) entry->setText(1, vb::Trim(comment));
      break;
    }
    default:
      break;
  }
}

void FindWindow::Replace_Data() {
  // With nothing listed the press only searches; the next press replaces in the first hit.
  if (ListView1->topLevelItemCount() == 0) {
    Search_Data(false);
    return;
  }
  QTreeWidgetItem* entry = ListView1->currentItem();
  // The current entry need not be the selected one; the selected entry is what the user sees
  // marked, so it takes precedence.
  if (!entry || !entry->isSelected()) {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    entry = selected.isEmpty() ? nullptr : selected.first();
  }
  if (!entry) return;
  const QString key = entry->data(0, Qt::UserRole).toString();
  if (key.isEmpty()) return;
  const QChar letter = key.back();
  const std::int32_t item = key.left(key.size() - 1).toInt();
  int kind = 0;
  if (letter == u'W') kind = 1;
  else if (letter == u'T') kind = 2;
  else if (letter == u'R') kind = 3;
  else if (letter == u'I') kind = 4;
  else {
    // Map hits end here, since their names belong to the library and not to the loaded data.
    Show_Message(112, QString());
    return;
  }
  Replace_In_Item(kind, item);
  refreshHit(entry, kind, item);
  const int row = ListView1->indexOfTopLevelItem(entry);
  // Moves on to the next hit, so repeated presses work down the list.
  if (row + 1 < ListView1->topLevelItemCount()) {
    QTreeWidgetItem* next = ListView1->topLevelItem(row + 1);
    ListView1->setCurrentItem(next);
    ListView1->scrollToItem(next);
    return;
  }
  // After the last row a clear position means the search is complete. Otherwise the next batch
  // replaces the list; Search_Data deletes the entries, so entry must not be used after it.
  if (FindResumeKind == 0 && FindResumeIndex == 0) Msg_Box(txt(610), MsgStyle::OkOnly, QString());
  else Search_Data(false);
}

void FindWindow::ListView1_ItemClick(QTreeWidgetItem* item) {
  // A click during drawing is dropped, as it would change the selection or view in mid-drawing.
  if (!item || DrawingInProgress) return;
  const QString key = item->data(0, Qt::UserRole).toString();
  if (key.isEmpty()) return;
  const QChar letter = key.back();
  const std::int32_t n = key.left(key.size() - 1).toInt();
  // Both selections are emptied for every kind, so a click on an image or a map also removes the
  // previous one.
  SelectedPointCount = 0;
  SelectedWaypointCount = 0;
  auto selectPoint = [](std::int32_t p) {
    // Entry 0 is unused, so holding one selected point takes a list of two.
    if (SelectedPoints.size() < 2) SelectedPoints.resize(2);
    SelectedPoints[1] = p;
    SelectedPointCount = 1;
    Extend_Selection_To_Tracks(false);
    Mostra_Marcados();
  };
  if (letter == u'W') {
    if (n < 1 || n > WaypointCount) return;
    if (SelectedWaypoints.size() < 2) SelectedWaypoints.resize(2);
    SelectedWaypoints[1] = n;
    SelectedWaypointCount = 1;
    Mostra_Marcados();
  } else if (letter == u'T') {
    std::int32_t p = 1;
    while (p <= PointCount && PointOwner[size_t(p)] != n) ++p;
    // A tracklog of one point has no segment to select.
    if (p < PointCount && PointOwner[size_t(p + 1)] == n) selectPoint(p + 1);
  } else if (letter == u'R') {
    // Turns the record number in the key back into a point number, with the same offset as the
    // search.
    const std::int32_t p = PointCount - FindRoutePointCount + n;
    if (p >= 1 && p <= PointCount) selectPoint(p);
  } else if (letter == u'I') {
    if (n < 1 || n > ImageCount || size_t(n) >= ImageNorth.size()) return;
    ViewLatMax = ImageNorth[size_t(n)];
    // An image is stored by its north and west edges with its size in degrees, so the south and
    // east edges are worked out.
    ViewLatMin = ImageNorth[size_t(n)] - ImageHeight[size_t(n)];
    ViewLonMin = ImageWest[size_t(n)];
    ViewLonMax = ImageWest[size_t(n)] + ImageWidth[size_t(n)];
    Add_View_Margin();
    render::Map_View().Redraw(render::RedrawKind::Full);
  } else if (letter == u'M') {
    QString name, map;
    std::int32_t e = 0, no = 0, w = 0, s = 0;
    const std::int32_t kind = search_.Get(std::int16_t(n), name, map, e, no, w, s);
    // The library could not give the result again, so the view is left alone.
    if (kind == 0) return;
    const double east = e / kUnitsPerDegree, north = no / kUnitsPerDegree, west = w / kUnitsPerDegree,
                 south = s / kUnitsPerDegree;
    ViewLatMax = float(north);
    ViewLatMin = float(south);
    // Kind 1 gets half a degree on each side, so a place with east and west both at 10 still gives
    // a view from 9.5 to 10.5. Other kinds show their own extent plus the usual margin.
    if (kind == 1) {
      ViewLonMax = float(east + 0.5);
      ViewLonMin = float(west - 0.5);
      ScaleFigure = 50;
      Redim_Scale(-1);
    } else {
      ViewLonMax = float(east);
      ViewLonMin = float(west);
      Add_View_Margin();
      render::Map_View().Redraw(render::RedrawKind::Full);
    }
  }
}

void Show_Find_Window() {
  // QPointer becomes null by itself when the window is deleted, so a later call does not meet a
  // dangling pointer.
  static QPointer<FindWindow> window;
  Show_Single_Window(window, Main_Window().Owner());
}
