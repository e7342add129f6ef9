// The Excel and dBase exports of the data and of a grid, read back by LibreOffice, GDAL
// and our own table reader.

#include "core/coordinates.h"
#include "core/dates.h"
#include "tests/files/fixture.h"
#include "files/format_table.h"
#include "formats/gis/tables/table_exports.h"
#include "formats/gis/xbase/bullet.h"
#include "tests/formats/tools.h"

#include <QDir>
#include <QTimeZone>
#include <QUrl>
#include <map>

namespace {

// A grid in memory in place of the table sheet's.
struct MemoryGrid : GridSource {
  // Nothing checks the indexes, so each row needs at least as many cells as widths has entries. A
  // grid left at its defaults has zero rows and zero columns.
  std::vector<std::vector<QString>> cells;  // [row][col], row 0 the headings
  // The column count comes from here, not from the cells. A width of 0 marks a column as hidden,
  // and both exports leave it out.
  std::vector<std::int32_t> widths;
  std::int32_t Cols() const override { return std::int32_t(widths.size()); }
  std::int32_t Rows() const override { return std::int32_t(cells.size()); }
  std::int32_t ColWidth(std::int32_t c) const override { return widths[size_t(c)]; }
  QString TextMatrix(std::int32_t r, std::int32_t c) const override { return cells[size_t(r)][size_t(c)]; }
};

constexpr GpsSeconds kNoon = 86400 * 7000 + 43200;  // 2009-03-02 12:00:00

class TableExports : public DispatchTest {
 protected:
  // The base set-up runs first, then these settings pin what the expected texts rely on: the "km"
  // heading, distances divided by 1000, and dates with no offset, so that they agree with dateOf.
  void SetUp() override {
    DispatchTest::SetUp();
    AltitudeUnitName = "m";
    LengthUnitName = "km";
    LengthUnitFactor = 1000;
    UtcOffsetMinutes = 0;
    BearingFormat = 0;
    ImperialUnits = 0;
  }
  // An ASSERT that fails while the grid is on leaves its test at once, past the closing
  // useGrid(false). Setting the format back here covers that path too.
  void TearDown() override {
    CoordinateFormat = "dd.ddddd";
    DispatchTest::TearDown();
  }

  // Three waypoints (one without time, one with an accent), a track of three points and a
  // route of two.
  static void buildTrip() {
    // Latitude comes before longitude here, and the store's arrays count from 1. Whatever is not
    // overwritten below keeps the value Add_Waypoint gave it, and the tests expect those as well:
    // altitude 3 for the second point, time 300 for the third, and comments such as "Beta
    // comment".
    Add_Waypoint(QString::fromUtf8("\u00c1gua"), -23.5, -46.625);
    Add_Waypoint("Beta", 10, 179.5);
    Add_Waypoint("  Gamma  ", -20.25, -45.75);
    WaypointAltitude[1] = 12.5f;
    WaypointTime[1] = kNoon;
    WaypointTime[2] = 0;
    // The blanks around this comment and around the name "  Gamma  " are there to be trimmed: the
    // exports must show "spring" and "Gamma".
    WaypointComment[3] = "  spring  ";
    // Angles are stored in tenths of a degree, so 455 must come out as 45.5.
    WaypointTextAngle[3] = 455;
    WaypointStyleIndex[3] = 3;  // the default style of display mode 2
    Add_Track(3, -20);
    TrackName[1] = "Walk";
    Add_Route(2, "To camp");
    RouteStops[1].Comment = "first stop";
  }

  // Grid mode replaces the two degree columns with Zone, Easting and Northing, and the azimuth
  // heading changes from North to Grid. Column numbers after the position therefore move up by
  // one.
  static void useGrid(bool on) {
    CoordinateFormat = on ? "UTM" : "dd.ddddd";
    CurrentGrid = 0;
    qlrlib::LoadSystemVars(10, 0);
  }

  // Times count seconds from the start of 31 December 1989 UTC, so 300 is five past midnight on
  // that day. The text goes through the same General_Date_Text in the system's locale, which keeps
  // the expected rows independent of the machine's date format.
  static QString dateOf(GpsSeconds t) {
    return General_Date_Text(QDateTime(QDate(1989, 12, 31), QTime(0, 0), QTimeZone::utc()).addSecs(t));
  }
};

// The line break at the end of the file leaves one empty string after the split, and just that one
// is dropped. A blank row before it would still count and upset the size checks. Empty input gives
// an empty list.
QStringList csvLines(const QString& file) {
  QString text = QString::fromUtf8(File_Bytes(file));
  text.replace("\r\n", "\n");
  QStringList lines = text.split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

// LibreOffice turns every sheet into CSV in one run, with a private profile.
bool Convert_To_Csv(const QString& soffice, const QStringList& sheets, const QString& outDir, const QString& profile) {
  // The profile folder must be given as a URL. With a profile of its own the run does not depend
  // on the user's settings or on a LibreOffice that is already open.
  QStringList args = {"-env:UserInstallation=" + QUrl::fromLocalFile(profile).toString(), "--headless",
                      "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76", "--outdir", outDir};
  args += sheets;
  bool ok = false;
  Run_Tool(soffice, args, &ok, 240000);
  return ok;
}

TEST_F(TableExports, SheetsReadByLibreOffice) {
  const QString soffice = Find_Tool("soffice").isEmpty() ? Find_Tool("libreoffice") : Find_Tool("soffice");
  if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice not installed";
  // Both modes write trip_wpt.xls, trip_trk.xls and trip_rte.xls, so each needs its own folder.
  QDir().mkpath(path("deg"));
  QDir().mkpath(path("grid"));
  QDir().mkpath(path("big"));

  buildTrip();
  // The first export goes through the format table, the later ones call the writer directly. The
  // given name is just a base: "trip.xls" yields trip_wpt.xls, trip_trk.xls and trip_rte.xls, and
  // no file of the plain name may appear.
  ASSERT_TRUE(Program_Format_Table().Named("excel")->write(path("deg/trip.xls"), {}));
  EXPECT_FALSE(QFileInfo::exists(path("deg/trip.xls")));
  useGrid(true);
  ASSERT_TRUE(Write_Excel_Tables(path("grid/trip.xls")));
  useGrid(false);

  Reset_Store();
  Load_English_Texts();
  // The arrays must grow before the loop writes to entries up to 70000. More waypoints are made
  // than one sheet takes, to test the cut.
  Grow_Data_Arrays_To(70000, 0);
  WaypointCount = 70000;
  for (int i = 1; i <= WaypointCount; ++i) {
    WaypointName[size_t(i)] = QString("W%1").arg(i);
    WaypointLat[size_t(i)] = -10;
    WaypointLon[size_t(i)] = -50;
  }
  ASSERT_TRUE(Write_Excel_Tables(path("big/many.xls")));

  MemoryGrid grid;
  grid.widths = {1000, 0, 500};
  // The comma in "b,c" makes the CSV quote that cell, and the empty last cell checks that a blank
  // keeps its column.
  grid.cells = {{"Name", "Hidden", "Value"}, {"a", "x", "12"}, {"b,c", "y", ""}};
  ASSERT_TRUE(Write_Grid_To_Excel(grid, path("grid.xls")));

  const QStringList sheets = {path("deg/trip_wpt.xls"),  path("deg/trip_trk.xls"),  path("deg/trip_rte.xls"),
                              path("grid/trip_wpt.xls"), path("grid/trip_trk.xls"), path("grid/trip_rte.xls"),
                              path("big/many_wpt.xls"),  path("grid.xls")};
  // One run for all: the grid-mode sheets under names of their own.
  QStringList inputs = sheets;
  // All CSV files land in one folder under the sheet's base name, so the grid-mode trip_wpt would
  // overwrite the one in degrees. Entries 3 to 5 are therefore renamed, for example to
  // gtrip_wpt.xls.
  for (int k = 3; k < 6; ++k) {
    inputs[k] = path("grid/g" + QFileInfo(sheets[k]).fileName());
    ASSERT_TRUE(QFile::rename(sheets[k], inputs[k]));
  }
  ASSERT_TRUE(Convert_To_Csv(soffice, inputs, path("csv"), path("profile")));

  const QStringList wpt = csvLines(path("csv/trip_wpt.csv"));
  // One heading row and three waypoints. The size is asserted, not just expected, because the
  // lines below index into the list.
  ASSERT_EQ(wpt.size(), 4);
  EXPECT_EQ(wpt[0], "Index,Name,Latitude,Longitude,Altitude,Date,Comments,Icon,Style,Angle");
  EXPECT_EQ(wpt[1], QString::fromUtf8("1,\u00c1gua,-23.5,-46.625,12.5,") + dateOf(kNoon) +
                        QString::fromUtf8(",\u00c1gua comment,1,1,0"));
  // A time of 0 means no date and shows as zeros, not as the first day of the count.
  EXPECT_EQ(wpt[2], "2,Beta,10,179.5,3,00/00/00 00:00:00,Beta comment,2,1,0");
  EXPECT_EQ(wpt[3], "3,Gamma,-20.25,-45.75,4.5," + dateOf(300) + ",spring,3,3,45.5");

  const QStringList trk = csvLines(path("csv/trip_trk.csv"));
  // One heading row, one row for the track's name and three points. The name row has index 0 and
  // puts the name in the first position column, Latitude here and Zone in grid mode.
  ASSERT_EQ(trk.size(), 5);
  EXPECT_EQ(trk[0], "Index,Latitude,Longitude,Altitude,Date,km,Azimuth/North,Speed");
  EXPECT_EQ(trk[1], "0,Walk,,,,,,");
  EXPECT_EQ(trk[2], "1,-19.999,-44.999,10," + dateOf(1000) + ",,,");
  const QStringList second = trk[3].split(',');
  ASSERT_EQ(second.size(), 8);
  EXPECT_EQ(second[0], "2");
  // The distance is from the previous point, which is why the first point's cell is blank.
  // Anything from 0.1522 to 0.1532 km passes.
  EXPECT_NEAR(second[5].toDouble(), 0.1527, 0.0005);
  EXPECT_FALSE(second[6].isEmpty());
  EXPECT_TRUE(second[7].endsWith("km/h")) << second[7].toStdString();

  const QStringList rte = csvLines(path("csv/trip_rte.csv"));
  ASSERT_EQ(rte.size(), 4);
  EXPECT_EQ(rte[0], "Index,Name,Latitude,Longitude,Altitude,Comments,Icon,km,Azimuth/North");
  EXPECT_EQ(rte[1], "0,To camp,,,,,,,");
  EXPECT_EQ(rte[2], "1,To camp-1,-10.01,-50,1,first stop,1,,");
  // The stops lie 0.01 degrees of latitude apart, about 1.1 km, so just the leading digits are
  // compared.
  EXPECT_TRUE(rte[3].startsWith("2,To camp-2,-10.02,-50,2,,2,1.1")) << rte[3].toStdString();

  const QStringList gwpt = csvLines(path("csv/gtrip_wpt.csv"));
  ASSERT_EQ(gwpt.size(), 4);
  EXPECT_EQ(gwpt[0], "Index,Name,Zone,Easting,Northing,Altitude,Date,Comments,Icon,Style,Angle");
  QString zone, east, north, mode = "2";
  useGrid(true);
  // Longitude goes first here, unlike in Add_Waypoint. The expected zone, easting and northing
  // depend on the current format, so grid mode must be on during the call.
  Format_Coordinates(-46.625, -23.5, mode, zone, east, north);
  useGrid(false);
  EXPECT_EQ(gwpt[1].split(',').mid(2, 3), QStringList({zone, east, north}));
  EXPECT_EQ(gwpt[2].split(',').size(), 11);
  const QStringList gtrk = csvLines(path("csv/gtrip_trk.csv"));
  ASSERT_EQ(gtrk.size(), 5);
  EXPECT_EQ(gtrk[0], "Index,Zone,Easting,Northing,Altitude,Date,km,Azimuth/Grid,Speed");
  EXPECT_EQ(gtrk[1], "0,Walk,,,,,,,");
  const QStringList grte = csvLines(path("csv/gtrip_rte.csv"));
  ASSERT_EQ(grte.size(), 4);
  EXPECT_EQ(grte[0], "Index,Name,Zone,Easting,Northing,Altitude,Comments,Icon,km,Azimuth/Grid");

  const QStringList many = csvLines(path("csv/many_wpt.csv"));
  // One heading row plus 65530 waypoints: the last 4470 of the 70000 are left out, and the export
  // still reports success.
  ASSERT_EQ(many.size(), 65531);
  EXPECT_TRUE(many.back().startsWith("65530,W65530,")) << many.back().toStdString();

  EXPECT_EQ(csvLines(path("csv/grid.csv")), QStringList({"Name,Value", "a,12", "\"b,c\","}));
}

// Only the kinds present are written; nothing at all without data, and no message.
TEST_F(TableExports, FilesOfTheKindsPresent) {
  // The case's text also names its output folder, together with the extension, so the listing of
  // one run never contains files of another. The expected files stand in name order, as QDir::Name
  // returns them.
  struct Case {
    const char* what;
    std::function<void()> build;
    QStringList files;
  } cases[] = {
      {"nothing", [] {}, {}},
      {"waypoints only", [] { Add_Waypoint("A", 1, 2); }, {"x_wpt"}},
      {"a track only", [] { Add_Track(2, 5); }, {"x_trk"}},
      {"a route only", [] { Add_Route(2, "R"); }, {"x_rte"}},
      {"all", [] { buildTrip(); }, {"x_rte", "x_trk", "x_wpt"}},
  };
  for (const Case& c : cases)
    for (const char* ext : {"xls", "dbf"}) {
      // The store is global, so each run starts by clearing it. Otherwise the track case would
      // still hold the waypoint of the case before.
      Reset_Store();
      Load_English_Texts();
      c.build();
      const QString folder = path(QString("%1-%2").arg(c.what, ext));
      QDir().mkpath(folder);
      const QString file = folder + "/x." + ext;
      const bool ok = QString(ext) == "xls" ? Write_Excel_Tables(file) : Write_DBF_Tables(file);
      EXPECT_TRUE(ok) << c.what << " " << ext;
      QStringList files = QDir(folder).entryList(QDir::Files, QDir::Name);
      // Cuts the dot and the three-letter extension, so one expected list serves both formats.
      for (QString& f : files) f.chop(4);
      EXPECT_EQ(files, c.files) << c.what << " " << ext;
    }
  EXPECT_TRUE(messages().isEmpty());
}

// A sheet or table that cannot be written leaves the old file and shows message 10; a
// replaced one goes to the trash when the user keeps replaced files there.
TEST_F(TableExports, FailureAndReplacement) {
  buildTrip();
  for (const char* ext : {"xls", "dbf"}) {
    // Without this the second format would also count the message of the first, and the size check
    // for 1 would fail.
    dialogs.Clear();
    const QString target = path(QString("locked_wpt.%1").arg(ext));
    ASSERT_TRUE(Put_File(target, "old"));
    // The read-only file stands where the waypoint table of "locked" would go, so the export has
    // to fail on that kind.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner));
    const QString file = path(QString("locked.%1").arg(ext));
    const bool ok = QString(ext) == "xls" ? Write_Excel_Tables(file) : Write_DBF_Tables(file);
    EXPECT_FALSE(ok) << ext;
    EXPECT_EQ(File_Bytes(target), "old") << ext;
    ASSERT_EQ(messages().size(), 1) << ext;
    EXPECT_TRUE(messages()[0].contains("Invalid File!")) << messages()[0].toStdString();
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }

  const QString trash = path("xdg");
  // On Linux the trash lies under this folder in Trash/files, so the replaced table can be found
  // there and the user's own trash stays untouched.
  qputenv("XDG_DATA_HOME", trash.toUtf8());
  RecycleBinBackup = -1;
  ASSERT_TRUE(Put_File(path("kept_wpt.dbf"), "old table"));
  EXPECT_TRUE(Write_DBF_Tables(path("kept.dbf")));
  RecycleBinBackup = 0;
  const QStringList trashed = QDir(trash + "/Trash/files").entryList(QDir::Files);
  // Only the waypoint table existed before. The track and route tables are new files and put
  // nothing in the trash.
  EXPECT_EQ(trashed.size(), 1);
  if (!trashed.isEmpty()) { EXPECT_EQ(File_Bytes(trash + "/Trash/files/" + trashed[0]), "old table"); }
  EXPECT_NE(File_Bytes(path("kept_wpt.dbf")), "old table");
}

// The tables GDAL reads: field types and widths, values, blanks as nulls, cut names.
TEST_F(TableExports, TablesReadByOgrinfo) {
  const QString ogrinfo = Find_Tool("ogrinfo");
  if (ogrinfo.isEmpty()) GTEST_SKIP() << "ogrinfo not installed";
  buildTrip();
  // Sixty characters, of which the field holds 50: the last five T's and "abcde" must be gone.
  TrackName[1] = QString(55, 'T') + "abcde";
  const QString file = path("trip.dbf");
  ASSERT_TRUE(Program_Format_Table().Named("dbf")->write(file, {}));
  EXPECT_FALSE(QFileInfo::exists(path("trip.dbf")));

  // The check inside is an EXPECT because a lambda that returns a value cannot use ASSERT, which
  // returns nothing. After a failed run the text checks below fail too and print what came out.
  auto info = [&](const char* name) {
    bool ok = false;
    const QString out = Run_Tool(ogrinfo, {"-al", "-ro", path(name)}, &ok);
    EXPECT_TRUE(ok) << name;
    return out;
  };
  const QString wpt = info("trip_wpt.dbf");
  // Text widths follow the longest stored text, blanks included: "  Gamma  " makes NAME 9 wide
  // although the value is written as "Gamma". "Beta comment" gives COMMENTS its 12.
  for (const char* line : {"Feature Count: 3", "INDEX: Integer64 (10.0)", "NAME: String (9.0)",
                           "LATITUDE: String (30.0)", "LONGITUDE: String (30.0)", "ALTITUDE: Real (18.2)",
                           "DATE: String (25.0)", "COMMENTS: String (12.0)", "ICON: Integer64 (10.0)",
                           "STYLE: Integer (5.0)", "ANGLE: Real (18.2)", "ALTITUDE (Real) = 12.50",
                           "COMMENTS (String) = spring", "NAME (String) = Gamma", "ANGLE (Real) = 45.50",
                           "DATE (String) = 00/00/00 00:00:00"})
    EXPECT_TRUE(wpt.contains(line)) << line << "\n" << wpt.toStdString();
  EXPECT_TRUE(wpt.contains(QString::fromUtf8("NAME (String) = \u00c1gua"))) << wpt.toStdString();
  // The line break is part of the search, so a value such as 20 cannot pass for 2.
  EXPECT_TRUE(wpt.contains("STYLE (Integer) = 2\n")) << wpt.toStdString();

  const QString trk = info("trip_trk.dbf");
  // Four records: the name record and three points. The name sits in the LATITUDE field, which
  // widens it from 30 to 50, and the record's other fields stay blank, which GDAL reports as null.
  for (const char* line : {"Feature Count: 4", "LATITUDE: String (50.0)", "KM: Real (18.9)", "AZIMUTHN: String (30.0)",
                           "SPEED: String (25.0)", "INDEX (Integer64) = (null)", "KM (Real) = (null)"})
    EXPECT_TRUE(trk.contains(line)) << line << "\n" << trk.toStdString();
  EXPECT_TRUE(trk.contains("LATITUDE (String) = " + QString(50, 'T') + "\n")) << trk.toStdString();
  EXPECT_FALSE(trk.contains("abcde"));

  const QString rte = info("trip_rte.dbf");
  // "To camp-2" has 9 characters and "first stop" has 10, which gives the two widths. ICON is a
  // number with two decimals here but a whole number in the waypoint table.
  for (const char* line : {"Feature Count: 3", "NAME: String (9.0)", "COMMENTS: String (10.0)",
                           "ICON: Real (10.2)", "ICON (Real) = 2.00", "NAME (String) = To camp-2",
                           "COMMENTS (String) = first stop"})
    EXPECT_TRUE(rte.contains(line)) << line << "\n" << rte.toStdString();
}

// Field widths follow the longest texts, with their floors and caps.
TEST_F(TableExports, TableWidths) {
  struct Case {
    const char* what;
    bool grid;
    std::function<void()> build;
    const char* table;
    // Fields count from 1. Field 2 of the track table is the latitude or the zone, whichever holds
    // the track name: in grid mode no name gives 20 and "ab" gives the floor of 10, while 60
    // characters in degrees stop at the cap of 50.
    int field, width;
  } cases[] = {
      {"empty waypoint names", false, [] { Add_Waypoint("", 1, 2); WaypointName[1].clear(); }, "_wpt", 2, 10},
      {"empty comments", false, [] { Add_Waypoint("A", 1, 2); WaypointComment[1].clear(); }, "_wpt", 7, 20},
      {"a 300-character name", false, [] { Add_Waypoint(QString(300, 'n'), 1, 2); }, "_wpt", 2, 254},
      {"unnamed track, degrees", false, [] { Add_Track(2, 5); TrackName[1].clear(); }, "_trk", 2, 30},
      {"unnamed track, grid zone", true, [] { Add_Track(2, 5); TrackName[1].clear(); }, "_trk", 2, 20},
      {"short track name, grid zone", true, [] { Add_Track(2, 5); TrackName[1] = "ab"; }, "_trk", 2, 10},
      {"long track name", false, [] { Add_Track(2, 5); TrackName[1] = QString(60, 't'); }, "_trk", 2, 50},
      {"empty route names", false,
       [] {
         Add_Route(2, "");
         // Names of blanks alone count as empty, so the width falls back to 50 and is not taken
         // from the two blanks.
         RouteStops[1].Name = RouteStops[2].Name = "  ";
       },
       "_rte", 2, 50},
      {"route comment of 40", false,
       [] {
         Add_Waypoint("A", 1, 2);
         Add_Route(2, "R");
         RouteStops[2].Comment = QString(40, 'c');
       },
       "_rte", 6, 40},
  };
  for (const Case& c : cases) {
    Reset_Store();
    Load_English_Texts();
    useGrid(c.grid);
    c.build();
    ASSERT_TRUE(Write_DBF_Tables(path("w.dbf"))) << c.what;
    BulletEngine engine;
    const auto t = engine.OpenDatabase(path(QString("w%1.dbf").arg(c.table)), "w", TableReadMode);
    ASSERT_TRUE(t) << c.what;
    // Item 3 of the field information is the width, and item 1, used in GridToTable, is the name.
    EXPECT_EQ(t->FieldInformation(c.field, 3).toInt(), c.width) << c.what;
    engine.CloseDatabase("w");
    // Every case writes to the same names and most lack some kinds, so the tables are removed to
    // keep a later case from opening an old one.
    for (const char* end : {"_wpt", "_trk", "_rte"}) QFile::remove(path(QString("w%1.dbf").arg(end)));
  }
  useGrid(false);
}

// A point whose owner has no track header starts no name record and goes on counting.
TEST_F(TableExports, PointsPastTheLastHeaderContinueTheTrack) {
  Add_Track(2, 5);
  Add_Track(2, 6);
  TrackName[1] = "first";
  // Takes away the second track's header but leaves its two points in the store.
  TrackCount = 1;
  ASSERT_TRUE(Write_DBF_Tables(path("t.dbf")));
  BulletEngine engine;
  const auto t = engine.OpenDatabase(path("t_trk.dbf"), "t", TableReadMode);
  ASSERT_TRUE(t);
  QStringList index;
  for (t->MoveFirst(); !t->AtEOF(); t->MoveNext()) index << t->FieldValue(1).trimmed();
  // The blank is the name record of the first track. The orphaned points become 3 and 4; with a
  // header of their own there would be a second blank and the count would start again at 1.
  EXPECT_EQ(index, QStringList({"", "1", "2", "3", "4"}));
  t->GotoRecord(1);
  EXPECT_EQ(t->FieldValue(2).trimmed(), "first");
}

// A grid through both exports: hidden columns left out, widths of at least 20, long texts
// cut to 254.
TEST_F(TableExports, GridToTable) {
  MemoryGrid grid;
  grid.widths = {800, 0, 1200};
  grid.cells = {{"Name", "Secret", "Notes"}, {"short", "hidden", QString(300, 'n')}, {"b", "h", "x"}};
  ASSERT_TRUE(Write_Grid_To_DBF(grid, path("grid.dbf")));
  BulletEngine engine;
  const auto t = engine.OpenDatabase(path("grid.dbf"), "g", TableReadMode);
  ASSERT_TRUE(t);
  // Field numbers skip the hidden column, so "Notes", the third grid column, is field 2.
  ASSERT_EQ(t->FieldCount(), 2);
  EXPECT_EQ(t->FieldInformation(1, 1).toString(), "NAME");
  EXPECT_EQ(t->FieldInformation(1, 3).toInt(), 20);
  EXPECT_EQ(t->FieldInformation(2, 1).toString(), "NOTES");
  EXPECT_EQ(t->FieldInformation(2, 3).toInt(), 254);
  // The heading row supplies the field names and is not counted as a record.
  EXPECT_EQ(t->RecordCount(), 2);
  t->GotoRecord(1);
  EXPECT_EQ(t->FieldValue(2), QString(254, 'n'));
  t->GotoRecord(2);
  // Fields can also be fetched by name, whatever the case: the stored name is "NAME".
  EXPECT_EQ(t->FieldValue("name").trimmed(), "b");

  MemoryGrid empty;
  // A grid without cells counts as success, but no file is made.
  EXPECT_TRUE(Write_Grid_To_DBF(empty, path("none.dbf")));
  EXPECT_TRUE(Write_Grid_To_Excel(empty, path("none.xls")));
  EXPECT_FALSE(QFileInfo::exists(path("none.dbf")));
  EXPECT_FALSE(QFileInfo::exists(path("none.xls")));

  // A failure shows the error's description.
  EXPECT_FALSE(Write_Grid_To_Excel(grid, path("no/folder/grid.xls")));
  EXPECT_FALSE(Write_Grid_To_DBF(grid, path("no/folder/grid.dbf")));
  // One message for each failed export, which also shows that the empty grids above raised none.
  EXPECT_EQ(messages().size(), 2);
}

TEST(GeneralDate, MidnightShowsTheDateAlone) {
  const QDateTime midnight(QDate(2009, 3, 2), QTime(0, 0), QTimeZone::utc());
  const QLocale locale = QLocale::system();
  EXPECT_EQ(General_Date_Text(midnight), locale.toString(midnight.date(), QLocale::ShortFormat));
  // Five seconds past noon, so that "05" can only come from the seconds and proves that they are
  // shown.
  const QString noon = General_Date_Text(midnight.addSecs(12 * 3600 + 5));
  EXPECT_TRUE(noon.startsWith(General_Date_Text(midnight) + " ")) << noon.toStdString();
  EXPECT_TRUE(noon.contains("05")) << noon.toStdString();
  EXPECT_FALSE(noon.contains("UTC")) << noon.toStdString();
}

}  // namespace
