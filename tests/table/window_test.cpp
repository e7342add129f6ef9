// The table window offscreen: the first view, the view boxes, the column boxes, the
// editor box and closing.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTextDocument>
#include <QToolBar>
#include <set>

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "fixture.h"
#include "mainwindow/toolbars.h"
#include "platform/app/plain_text.h"
#include "table/columns.h"
#include "table/install.h"
#include "table/table_window.h"
#include "support/wait_until.h"

namespace {

class WindowTest : public TableTest {
 protected:
  // Two tracklogs, two routes ("Zeta" before "Alpha" in point order) and waypoints as asked.
  void Data(bool waypoints, bool tracks, bool routes) {
    if (tracks) {
      Add_Points(1, {{0, 0, 0, 100}, {0, 0.01, 0, 160}, {0, 0.02, 0, 220}}, "First");
      Add_Points(2, {{1, 0}, {1, 0.01}}, "Second");
    }
    if (routes) {
      Add_Points(RouteOwnerBase + 1, {{2, 0}, {2, 0.01}}, "Zeta");
      Add_Points(RouteOwnerBase + 2, {{3, 0}, {3, 0.01}, {3, 0.02}}, "Alpha");
    }
    if (waypoints) {
      Add_Waypoint(5, 5, "A");
      Add_Waypoint(6, 6, "B");
    }
  }
  std::unique_ptr<TableWindow> Open() {
    auto w = std::make_unique<TableWindow>(nullptr);
    w->show();
    return w;
  }
  static bool Enabled(TableWindow& w, const char* key) { return w.Button(QString::fromLatin1(key))->isEnabled(); }
};

// In every view the column boxes show their headers whole ("Tracklog Name", "Length(km)"),
// each box as wide as it asks for.
TEST_F(WindowTest, ColumnBoxesShowTheirHeadersWhole) {
  Data(true, true, true);
  auto w = Open();
  std::set<QString> seen;
  for (int view : {0, 1, 4, 2, 6}) {
    w->Check1[view]->click();
    QApplication::processEvents();
    for (QCheckBox* box : w->Check2) {
      if (!box->isVisible() || box->toolTip().isEmpty()) continue;
      SCOPED_TRACE(box->toolTip().toStdString());
      seen.insert(box->toolTip());
      EXPECT_EQ(box->text(), box->toolTip());
      EXPECT_GE(box->width(), box->sizeHint().width());
    }
  }
  EXPECT_TRUE(seen.count(Length_Header())) << "a length column was among them";
}

TEST_F(WindowTest, FirstViewFollowsTheData) {
  struct Case {
    bool waypoints, tracks, routes;
    std::uint8_t view;
    bool toolbar;
    std::int32_t rows;  // data rows
  };
  const Case cases[] = {
      {true, true, true, 0, true, 2},
      {false, true, true, 3, true, 2},
      {false, false, true, 2, true, 3},  // the alphabetically first route
      {false, false, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.view));
    SetUp();
    Data(c.waypoints, c.tracks, c.routes);
    SelectedWaypointCount = 2;
    auto w = Open();
    EXPECT_EQ(TableView, c.view);
    EXPECT_EQ(w->Toolbar1->isEnabled(), c.toolbar);
    EXPECT_EQ(w->sheet.grid.Rows() - 1, c.toolbar ? c.rows : 1);
    EXPECT_EQ(w->model->rowCount(), w->sheet.grid.Rows() - 1);
    EXPECT_EQ(DataModified, 0) << "opening is no change";
    EXPECT_EQ(SelectedWaypointCount, 0);
    if (c.view == 2) {
      EXPECT_EQ(w->List2->item(0)->text(), "Alpha");
      EXPECT_EQ(TableFirstPoint, 3);
      EXPECT_FALSE(w->List2->isHidden());
    }
    if (c.toolbar) { EXPECT_EQ(w->Text1->text(), w->sheet.grid.Text()); }
  }
}

// Every header and cell shows whole in its column, whatever the coordinate format: the
// designed widths are the least a column takes, not a cut.
TEST_F(WindowTest, ColumnsShowTheirTextsWhole) {
  for (const char* format : {"dd.ddddd", "dd mm'", "dd mm'ss''", "UTM"}) {
    SCOPED_TRACE(format);
    SetUp();
    CoordinateFormat = QString::fromLatin1(format);
    const std::int32_t late = 1'100'000'000;  // a December evening, two digits everywhere
    Add_Points(1, {{-33.9876543, -151.9649123, 1234.5f, late}, {-33.9881234, -151.9655321, 1240.25f, late + 59}},
               "Walk");
    Add_Waypoint(-36.0892481, -86.9649123, "CORNER");
    WaypointTime[1] = late;
    auto w = Open();
    QApplication::processEvents();
    QTableView* v = w->MSFlexGrid1;
    const int cellMargin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    const int headerMargin = 2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, v->horizontalHeader());
    for (const std::vector<int>& clicks : {std::vector<int>{}, {1}, {1, 4}}) {
      for (int box : clicks) w->Check1[box]->click();
      QApplication::processEvents();
      SCOPED_TRACE(int(TableView));
      const FlexGridModel& g = w->sheet.grid;
      for (std::int32_t c = 0; c < g.Cols(); ++c) {
        if (v->isColumnHidden(c)) continue;
        const int room = v->columnWidth(c);
        const QString header = g.TextMatrix(0, c);
        EXPECT_LE(v->horizontalHeader()->fontMetrics().horizontalAdvance(header) + headerMargin, room) << header.toStdString();
        for (std::int32_t r = 1; r < g.Rows(); ++r) {
          const QString text = g.TextMatrix(r, c);
          EXPECT_LE(v->fontMetrics().horizontalAdvance(text) + cellMargin, room) << (header + ": " + text).toStdString();
        }
      }
    }
  }
}

TEST_F(WindowTest, StoredSizeIsRaisedToTheSmallest) {
  TableHeight = 5100;
  TableWidth = 3000;
  auto w = Open();
  QApplication::processEvents();
  EXPECT_EQ(TableHeight, 5760);
  EXPECT_EQ(TableWidth, 6870);
  Data(false, false, false);
  TableAddressDistance = 0;
  ImperialUnits = 1;
  auto v = Open();
  EXPECT_EQ(TableAddressDistance, 100);
  EXPECT_EQ(v->Combo1->currentText(), "100yd");
  EXPECT_EQ(v->Combo1->itemText(13), "8000yd");
  v->Combo1->setEditText("250yd");
  EXPECT_EQ(TableAddressDistance, 250);
}

TEST_F(WindowTest, ClickSequencesOfTheViewBoxes) {
  struct Case {
    std::vector<int> clicks;
    std::uint8_t view;
    bool list1, list2, reverse, styles, address;
  };
  const Case cases[] = {
      {{}, 0, false, false, false, false, true},
      {{1}, 3, false, false, true, true, false},
      {{1, 4}, 1, true, false, true, false, true},
      {{1, 4, 1}, 1, true, false, true, false, true},  // back to the sub-view used last
      {{1, 4, 0, 1}, 3, false, false, true, true, false},  // the other views forget it
      {{1, 4, 3}, 3, false, false, true, true, false},
      {{2}, 4, false, false, true, false, false},
      {{6}, 2, false, true, true, false, true},
      {{6, 2}, 2, false, true, true, false, true},
      {{6, 1, 2}, 4, false, false, true, false, false},
      {{6, 5}, 4, false, false, true, false, false},
      {{4, 0}, 0, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicks));
    SetUp();
    Data(true, true, true);
    auto w = Open();
    for (int box : c.clicks) w->Check1[box]->click();
    EXPECT_EQ(TableView, c.view);
    EXPECT_EQ(!w->List1->isHidden(), c.list1);
    EXPECT_EQ(!w->List2->isHidden(), c.list2);
    EXPECT_EQ(Enabled(*w, "reverte"), c.reverse);
    EXPECT_EQ(w->Action("mnuinvert")->isEnabled(), c.reverse);
    EXPECT_EQ(Enabled(*w, "trkcores"), c.styles);
    EXPECT_EQ(Enabled(*w, "address"), c.address);
    EXPECT_EQ(w->Combo1->isEnabled(), c.address);
    EXPECT_FALSE(w->switching);
  }
}

TEST_F(WindowTest, GeneralAndDetailedKeepTheTracklog) {
  Data(false, true, false);
  auto w = Open();
  ASSERT_EQ(TableView, 3);
  w->sheet.grid.SetCurrent(2, 1);
  w->Check1[4]->click();
  EXPECT_EQ(TableView, 1);
  EXPECT_EQ(TableFirstPoint, 4);
  EXPECT_EQ(w->List1->currentItem()->text(), "Second");
  w->Check1[3]->click();
  const FlexGridModel& g = w->sheet.grid;
  EXPECT_EQ(g.Row, 2);
  EXPECT_EQ(g.RowSel, 2);
  EXPECT_EQ(g.Col, 1);
  EXPECT_EQ(g.ColSel, 9);
  // The same view again rebuilds nothing.
  w->sheet.grid.SetTextMatrix(1, 1, "marker");
  w->Action("mnut_general")->trigger();
  EXPECT_EQ(w->sheet.grid.TextMatrix(1, 1), "marker");
  // A chooser click shows that tracklog's points.
  w->Check1[4]->click();
  w->List1->setCurrentRow(0);
  w->Chooser_Click(w->List1);
  EXPECT_EQ(TableFirstPoint, 1);
  EXPECT_EQ(w->sheet.grid.Rows(), 4);
}

TEST_F(WindowTest, ColumnBoxesAndMasks) {
  Data(true, true, false);
  TableColumnMasks[3] = 0xFFFF & ~(1 << 2);
  {
    auto w = Open();
    ASSERT_EQ(TableView, 0);
    EXPECT_TRUE(w->Check2[12]->isVisibleTo(w.get()));
    EXPECT_FALSE(w->Check2[13]->isVisibleTo(w.get()));
    EXPECT_EQ(w->Check2[3]->toolTip(), "Longitude");
    // Each box says which column it shows.
    EXPECT_EQ(w->Check2[0]->text(), "#");
    for (int c = 1; c <= 12; ++c) {
      const QString label = w->Check2[c]->text(), header = w->sheet.grid.TextMatrix(0, c);
      EXPECT_FALSE(label.isEmpty()) << c;
      EXPECT_TRUE(header.startsWith(label.chopped(label.endsWith(QChar(0x2026)) ? 1 : 0))) << c;
    }
    EXPECT_EQ(w->Check2[1]->text(), "Name");
    EXPECT_LT(w->Check2[6]->geometry().left(), w->Check2[7]->geometry().left()) << "two columns of boxes";
    w->Check2[3]->click();
    EXPECT_TRUE(w->MSFlexGrid1->isColumnHidden(3));
    EXPECT_EQ(TableColumnMasks[0] & (1 << 3), 0);
    w->Check2[0]->click();
    EXPECT_TRUE(w->MSFlexGrid1->isColumnHidden(0));
    w->Check2[0]->click();
    EXPECT_FALSE(w->MSFlexGrid1->isColumnHidden(0));
    EXPECT_EQ(w->sheet.grid.ColWidth(0), 500);
    // The selected columns hide together.
    w->sheet.grid.Select(1, 5, 1, 4);
    w->Action("mnu_hidecols")->trigger();
    EXPECT_TRUE(w->MSFlexGrid1->isColumnHidden(4));
    EXPECT_TRUE(w->MSFlexGrid1->isColumnHidden(5));
    EXPECT_FALSE(w->Check2[4]->isChecked());
  }
  auto w = Open();
  EXPECT_TRUE(w->MSFlexGrid1->isColumnHidden(3));  // still hidden after reopening
  EXPECT_FALSE(w->Check2[3]->isChecked());
  w->Check1[1]->click();
  EXPECT_FALSE(w->MSFlexGrid1->isColumnHidden(3));  // the same column of another view
  EXPECT_TRUE(w->MSFlexGrid1->isColumnHidden(2));
  w->Check1[0]->click();
  w->Action("mnu_showcols")->trigger();
  EXPECT_EQ(TableColumnMasks[0], -1);
  for (int c = 0; c <= 12; ++c) EXPECT_FALSE(w->MSFlexGrid1->isColumnHidden(c)) << c;
  EXPECT_EQ(TableColumnMasks[3], 0xFFFF & ~(1 << 2));  // the current view only
}

TEST_F(WindowTest, TypingOnTheGridEditsThroughTheEditorBox) {
  Data(true, false, false);
  auto w = Open();
  w->activateWindow();
  w->sheet.grid.SetCurrent(1, 7);
  w->MSFlexGrid1->setFocus();
  EXPECT_EQ(w->Text1->text(), "48");
  QTest::keyClicks(w->MSFlexGrid1, "1");
  EXPECT_EQ(w->Text1->text(), "1");
  QTest::keyClicks(w->Text1, "2x");
  EXPECT_EQ(w->sheet.grid.TextMatrix(1, 7), "12x");  // the cell follows every key
  EXPECT_EQ(WaypointIcon[1], 48);                    // the data waits for the commit
  QTest::keyClick(w->Text1, Qt::Key_Return);
  EXPECT_EQ(WaypointIcon[1], 12);
  EXPECT_EQ(w->sheet.grid.Row, 2);
  EXPECT_EQ(w->Text1->text(), "48");
  // Leaving the editor commits too.
  QTest::keyClicks(w->MSFlexGrid1, "7");
  w->Editor_LostFocus();
  EXPECT_EQ(WaypointIcon[2], 7);
  // The cancel button puts the old text back.
  w->sheet.grid.SetCurrent(1, 1);
  QTest::keyClicks(w->MSFlexGrid1, "Z");
  w->Button("apaga")->trigger();
  EXPECT_EQ(w->sheet.grid.TextMatrix(1, 1), "A");
  EXPECT_EQ(WaypointName[1], "A");
}

TEST_F(WindowTest, ClosingRemovesInvalidItemsAndOnePointTracklogs) {
  Data(true, true, false);
  Add_Waypoint(-9999, -9999, "never placed");
  PointCount = 4;  // the second tracklog keeps one point
  PointOwner[5] = 0;
  QTimer::singleShot(0, [] {
    TableWindow* w = Open_Table_Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(WaypointCount, 3);
    w->Action("mnu_close")->trigger();
  });
  TrackListChanged = WaypointListChanged = 0;
  Show_Table_Window(QApplication::activeWindow());
  EXPECT_EQ(TrackListChanged, -1);
  EXPECT_EQ(WaypointListChanged, -1);
  EXPECT_EQ(WaypointCount, 2);
  EXPECT_EQ(PointCount, 3);
  EXPECT_EQ(Open_Table_Window(), nullptr);
}

// A sheet never sized opens over most of the screen; a stored size is kept.
TEST_F(WindowTest, OpensAtAUsefulSize) {
  Data(true, false, false);
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  TableWidth = 9400, TableHeight = 5100;
  {
    auto w = Open();
    QApplication::processEvents();
    EXPECT_GE(w->width(), room.width() * 4 / 5 - 1);
    EXPECT_GE(w->height(), room.height() * 3 / 4 - 1);
    EXPECT_TRUE(room.contains(w->geometry()));
  }
  TableWidth = 500 * 15, TableHeight = 420 * 15;
  auto w = Open();
  QApplication::processEvents();
  EXPECT_EQ(w->size(), QSize(500, 420));
}

// A double click on a cell edits it; it neither restores a maximised sheet nor moves it nor
// shows the rows on the map.
TEST_F(WindowTest, DoubleClickEditsTheCell) {
  Data(true, false, false);
  TableMaximized = -1;
  auto w = Open();
  w->activateWindow();
  // As long as a loaded machine takes; Qt's own wait then finds it active.
  Wait_Until([&w] { return w->windowHandle() && w->windowHandle()->isActive(); });
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  ASSERT_TRUE(w->isMaximized());
  const QRect before = w->geometry();
  QTableView* view = w->MSFlexGrid1;
  const QPoint cell = view->visualRect(view->model()->index(1, 1)).center();
  // The events of a double click as the window system gives them.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
  QTest::mousePress(view->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(w->isMaximized());
  EXPECT_EQ(w->geometry(), before);
  EXPECT_EQ(w->sheet.grid.Row, 2);
  EXPECT_EQ(w->Text1->text(), "B");
  EXPECT_TRUE(w->Text1->hasFocus());
  EXPECT_EQ(w->Text1->selectedText(), "B");
  TableMaximized = 0;
}

TEST_F(WindowTest, Screenshot) {
  const QString file = qEnvironmentVariable("QLR_SCREENSHOT");
  if (file.isEmpty()) GTEST_SKIP() << "QLR_SCREENSHOT not set";
  Data(true, true, true);
  for (int i = 0; i < 12; ++i) Add_Waypoint(-22.9 + i * 0.01, -43.2 - i * 0.02, QStringLiteral("Waypoint %1").arg(i + 3));
  TableWidth = 1100 * 15;
  TableHeight = 520 * 15;
  auto w = Open();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_TRUE(w->grab().save(file));
  // The points of a tracklog, whose column boxes carry the longest names.
  w->Check1[1]->click();
  w->Check1[4]->click();
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  EXPECT_TRUE(w->grab().save(QString(file).replace(QStringLiteral(".png"), QStringLiteral("-points.png"))));
}

}  // namespace

namespace {

// What the tip of a cell shows, as the tip draws it.
QString tipShown(const QString& tip) {
  if (!Qt::mightBeRichText(tip)) return tip;
  QTextDocument d;
  d.setHtml(tip);
  return d.toPlainText();
}

// A cell's tip shows the file's words as they stand, whatever they look like.
TEST_F(WindowTest, CellTipsShowTheDataAsItStands) {
  const QString name = QStringLiteral("<b>x</b><img src=\"y.png\" width=\"400\" height=\"300\">");
  Add_Waypoint(5, 5, name);
  auto w = Open();
  QStringList tips;
  for (int r = 0; r < w->model->rowCount(); ++r)
    for (int c = 0; c < w->model->columnCount(); ++c) {
      const QModelIndex i = w->model->index(r, c);
      if (w->model->data(i, Qt::DisplayRole).toString() == name) tips << w->model->data(i, Qt::ToolTipRole).toString();
    }
  ASSERT_FALSE(tips.isEmpty());
  for (const QString& tip : tips) EXPECT_EQ(tipShown(tip), name);
  // Texts Qt shows as they are go unchanged; line breaks and runs of blanks stay.
  for (const QString& t : {QStringLiteral("plain  name"), QStringLiteral("a < b"), QStringLiteral("two\nlines  <i>x</i>")}) {
    SCOPED_TRACE(t.toStdString());
    EXPECT_EQ(tipShown(Plain_Tool_Tip(t)), t);
  }
  EXPECT_EQ(Plain_Tool_Tip(QStringLiteral("plain  name")), QStringLiteral("plain  name"));
}

}  // namespace
