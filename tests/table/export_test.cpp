// Out of the table sheet: the export read back by LibreOffice and ogrinfo, Print Table
// read back from its PDF, and Show on map's selection.

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

#include "core/data.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "fixture.h"
#include "platform/app/dialogs.h"
#include "platform/printer/printer.h"
#include "table/table_window.h"

namespace {

// Waits without a time limit and returns standard output alone, so error messages are lost. A
// program that cannot be started gives an empty text.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(-1);
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAllStandardOutput());
}

bool have(const char* tool) { return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(); }

class ExportTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    ShowWaypoints = ShowTracks = ShowRoutes = -1;
  }
  // The printer is shared between tests, so a document that a failed print left open is dropped
  // here.
  void TearDown() override {
    printer::Printer().KillDoc();
  }
  std::unique_ptr<TableWindow> Open() {
    auto w = std::make_unique<TableWindow>(nullptr);
    w->show();
    return w;
  }
  // The answer is queued before the trigger because the command opens the file dialog while it
  // runs. The filter index stays 1 whatever the ending, which leaves the name to pick the writer.
  // One dialog is expected, so an unknown ending passes without a message. A failed assertion in
  // here leaves this helper but not the calling test.
  void Export_To(TableWindow& w, const QString& path) {
    ScriptedDialogs d;
    ScopedDialogs scope(d);
    FileDialogResult r;
    r.accepted = true;
    r.files = {path};
    r.filterIndex = 1;
    d.Answer_File(r);
    w.Action("mnu_exporttable")->trigger();
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].file.title, "Export");
    EXPECT_EQ(d.shown()[0].file.fileName, "Table1");
  }
  QTemporaryDir dir;
};

TEST_F(ExportTest, WritersSeeOnlyTheVisibleColumns) {
  Add_Waypoint(1.5, 2.5, "Alpha");
  Add_Waypoint(3.5, 4.5, "Bravo");
  // A DBF text field holds at most 254 characters, so a comment of 300 has to be cut to fit.
  WaypointComment[2] = QString(300, QLatin1Char('k'));
  auto w = Open();
  w->sheet.grid.SetColWidth(3, 0);  // Longitude hidden
  // Only the name's ending picks a writer.
  for (const char* other : {"t.csv", "t.xlsx", "t"}) {
    Export_To(*w, dir.filePath(other));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(other))) << other;
  }
  // The capitals show that the ending is compared without regard to case.
  Export_To(*w, dir.filePath("t.DBF"));
  Export_To(*w, dir.filePath("t.xls"));
  ASSERT_TRUE(QFileInfo::exists(dir.filePath("t.DBF")));
  ASSERT_TRUE(QFileInfo::exists(dir.filePath("t.xls")));
  if (have("ogrinfo")) {
    const QString info = run("ogrinfo", {"-ro", "-al", dir.filePath("t.DBF")});
    EXPECT_TRUE(info.contains("LATITUDE: String (20.0)", Qt::CaseInsensitive)) << info.toStdString();
    EXPECT_FALSE(info.contains("Longitude", Qt::CaseInsensitive)) << info.toStdString();
    EXPECT_TRUE(info.contains("COMMENTS: String (254.0)", Qt::CaseInsensitive)) << info.toStdString();
    EXPECT_TRUE(info.contains("= Alpha"));
  }
  const QString soffice = have("soffice") ? "soffice" : (have("libreoffice") ? "libreoffice" : "");
  if (!soffice.isEmpty()) {
    // A profile folder of its own keeps LibreOffice away from the user's settings and from an
    // instance that is already running.
    QTemporaryDir profile;
    run(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(profile.path()).toString(), "--headless",
                  "--convert-to", "csv", "--outdir", dir.path(), dir.filePath("t.xls")});
    QFile csv(dir.filePath("t.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(csv.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("Latitude"));
    EXPECT_FALSE(lines[0].contains("Longitude"));
    EXPECT_TRUE(lines[1].contains("Alpha"));
    // Equal comma counts mean that the row has as many columns as the header, so the hidden column
    // is missing from both.
    EXPECT_EQ(lines[1].count(','), lines[0].count(','));
  }
}

TEST_F(ExportTest, PrintTablePadsEachColumnToItsLongestText) {
  if (!have("pdftotext") || !have("pdfinfo")) GTEST_SKIP() << "poppler-utils are needed";
  Add_Waypoint(1.5, 2.5, "A");
  Add_Waypoint(3.5, 4.5, "A much longer name");
  auto w = Open();
  w->sheet.grid.SetColWidth(3, 0);
  const QString pdf = dir.filePath("table.pdf");
  // Resetting first and naming the file second keeps the output path on the printer that does the
  // printing.
  printer::Reset_Printer();
  printer::Printer().SetOutputFile(pdf);
  ScriptedDialogs dialogs;
  const ScopedDialogs scope(dialogs);
  dialogs.Answer_Printer_Setup([](QPrinter&) { return true; });
  const int orientation = printer::Printer().Orientation();
  w->Action("mnu_print_table")->trigger();
  EXPECT_EQ(printer::Printer().Orientation(), orientation);
  ASSERT_TRUE(QFileInfo::exists(pdf));
  EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\b")));
  // The -layout option keeps the page's horizontal placement as spaces, so character offsets in a
  // line can stand for columns.
  const QStringList lines = run("pdftotext", {"-layout", pdf, "-"}).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 3);
  // The column after Name starts at the same place on every line.
  const qsizetype a = lines[0].indexOf("Latitude"), b = lines[1].indexOf("1.5"), c = lines[2].indexOf("3.5");
  // The name is 18 characters long, so adding 17 gives its last character, and Latitude must start
  // behind it.
  EXPECT_GT(a, lines[2].indexOf("A much longer name") + 17);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, c);
  EXPECT_FALSE(lines[0].contains("Longitude"));

  // A grid of the header alone: an empty line and the header.
  WaypointCount = 0;
  auto v = Open();
  // Without waypoints the fill still leaves a blank row under the header, so that row is taken
  // away to get the header alone.
  v->sheet.grid.SetRows(1);
  // With the first print's file deleted, the text read below has to come from the second print.
  QFile::remove(pdf);
  printer::Reset_Printer();
  printer::Printer().SetOutputFile(pdf);
  v->Print_Table_Command();
  const QString text = run("pdftotext", {"-layout", pdf, "-"});
  EXPECT_TRUE(text.contains("Name")) << text.toStdString();
  EXPECT_TRUE(run("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+1\\b")));
}

// The points are numbered straight through: A has 1 to 3, Lone 4, C 5 and 6, R1 7 and 8.
TEST_F(ExportTest, ShowOnMapSelectsTheRowsPoints) {
  Add_Points(1, {{0, 0}, {0, 1}, {0, 2}}, "A");
  Add_Points(2, {{1, 0}}, "Lone");
  Add_Points(3, {{2, 0}, {2, 1}}, "C");
  Add_Points(RouteOwnerBase + 1, {{5, 0}, {5, 1}}, "R1");
  std::vector<std::int32_t> seen;
  // The selection is empty again once the command returns, so the redraw is the moment to copy it.
  // Entry 0 is not used and is skipped.
  map.redrawn = [&seen] {
    seen.assign(SelectedPoints.begin() + 1, SelectedPoints.begin() + 1 + SelectedPointCount);
  };
  auto w = Open();
  w->Check1[1]->click();
  w->Check1[4]->click();
  ASSERT_EQ(TableView, 1);
  ASSERT_EQ(TableFirstPoint, 1);
  FlexGridModel& g = w->sheet.grid;
  struct Case {
    std::int32_t first, last;
    std::vector<std::int32_t> points;
  };
  // A row selects the point after it, and the tracklog's last row selects its own point. Rows 1 to
  // 3 therefore give 2, 3, 3, with the repeat kept.
  for (const Case& c : {Case{3, 3, {3}}, Case{1, 1, {2}}, Case{1, 3, {2, 3, 3}}}) {
    g.Select(c.first, 1, c.last, 1);
    w->Action("mnu_ShowOnMap")->trigger();
    EXPECT_EQ(seen, c.points) << c.first << ".." << c.last;
    EXPECT_EQ(SelectedPointCount, 0);
    EXPECT_EQ(SelectedWaypointCount, 0);
  }
  // The general views: whole tracklogs from their second point; a lone point is itself.
  w->Check1[3]->click();
  ASSERT_EQ(TableView, 3);
  g.Select(2, 1, 2, 1);
  w->Show_Rows_On_Map();
  EXPECT_EQ(seen, (std::vector<std::int32_t>{4}));
  g.Select(1, 1, 1, 1);
  w->Show_Rows_On_Map();
  EXPECT_EQ(seen, (std::vector<std::int32_t>{2, 3}));
  w->Check1[2]->click();
  ASSERT_EQ(TableView, 4);
  g.Select(1, 1, 1, 1);
  w->Show_Rows_On_Map();
  EXPECT_EQ(seen, (std::vector<std::int32_t>{8}));
  EXPECT_EQ(SelectedPointCount, 0);
}

// The question comes before the view is touched: No leaves the waypoints and the map's bounds as
// they were. Yes removes the waypoint at -9999 but does not go on to draw.
TEST_F(ExportTest, ShowOnMapOffersToDropBlankPositions) {
  Add_Waypoint(1, 1, "A");
  Add_Waypoint(-9999, -9999, "Blank");
  bool drawn = false;
  map.redrawn = [&drawn] { drawn = true; };
  auto w = Open();
  ScriptedDialogs d;
  ScopedDialogs scope(d);
  d.Answer_Message(MsgAnswer::No);
  const float north = ViewLatMax;
  w->Show_Rows_On_Map();
  ASSERT_EQ(d.shown().size(), 1u);
  EXPECT_TRUE(d.shown()[0].message.text.contains("blank lines"));
  EXPECT_FALSE(drawn);
  EXPECT_EQ(ViewLatMax, north);
  EXPECT_EQ(WaypointCount, 2);
  d.Answer_Message(MsgAnswer::Yes);
  w->Show_Rows_On_Map();
  EXPECT_EQ(WaypointCount, 1);
  EXPECT_FALSE(drawn);
  EXPECT_EQ(w->sheet.grid.Rows(), 2);
}

}  // namespace
