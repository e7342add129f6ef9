// The table's block operations on a real offscreen window: clipboard text both ways,
// sorting, reversing and new rows.

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <QProcess>
#include <QStandardPaths>
#include <memory>

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "fixture.h"
#include "platform/app/dialogs.h"
#include "table/table_rows.h"
#include "table/table_window.h"
#include "support/wait_until.h"

namespace {

// Fills the waypoint arrays with values that tell their row and opens the table on them. The tests
// put their data in before Open, and the window goes when the test's unique_ptr does.
class BlockTest : public TableTest {
 protected:
  std::unique_ptr<TableWindow> Open() {
    auto w = std::make_unique<TableWindow>(nullptr);
    w->show();
    return w;
  }
  // Waypoints count from 1. The altitudes do not follow the row order: the first three get 40, 80
  // and 10, from 37, 74 and 111 modulo 11, times ten.
  void Waypoints(int n) {
    for (int i = 1; i <= n; ++i) {
      Add_Waypoint(i, i + 0.5, QStringLiteral("N%1").arg(i));
      WaypointAltitude[size_t(i)] = float((i * 37) % 11) * 10;
      WaypointComment[size_t(i)] = QStringLiteral("c%1").arg(i);
    }
  }
  static QString Clip() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(BlockTest, CopyGivesTabsAndLineEndsOfTheVisibleColumns) {
  Waypoints(3);
  auto w = Open();
  FlexGridModel& g = w->sheet.grid;
  auto cell = [&g](int r, int c) { return g.TextMatrix(r, c); };
  // The arguments are row, column, row, column: rows 2 to 3, columns 1 to 3. The expected text has
  // a line end between the rows and none after the last.
  g.Select(2, 1, 3, 3);
  w->Action("mnucopy")->trigger();
  EXPECT_EQ(Clip(), cell(2, 1) + "\t" + cell(2, 2) + "\t" + cell(2, 3) + "\r\n" + cell(3, 1) + "\t" + cell(3, 2) + "\t" + cell(3, 3));
  // Width 0 hides a column. Hidden inside the block, column 3 loses its text and its tab, so
  // column 4 follows column 2 directly.
  g.SetColWidth(3, 0);
  g.Select(2, 1, 3, 4);
  w->Copy_Cells();
  EXPECT_EQ(Clip(), cell(2, 1) + "\t" + cell(2, 2) + "\t" + cell(2, 4) + "\r\n" + cell(3, 1) + "\t" + cell(3, 2) + "\t" + cell(3, 4));
  g.SetColWidth(3, 900);
  // Hidden at the block's right edge, column 4 loses only its text. The tab after column 3 stays,
  // so each line ends in a tab.
  g.SetColWidth(4, 0);
  w->Copy_Cells();
  EXPECT_EQ(Clip(), cell(2, 1) + "\t" + cell(2, 2) + "\t" + cell(2, 3) + "\t\r\n" + cell(3, 1) + "\t" + cell(3, 2) + "\t" + cell(3, 3) + "\t");
  // Cut empties the cells and leaves the data.
  const QString name = cell(1, 1);
  g.Select(1, 1, 1, 1);
  w->Button("recortar")->trigger();
  EXPECT_EQ(Clip(), name);
  EXPECT_EQ(cell(1, 1), "");
  // The emptied cell and the stored name now differ: the cut changed the sheet only.
  EXPECT_EQ(WaypointName[1], "N1");
}

TEST(PasteLines, LineEndsAndFields) {
  struct Case {
    QString text;
    std::vector<QStringList> lines;
  };
  // A line end at the end of the text opens one more line with a single empty field, so the first
  // case has three lines. A carriage return and line feed together count as one end, and two tabs
  // in a row keep the empty field between them.
  const Case cases[] = {
      {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}, {""}}},
      {"a\nb", {{"a"}, {"b"}}},
      {"a\rb\r", {{"a"}, {"b"}, {""}}},
      {"\r\n\r\n", {{""}, {""}, {""}}},
      {"x\t\ty", {{"x", "", "y"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paste_Lines(c.text), c.lines) << c.text.toStdString();
}

TEST_F(BlockTest, PasteFillsThroughValidationAndAddsRows) {
  Waypoints(3);
  auto w = Open();
  FlexGridModel& g = w->sheet.grid;
  // Spreadsheet lines at the last row: three lines, two new rows.
  g.SetCurrent(3, 1);
  w->Paste_Text("a\tb\r\nc\td\r\n");
  EXPECT_EQ(WaypointCount, 5);
  // Five waypoints and the heading row.
  EXPECT_EQ(g.Rows(), 6);
  EXPECT_EQ(WaypointName[3], "a");
  EXPECT_EQ(WaypointLat[3], 3) << "a latitude that is no number is not stored";
  EXPECT_EQ(WaypointName[4], "c");
  // The third pasted line is one empty field, from the line end that closes the text. It adds the
  // row but does not blank the default name that the new row was given.
  EXPECT_EQ(WaypointName[5], "WP0002");
  // The selection afterwards spans the rows that were filled, 3 to 5.
  EXPECT_EQ(g.Row, 3);
  EXPECT_EQ(g.RowSel, 5);
  // Three fields from the Name cell reach Name, Latitude and Longitude.
  g.SetCurrent(1, 1);
  w->Paste_Text("Q\t7.5\t8.25");
  EXPECT_EQ(WaypointName[1], "Q");
  EXPECT_DOUBLE_EQ(WaypointLat[1], 7.5);
  EXPECT_DOUBLE_EQ(WaypointLon[1], 8.25);
  EXPECT_EQ(g.ColSel, 3);
  // A hidden column is stepped over.
  g.SetColWidth(2, 0);
  g.SetCurrent(2, 1);
  // With column 2 hidden, the second field goes to column 3: the longitude becomes 9.5 and the
  // latitude keeps its 2.
  w->Paste_Text("R\t9.5");
  EXPECT_EQ(WaypointName[2], "R");
  EXPECT_DOUBLE_EQ(WaypointLat[2], 2);
  EXPECT_DOUBLE_EQ(WaypointLon[2], 9.5);
  // Nothing past the editable columns: the comment line ends at Angle.
  g.SetColWidth(2, 900);
  g.SetCurrent(1, 9);
  w->Paste_Text("45\tfar\tfarther");
  // The angle is stored tenfold: 45 in the cell is 450 in the array.
  EXPECT_EQ(WaypointTextAngle[1], 450);
  EXPECT_EQ(g.ColSel, 9);
  EXPECT_TRUE(TableCellOldText.isEmpty());
}

TEST_F(BlockTest, PasteAtLengthMovesPointsAndSpeedKeepsItsText) {
  // Three points on the equator, 0.01 degrees of longitude apart.
  Add_Points(1, {{0, 0, 0, 100}, {0, 0.01, 0, 160}, {0, 0.02, 0, 220}}, "T");
  auto w = Open();
  w->Check1[1]->click();
  w->Check1[4]->click();
  // The column numbers below hold for this view only, so the test stops here if the two clicks led
  // to another one.
  ASSERT_EQ(TableView, 1);
  FlexGridModel& g = w->sheet.grid;
  const double before[] = {PointLon[1], PointLon[2], PointLon[3]};
  g.SetCurrent(2, 5);
  // The three fields fall on columns 5, 6 and 7, the last of which is Speed.
  w->Paste_Text("3\t0\t999");
  EXPECT_FALSE(g.TextMatrix(2, 7).startsWith("999")) << "Speed is worked out, not typed";
  bool moved = false;
  // Every latitude began at 0, so any other value counts as a move. It is enough that one point
  // moved; which one, and how far, is left open.
  for (int i = 1; i <= 3; ++i) moved = moved || PointLon[size_t(i)] != before[i - 1] || PointLat[size_t(i)] != 0;
  EXPECT_TRUE(moved);
}

TEST_F(BlockTest, PastePastTheRowCapIsRefusedWhole) {
  Waypoints(3);
  auto w = Open();
  ScriptedDialogs d;
  ScopedDialogs scope(d);
  QString text;
  // 40000 lines are more than the 30000 that the message names as the upper end.
  for (int i = 0; i < 40000; ++i) text += QStringLiteral("x\r\n");
  w->sheet.grid.SetCurrent(1, 1);
  w->Paste_Text(text);
  // An assertion, since the next line reads the first message and there must be one.
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_TRUE(d.shown()[0].message.text.contains("1-30000")) << d.shown()[0].message.text.toStdString();
  EXPECT_EQ(WaypointCount, 3);
  // Still N1 and not x: the refusal comes before the first cell is filled, not when the rows run
  // out.
  EXPECT_EQ(WaypointName[1], "N1");
  EXPECT_EQ(w->sheet.grid.Rows(), 4);
}

TEST_F(BlockTest, SortOrdersNumbersAsNumbersAndSortsBack) {
  Waypoints(6);
  // The values tell number order from text order: as text, 100 and 1000 would come before 25 and
  // 9. Waypoints 3 and 6 share 25, to show what happens to equals.
  WaypointAltitude[1] = 100;
  WaypointAltitude[2] = 9;
  WaypointAltitude[3] = 25;
  WaypointAltitude[4] = -3;
  WaypointAltitude[5] = 1000;
  WaypointAltitude[6] = 25;
  auto w = Open();
  FlexGridModel& g = w->sheet.grid;
  // The sort goes by the current cell's column, here the altitude.
  g.SetCurrent(1, 4);
  w->Action("mnusort")->trigger();
  EXPECT_TRUE(w->Button("ordena")->isChecked());
  EXPECT_TRUE(w->Action("mnusort")->isChecked());
  QStringList order;
  for (int r = 1; r < g.Rows(); ++r) order << g.TextMatrix(r, 0);
  // By altitude this is -3, 9, 25, 25, 100, 1000. The two equal ones keep their earlier order, 3
  // before 6.
  EXPECT_EQ(order, QStringList({"4", "2", "3", "6", "1", "5"}));
  // An edit while sorted reaches the waypoint named in column 0.
  g.SetCurrent(1, 1);
  // The cell's text before the edit is noted by hand, as the test writes the new text straight
  // into the grid and then has it accepted.
  TableCellOldText = g.Text();
  g.SetText("Low");
  w->Accept_Editor();
  // Row 1 shows waypoint 4 while sorted, so the edit must land in element 4 and not in element 1.
  EXPECT_EQ(WaypointName[4], "Low");
  // The same command a second time ends the sorting and brings back the order of the numbers.
  w->Button("ordena")->trigger();
  EXPECT_FALSE(w->Button("ordena")->isChecked());
  EXPECT_FALSE(w->Action("mnusort")->isChecked());
  order.clear();
  for (int r = 1; r < g.Rows(); ++r) order << g.TextMatrix(r, 0);
  EXPECT_EQ(order, QStringList({"1", "2", "3", "4", "5", "6"}));
  EXPECT_EQ(g.TextMatrix(4, 1), "Low");
}

TEST_F(BlockTest, ReversingARouteTurnsItsRecords) {
  // A route's points are owned by RouteOwnerBase plus the route's number, here route 1.
  Add_Points(RouteOwnerBase + 1, {{1, 1}, {2, 2}, {3, 3}}, "R");
  for (int k = 1; k <= 3; ++k) {
    RouteStops[size_t(k)].Name = QStringLiteral("WP000%1").arg(k);
    RouteStops[size_t(k)].Comment = QStringLiteral("c%1").arg(k);
    RouteStops[size_t(k)].Symbol = std::int16_t(10 + k);
  }
  auto w = Open();
  ASSERT_EQ(TableView, 2);
  w->Action("mnuinvert")->trigger();
  for (int k = 1; k <= 3; ++k) {
    // The stop that stood here before: with three stops, place 1 now holds what was 3, and place 2
    // keeps its own.
    const int was = 4 - k;
    EXPECT_EQ(RouteStops[size_t(k)].Name, QStringLiteral("WP000%1").arg(was));
    EXPECT_EQ(RouteStops[size_t(k)].Comment, QStringLiteral("c%1").arg(was));
    EXPECT_EQ(RouteStops[size_t(k)].Symbol, 10 + was);
    // The points must turn along with their records, or a stop's name would stand at another
    // stop's position.
    EXPECT_EQ(PointLat[size_t(k)], was);
    EXPECT_EQ(w->sheet.grid.TextMatrix(k, 1), QStringLiteral("WP000%1").arg(was));
  }
  EXPECT_FALSE(w->Action("mnusort")->isChecked());
}

TEST_F(BlockTest, InsertedWaypointsTakeTheirDefaults) {
  Waypoints(10);
  DefaultWaypointIcon = 21;
  DefaultWaypointDisplay = 2;
  auto w = Open();
  FlexGridModel& g = w->sheet.grid;
  g.SetCurrent(5, 2);
  // Three rows go in below the current row 5, so the new waypoints are 6 to 8 and the old 6 to 10
  // move to 9 to 13.
  w->Insert_Rows(3, false, true);
  ASSERT_EQ(WaypointCount, 13);
  for (int k = 1; k <= 3; ++k) {
    const size_t i = size_t(5 + k);
    EXPECT_EQ(WaypointName[i], QStringLiteral("WP000%1").arg(k));
    // Names and comments count differently: the names start at WP0001, as no waypoint has such a
    // name yet, while the comments go on from the ten waypoints there were, 11 to 13.
    EXPECT_EQ(WaypointComment[i], QStringLiteral("Waypoint %1").arg(10 + k));
    // Outside the range of latitudes, whereas 0 would be a place on the equator.
    EXPECT_EQ(WaypointLat[i], -9999);
    EXPECT_EQ(WaypointIcon[i], 21);
    EXPECT_EQ(WaypointStyleIndex[i], 2);
    EXPECT_GT(WaypointTime[i], 0);
  }
  // The moved waypoints keep their names: element 9 holds N6 and element 13 holds N10.
  for (int i = 9; i <= 13; ++i) EXPECT_EQ(WaypointName[size_t(i)], QStringLiteral("N%1").arg(i - 3));
  EXPECT_EQ(g.Row, 6);
  // Only the first of the three new rows is selected, across all columns from 1 on.
  EXPECT_EQ(g.RowSel, 6);
  EXPECT_EQ(g.Col, 1);
  EXPECT_EQ(g.ColSel, g.Cols() - 1);
  EXPECT_EQ(g.Rows(), 14);
}

TEST_F(BlockTest, InsertedTracklogsAndRoutesHaveTwoPoints) {
  Add_Points(1, {{0, 0}, {0, 1}, {0, 2}}, "T");
  Add_Points(RouteOwnerBase + 1, {{1, 1}, {1, 2}}, "R");
  auto w = Open();
  w->Check1[1]->click();
  ASSERT_EQ(TableView, 3);
  w->Insert_Rows(1, false, true);
  EXPECT_EQ(TrackCount, 2);
  // Three track points and two route points, and two more for the new tracklog.
  EXPECT_EQ(PointCount, 7);
  EXPECT_EQ(PointOwner[4], 2);
  EXPECT_EQ(PointOwner[5], 2);
  EXPECT_EQ(PointLat[4], -9999);
  // The new points 4 and 5 go in before the route's points, which move from 4 and 5 to 6 and 7.
  EXPECT_EQ(PointOwner[6], RouteOwnerBase + 1);
  // RouteStops counts from the first route point, not from the first point: element 1 belongs to
  // point 6 now, so its index must not move with the points.
  EXPECT_EQ(RouteStops[1].RouteName, "R") << "route records stay with their points";
  EXPECT_EQ(w->sheet.grid.Rows(), 3);
  EXPECT_EQ(w->sheet.grid.Row, 2);
  // The routes general view: a route of two points named after the route points so far.
  w->Check1[2]->click();
  ASSERT_EQ(TableView, 4);
  w->Insert_Rows(1, false, true);
  EXPECT_EQ(PointCount, 9);
  EXPECT_EQ(PointOwner[9], RouteOwnerBase + 2);
  // The first route has stops 1 and 2, so the new route's two stops take 3 and 4, in their index
  // and in their names.
  EXPECT_EQ(RouteStops[3].Name, "WP0003");
  EXPECT_EQ(RouteStops[4].Name, "WP0004");
  EXPECT_EQ(RouteStops[3].RouteName, "Route 2");
  EXPECT_EQ(RouteStops[3].Symbol, 48);
  EXPECT_EQ(RouteStops[3].Display, 3);
}

TEST_F(BlockTest, OneTrackPointRowWithoutTracklogsMakesTwo) {
  Add_Points(RouteOwnerBase + 1, {{1, 1}, {1, 2}}, "R");
  auto w = Open();
  w->Check1[1]->click();
  w->Check1[4]->click();
  ASSERT_EQ(TableView, 1);
  // One row is asked for, but with no tracklog to take it a new one is made with two points. They
  // go before the route's two, which become points 3 and 4.
  w->Insert_Rows(1, false, true);
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(PointCount, 4);
  EXPECT_EQ(PointOwner[1], 1);
  EXPECT_EQ(PointOwner[2], 1);
  EXPECT_EQ(PointOwner[3], RouteOwnerBase + 1);
  EXPECT_EQ(RouteStops[1].RouteName, "R");
}

// A block dragged over the cells with the mouse copies whole, by each of the three commands;
// so does one made by Shift and a click, dragged from the bottom right or from the top right.
TEST_F(BlockTest, MouseSelectedBlocksCopyWhole) {
  Waypoints(5);
  auto w = Open();
  QTableView* view = w->MSFlexGrid1;
  const FlexGridModel& g = w->sheet.grid;
  // The grid counts its heading as row 0 while the view's model begins with the first data row, so
  // grid row 2 is model row 1. Columns have the same number in both.
  auto at = [view](int row, int col) { return view->visualRect(view->model()->index(row - 1, col)).center(); };
  // The expected text is put together from the cells themselves, so it does not depend on the
  // copying under test.
  auto block = [&g](int r0, int c0, int r1, int c1) {
    QStringList lines;
    for (int r = r0; r <= r1; ++r) {
      QStringList cells;
      for (int c = c0; c <= c1; ++c) cells << g.TextMatrix(r, c);
      lines << cells.join('\t');
    }
    return lines.join("\r\n");
  };
  auto drag = [&](int r0, int c0, int r1, int c1) {
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at(r0, c0));
    // Through the cells between, as a hand moves.
    QTest::mouseMove(view->viewport(), at((r0 + r1) / 2, (c0 + c1) / 2));
    QTest::mouseMove(view->viewport(), at(r1, c1));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at(r1, c1));
  };
  struct Case {
    const char* how;
    std::function<void()> select;
    // The block's top left and bottom right cells, whichever way the mouse went.
    int r0, c0, r1, c1;
  };
  const Case cases[] = {
      {"drag down right", [&] { drag(2, 1, 4, 3); }, 2, 1, 4, 3},
      {"drag up left", [&] { drag(4, 3, 2, 1); }, 2, 1, 4, 3},
      {"drag down left", [&] { drag(1, 4, 3, 2); }, 1, 2, 3, 4},
      {"click, shift click",
       [&] {
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(3, 2));
         QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(5, 4));
       },
       3, 2, 5, 4},
  };
  const std::vector<std::pair<const char*, std::function<void()>>> commands = {
      {"Ctrl+C", [&] { QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier); }},
      {"Edit menu", [&] { w->Action("mnucopy")->trigger(); }},
      {"toolbar", [&] { w->Button("copiar")->trigger(); }},
  };
  for (const Case& c : cases) {
    for (const auto& [name, copy] : commands) {
      SCOPED_TRACE(std::string(c.how) + ", " + name);
      // Emptied before each round, so that a command that copies nothing cannot pass on the text
      // of the round before.
      QGuiApplication::clipboard()->clear();
      // A plain click takes away the block left by the last round, so each selection starts from a
      // single cell.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(1, 1));
      c.select();
      copy();
      const QString text = Clip();
      EXPECT_EQ(text, block(c.r0, c.c0, c.r1, c.c1));
      // The size is checked apart from the contents: rows 2 to 4 and columns 1 to 3 give 2 line
      // ends and 3 times 2, that is 6, tabs.
      EXPECT_EQ(text.count("\r\n"), c.r1 - c.r0);
      EXPECT_EQ(text.count('\t'), (c.r1 - c.r0 + 1) * (c.c1 - c.c0));
    }
  }
  // The cell where the drag began stays the current one: the editor box shows it.
  drag(2, 1, 4, 3);
  EXPECT_EQ(g.Row, 2);
  EXPECT_EQ(g.Col, 1);
  EXPECT_EQ(w->Text1->text(), g.TextMatrix(2, 1));
}

TEST_F(BlockTest, SelectAllTakesEveryDataCell) {
  Waypoints(4);
  auto w = Open();
  // Set to something first, or the last check would hold even if selecting all did not clear it.
  TableCellOldText = "x";
  w->Action("mnu_selectall")->trigger();
  const FlexGridModel& g = w->sheet.grid;
  // The block starts at 1, 1: the heading row and the number column are not part of it.
  EXPECT_EQ(g.Row, 1);
  EXPECT_EQ(g.Col, 1);
  EXPECT_EQ(g.RowSel, 4);
  EXPECT_EQ(g.ColSel, g.Cols() - 1);
  EXPECT_TRUE(TableCellOldText.isEmpty());
}

// Under an X server: a spreadsheet's text put by xclip pastes, and xclip reads our copy.
TEST_F(BlockTest, DesktopClipboardThroughXclip) {
  // The test runs in two roles. Without the variable it starts this same program under a virtual X
  // server, with the variable set, and judges its output; with it, it is that child and goes on to
  // the clipboard itself. The variable also keeps the child from starting another.
  if (qEnvironmentVariable("QLR_X11_CLIPBOARD") != "1") {
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run"), xclip = QStandardPaths::findExecutable("xclip");
    if (xvfb.isEmpty() || xclip.isEmpty()) GTEST_SKIP() << "xvfb-run and xclip are needed";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("QLR_X11_CLIPBOARD", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfb, {"-a", QCoreApplication::applicationFilePath(), "--gtest_filter=BlockTest.DesktopClipboardThroughXclip"});
    ASSERT_TRUE(child.waitForFinished(-1));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    // An exit code of 0 is not enough: a run whose filter matched nothing, or whose test was
    // skipped, ends with 0 too.
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    return;
  }
  Waypoints(2);
  auto w = Open();
  // Our copy first: X refuses an owner whose time is older than the one before.
  w->sheet.grid.Select(1, 1, 2, 1);
  w->Copy_Cells();
  QProcess reader;
  reader.start("xclip", {"-o", "-selection", "clipboard"});
  // xclip gets the text by asking this process, which can answer only while it runs its events.
  // One long waitForFinished would leave both waiting for each other, so short waits of 20 ms take
  // turns with the event loop.
  Wait_Until([&] { return reader.waitForFinished(20) || reader.state() == QProcess::NotRunning; });
  EXPECT_EQ(reader.readAllStandardOutput(), "N1\r\nN2");
  QProcess owner;
  owner.start("xclip", {"-selection", "clipboard", "-i"});
  owner.write("Alpha\nBravo\n");
  // xclip reads its input to the end before it offers the text, so the channel has to be closed.
  owner.closeWriteChannel();
  // Losing the ownership is the sign that xclip has taken the clipboard; a paste before that would
  // read our own copy back.
  Wait_Until([] { return !QGuiApplication::clipboard()->ownsClipboard(); });
  ASSERT_FALSE(QGuiApplication::clipboard()->ownsClipboard());
  w->sheet.grid.SetCurrent(1, 1);
  w->Paste_Cells();
  EXPECT_EQ(WaypointName[1], "Alpha");
  EXPECT_EQ(WaypointName[2], "Bravo");
  EXPECT_EQ(WaypointCount, 3) << "the last empty line takes a new row";
  // xclip serves its text until the selection is taken from it, so clearing the clipboard lets it
  // end.
  QGuiApplication::clipboard()->clear();
  owner.waitForFinished(5000);
}

}  // namespace
