/*
 * Checks the shapefile writer and reader through the program's own format table, with the option
 * windows answered by scripts. Saved files are examined as raw bytes, with the GDAL and PROJ
 * command-line tools, and by reading them back; files made by ogr2ogr test the reader on foreign
 * input. Data lives in the program's global, 1-based arrays, so a test that reads back its own
 * file resets the store and recreates the default styles first. Tests that need an outside tool
 * skip themselves when it is not installed. The damage test bypasses the windows and works on the
 * record parser directly.
 */
#include "tests/formats/gis/scripted_gis_fixture.h"

#include "core/variables.h"
#include "formats/gis/shapefile/shp_file.h"
#include "formats/gis/shapefile/shp_format.h"
#include "formats/gis/xbase/bullet.h"
#include "platform/vb.h"

#include <QtEndian>
#include <array>
#include <cmath>

// save and open each install the window script before they start the operation, because the window
// is answered while the call runs. A later script for the same window takes the place of an
// earlier one.
class Shapefile : public ScriptedGisTest {
 protected:
  // Saves the kind of data in the coordinates.
  bool save(ExportData kind, ExportCoordinates coordinates = ExportCoordinates::Geographic,
            const QString& name = QStringLiteral("out.shp")) {
    ExportOptions o;
    o.data = kind;
    o.coordinates = coordinates;
    answerExport(o);
    return saveRow("shapefile", path(name));
  }
  // Lets a test name the file without spelling out the coordinates; it passes Geographic on to the
  // full version.
  bool save(ExportData kind, const QString& name) { return save(kind, ExportCoordinates::Geographic, name); }
  // The grid is matched against the data stored with the import window's rows, -1 meaning
  // geographic. The script runs after that choice and just before OK, so it can still change the
  // fields or units.
  bool open(const QString& file, int grid = -1, std::function<void(importfile&)> script = {}) {
    answerImport(grid, std::move(script));
    std::int32_t last = TrackCount;
    return Read_Shapefile(file, last);
  }
  // The shapefile format mixes byte orders: the file code, lengths and record headers are
  // big-endian, the version, shape type and coordinates little-endian. At least four bytes must
  // exist from the given offset.
  static std::int32_t bigAt(const QByteArray& b, int at) { return qFromBigEndian<std::int32_t>(b.constData() + at); }
  // Three tracks: a line of 3 points, a filled one of 4 points given counter-clockwise and
  // unclosed, and a line of a single point; then a route of 2 points.
  static void lines() {
    // The indexes below are fixed, so there must be no tracks or track points yet: the walk takes
    // points 1 to 3 and the square points 4 to 7.
    Add_Track(3, -23);
    TrackName[1] = QStringLiteral("Walk");
    Add_Track(4, -22);
    TrackStyle[2] = 18;
    // Counter-clockwise square.
    const double lat[] = {-22, -22, -21.99, -21.99}, lon[] = {-45, -44.99, -44.99, -45};
    // The corners run south-west, south-east, north-east, north-west. Shapefile outer rings are
    // clockwise and end on their first point, so the writer has to turn and close this one.
    for (int k = 0; k < 4; ++k) PointLat[size_t(4 + k)] = lat[k], PointLon[size_t(4 + k)] = lon[k];
    Add_Track(1, -24);
    Add_Route(2, QStringLiteral("Home"));
  }
  // An ogr2ogr-made shapefile of a CSV of WKT rows with a name column.
  QString made(const char* name, const QByteArray& rows, QStringList options = {}) {
    // With KEEP_GEOM_COLUMNS=NO the WKT text does not become an attribute as well, which leaves
    // name as field 0 of the table. A failure is recorded with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    const QString in = csv(QString::fromLatin1(name) + QStringLiteral(".csv"), "WKT,name\n" + rows);
    const QString out = path(QString::fromLatin1(name) + QStringLiteral(".shp"));
    QStringList args = {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), out, in, QStringLiteral("-oo"),
                        QStringLiteral("KEEP_GEOM_COLUMNS=NO")};
    args += options;
    EXPECT_TRUE(ogr2ogr(args)) << name;
    return out;
  }
};

TEST_F(Shapefile, FileLengths) {
  for (int k = 0; k < 3; ++k) Add_Waypoint(QStringLiteral("W%1").arg(k), -23 - k * 0.01, -46);
  ASSERT_TRUE(save(ExportData::Waypoints));
  const QByteArray shp = readFile(path("out.shp")), shx = readFile(path("out.shx"));
  EXPECT_EQ(bigAt(shp, 0), 9994);
  // Lengths are in 16-bit words. The header is 50; a point record has 8 bytes of header, 4 of type
  // and 16 of coordinates, 28 bytes or 14 words. Three points make 92 words, 184 bytes. An index
  // entry is 4 words, so the .shx has 62.
  EXPECT_EQ(bigAt(shp, 24), 50 + 14 * 3);
  EXPECT_EQ(shp.size(), 2 * (50 + 14 * 3));
  EXPECT_EQ(bigAt(shx, 24), 50 + 4 * 3);
  EXPECT_EQ(shx.size(), 2 * (50 + 4 * 3));
  EXPECT_EQ(qFromLittleEndian<std::int32_t>(shp.constData() + 28), 1000);
  EXPECT_EQ(qFromLittleEndian<std::int32_t>(shp.constData() + 32), 1);
  EXPECT_EQ(bigAt(shx, 100 + 8), (100 + 28) / 2) << "second record's offset in words";

  Reset_Store();
  Create_Default_Styles();
  lines();
  ASSERT_TRUE(save(ExportData::Lines, QStringLiteral("lines.shp")));
  const QByteArray l = readFile(path("lines.shp"));
  // The walk and the route; the single point is no line and the filled track is not a line.
  EXPECT_EQ(bigAt(l, 24), 50 + 28 * 2 + 8 * (3 + 2));
  EXPECT_EQ(l.size(), 2 * bigAt(l, 24));
}

TEST_F(Shapefile, OgrinfoReadsOurFiles) {
  SKIP_WITHOUT("ogrinfo");
  Add_Waypoint(QStringLiteral("Spring"), -23.5, -46.625);
  Add_Waypoint(QStringLiteral("Camp"), -23.25, -46.5);
  // Coordinates of -9999 mean no position. The waypoint is still counted as a feature, as a null
  // shape, but it must not stretch the extent. Its seven-letter name is the longest and sets the
  // width of NAME.
  Add_Waypoint(QStringLiteral("Nowhere"), -9999, -9999);
  lines();
  ASSERT_TRUE(save(ExportData::Waypoints));
  QString out = ogr({QStringLiteral("-al"), QStringLiteral("-so"), path("out.shp")});
  EXPECT_TRUE(out.contains(QStringLiteral("Geometry: Point"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Feature Count: 3")));
  EXPECT_TRUE(out.contains(QStringLiteral("Extent: (-46.625000, -23.500000) - (-46.500000, -23.250000)"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("INDEX: Integer64 (10.0)"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("NAME: String (7.0)")));
  EXPECT_TRUE(out.contains(QStringLiteral("ALTITUDE: Real (18.2)")));
  EXPECT_TRUE(out.contains(QStringLiteral("LATITUDE: String (30.0)")));
  ASSERT_TRUE(save(ExportData::Areas, QStringLiteral("areas.shp")));
  out = ogr({QStringLiteral("-al"), QStringLiteral("-so"), path("areas.shp")});
  EXPECT_TRUE(out.contains(QStringLiteral("Geometry: Polygon"))) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("Feature Count: 1")));
  EXPECT_TRUE(out.contains(QStringLiteral("COLOR: Integer64 (10.0)")));
  // The square was stored unclosed and counter-clockwise, so a valid polygon here shows that the
  // writer completed the ring.
  out = ogr({QStringLiteral("-q"), QStringLiteral("-dialect"), QStringLiteral("SQLite"), QStringLiteral("-sql"),
             QStringLiteral("SELECT ST_IsValid(geometry) AS v FROM areas"), path("areas.shp")});
  EXPECT_TRUE(out.contains(QStringLiteral("v (Integer) = 1"))) << out.toStdString();
  EXPECT_FALSE(out.contains(QStringLiteral("v (Integer) = 0")));
}

TEST_F(Shapefile, LocalMetresAgreeWithATransverseMercator) {
  SKIP_WITHOUT("cs2cs");
  Add_Waypoint(QStringLiteral("SW"), -23.9, -47.2);
  Add_Waypoint(QStringLiteral("Far"), -21.1, -44.9);
  Add_Waypoint(QStringLiteral("Mid"), -22.4, -46.3);
  ASSERT_TRUE(save(ExportData::Waypoints, ExportCoordinates::Local));
  const QByteArray shp = readFile(path("out.shp"));
  // The local projection is centred halfway between the outermost longitudes, here -46.05. Its
  // origin is the south-west corner, which is why the first waypoint is both the westernmost and
  // the southernmost and is subtracted from the reference values below.
  const double meridian = (-47.2 - 44.9) / 2;
  const QString proj = QStringLiteral("+proj=tmerc +lon_0=%1 +k=1 +x_0=0 +y_0=0 +ellps=WGS84").arg(meridian, 0, 'f', 6);
  QProcess p;
  QStringList args = {QStringLiteral("-f"), QStringLiteral("%.4f"), QStringLiteral("+proj=longlat"), QStringLiteral("+ellps=WGS84"),
                      QStringLiteral("+to")};
  // Each +key=value has to reach cs2cs as an argument of its own. Both sides name the same
  // ellipsoid, so no datum shift enters the comparison.
  args += proj.split(u' ');
  p.start(QStringLiteral("cs2cs"), args);
  ASSERT_TRUE(p.waitForStarted(-1));
  p.write("-47.2 -23.9\n-44.9 -21.1\n-46.3 -22.4\n");
  // cs2cs reads until its input ends. Without closing the channel it would keep waiting, and the
  // wait below has no time limit.
  p.closeWriteChannel();
  p.waitForFinished(-1);
  const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(rows.size(), 3);
  auto xy = [&rows](int k) {
    // The output separates its columns with tabs as well as spaces; simplified() turns each run
    // into one space, so fields 0 and 1 are x and y.
    const QStringList f = rows[k].simplified().split(u' ');
    return std::pair{f[0].toDouble(), f[1].toDouble()};
  };
  const auto [x0, y0] = xy(0);
  for (int k = 0; k < 3; ++k) {
    const auto [x, y] = xy(k);
    // Records are 28 bytes, with X after the 8-byte header and 4-byte type, and Y 8 bytes later.
    // For the third point X is at 100 + 56 + 12 = 168.
    const double ourX = qFromLittleEndian<double>(shp.constData() + 100 + 28 * k + 12);
    const double ourY = qFromLittleEndian<double>(shp.constData() + 100 + 28 * k + 20);
    EXPECT_NEAR(ourX, x - x0, 0.01) << k;
    EXPECT_NEAR(ourY, y - y0, 0.01) << k;
  }
}

TEST_F(Shapefile, CancelNothingAndNoExtensionWriteNothing) {
  const QString old = path("keep.shp");
  writeFile(old, "old");
  // Values that differ from the defaults are set so that a save which changes the grid for its own
  // use and does not put it back would show in the checks below.
  CurrentGrid = 5;
  qlrlib::LoadSystemVars(10, 5);
  dialogs_.Drive_Windows_Of<savedxf>([](savedxf& w) { w.Command2_Click(); });
  EXPECT_FALSE(saveRow("shapefile", old));
  EXPECT_FALSE(save(ExportData::Waypoints, QStringLiteral("keep.shp"))) << "no waypoints";
  EXPECT_EQ(readFile(old), QByteArray("old"));
  Add_Waypoint(QStringLiteral("A"), 1, 1);
  EXPECT_FALSE(save(ExportData::Waypoints, QStringLiteral("noext")));
  EXPECT_EQ(messages().size(), 1);
  EXPECT_FALSE(QFileInfo::exists(path("noext")));
  EXPECT_EQ(CurrentGrid, 5);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 5);
  EXPECT_EQ(CoordinateFormat, QStringLiteral("dd.ddddd"));
  // Hidden entries are listed too, since a name that begins with a dot is hidden on Unix and a
  // leftover temporary file would otherwise go unnoticed.
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".qlr-")).size(), 0);
}

TEST_F(Shapefile, ReadsOurPointsBack) {
  Add_Waypoint(QStringLiteral("Spring"), -23.5, -46.625);
  Add_Waypoint(QStringLiteral("Nowhere"), -9999, -9999);
  Add_Waypoint(QStringLiteral("Camp"), -23.25, -46.5);
  ASSERT_TRUE(save(ExportData::Waypoints));
  Reset_Store();
  Create_Default_Styles();
  ASSERT_TRUE(open(path("out.shp"), -1, [](importfile& w) {
    // The option button picks which property is being assigned, and the list row then picks the
    // table column for it. The order matters: a row chosen first would go to the property selected
    // before.
    w.Option1[0]->click();
    w.List1->setCurrentRow(1);  // NAME
    w.Option1[1]->click();
    w.List1->setCurrentRow(2);  // COMMENTS
  }));
  ASSERT_EQ(WaypointCount, 2) << "the null shape adds nothing";
  // The null shape has a row in the table as well. If the reader skipped the shape without
  // skipping its row, Camp would come back with the name Nowhere.
  EXPECT_EQ(WaypointName[2], QStringLiteral("Camp")) << "and the rows stay in step";
  EXPECT_EQ(WaypointComment[1], QStringLiteral("Spring comment"));
  EXPECT_NEAR(WaypointLat[2], -23.25, 1e-12);
  EXPECT_EQ(CurrentGrid, 0);
}

TEST_F(Shapefile, ReadsWhatOgr2ogrWrites) {
  SKIP_WITHOUT("ogr2ogr");
  const QString points = made("points", "\"POINT (-46.6 -23.5)\",A\n\"POINT (-46.5 -23.4)\",\n\"POINT (-46.4 -23.3)\",C\n");
  Add_Waypoint(QStringLiteral("Old"), 0, 0);
  ASSERT_TRUE(open(points, -1, [](importfile& w) {
    w.Option1[0]->click();
    w.List1->setCurrentRow(0);
  }));
  ASSERT_EQ(WaypointCount, 4);
  EXPECT_EQ(WaypointName[2], QStringLiteral("A"));
  // An empty name is replaced by Wpt and the waypoint's number in the store. Old already holds
  // number 1, so the second point of the file becomes Wpt3, not Wpt2.
  EXPECT_EQ(WaypointName[3], QStringLiteral("Wpt3"));
  EXPECT_EQ(WaypointName[4], QStringLiteral("C"));
  EXPECT_EQ(WaypointIcon[2], DefaultWaypointIcon);

  const QString multi =
      made("multi", "\"MULTILINESTRING ((1 1,2 2),(3 3,4 4,5 5),(6 6,7 7))\",Three\n\"LINESTRING (8 8,9 9)\",Next\n");
  ASSERT_TRUE(open(multi));
  ASSERT_EQ(TrackCount, 4);
  for (int t = 1; t <= 3; ++t) EXPECT_EQ(TrackName[size_t(t)], QStringLiteral("Three")) << t;
  EXPECT_EQ(TrackName[4], QStringLiteral("Next"));
  EXPECT_EQ(PointCount, 9);
  EXPECT_EQ(PointOwner[3], 2);
  EXPECT_DOUBLE_EQ(PointLon[5], 5);

  DefaultTrackStyle = 1;
  const QString holes = made("holes", "\"POLYGON ((0 0,0 10,10 10,10 0,0 0),(2 2,4 2,4 4,2 4,2 2))\",Lake\n");
  ASSERT_TRUE(open(holes));
  ASSERT_EQ(TrackCount, 6);
  EXPECT_EQ(TrackStyle[5], 18);
  EXPECT_EQ(TrackColour[5], 0x9FFFFF);
  EXPECT_EQ(TrackName[5], QStringLiteral("Lake"));
  // A hole becomes a track of its own, after its outer ring, in the map's background colour and
  // without a name.
  EXPECT_EQ(TrackColour[6], MapBackColor);
  EXPECT_TRUE(TrackName[6].isEmpty());
  EXPECT_STORE_OK();
}

// ogr2ogr's copy of each of our files is our file byte for byte, and a line larger than a
// piece of the reader's reading comes back whole, among records that straddle the pieces.
TEST_F(Shapefile, Ogr2ogrCopiesAreOurBytes) {
  SKIP_WITHOUT("ogr2ogr");
  Add_Waypoint(QStringLiteral("Spring"), -23.5, -46.625);
  Add_Waypoint(QStringLiteral("Nowhere"), -9999, -9999);
  Add_Waypoint(QStringLiteral("Camp"), -23.25, -46.5);
  lines();
  Add_Track(30000, -20);  // 480,000 bytes of vertices
  // The lengths run from 300 to 499 points, so record sizes keep changing and the record
  // boundaries fall at varying places in the pieces read.
  for (int k = 0; k < 200; ++k) Add_Track(300 + k, -19 + k * 0.01);
  const std::int32_t points = Track_Point_Count();
  // The copies keep the names of our files, so they need a directory of their own to leave the
  // originals in place for the comparison.
  QDir().mkpath(path("copy"));
  for (ExportData kind : {ExportData::Waypoints, ExportData::Lines, ExportData::Areas}) {
    const QString name = QStringLiteral("kind%1.shp").arg(int(kind));
    ASSERT_TRUE(save(kind, name)) << int(kind);
    ASSERT_TRUE(ogr2ogr({QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), path("copy/" + name), path(name)})) << int(kind);
    for (const char* e : {"shp", "shx"}) {
      const QString ours = QFileInfo(path(name)).completeBaseName() + u'.' + QLatin1String(e);
      EXPECT_EQ(readFile(path(ours)), readFile(path("copy/" + ours))) << ours.toStdString();
    }
  }
  Reset_Store();
  Create_Default_Styles();
  ASSERT_TRUE(open(path("kind1.shp")));
  // The walk, the long line, the 200 after it and the route; the single point is no line.
  ASSERT_EQ(TrackCount, 203);
  // The file lacks the square's 4 points and the single point but adds the route's 2: 3 + 30000 +
  // 79900 + 2 = 109905.
  EXPECT_EQ(PointCount, points - 4 - 1 + 2);
  EXPECT_DOUBLE_EQ(PointLat[size_t(3 + 30000)], -20 + 30000 * 0.001);
  // The route's two points come last, so PointCount - 2 is the end of the longest of the 200
  // tracks, the one with 499 points.
  EXPECT_DOUBLE_EQ(PointLon[size_t(PointCount - 2)], -45 + 499 * 0.001);
  EXPECT_EQ(PointOwner[size_t(PointCount)], 203);
  EXPECT_STORE_OK();
}

TEST_F(Shapefile, ZInFeetAndUnsupportedTypes) {
  SKIP_WITHOUT("ogr2ogr");
  const QString z = made("z", "\"LINESTRING Z (1 1 100,2 2 200000)\",Up\n", {QStringLiteral("-lco"), QStringLiteral("SHPT=ARCZ")});
  ASSERT_TRUE(open(z, -1, [](importfile& w) { w.Option3[1]->click(); }));
  ASSERT_EQ(PointCount, 2);
  // 100 feet are 30.48 metres. 200000 feet would be 60960 metres, above the 50 km limit, so that
  // altitude is stored as 0 while the point itself is kept.
  EXPECT_FLOAT_EQ(PointAltitude[1], 30.48f);
  EXPECT_FLOAT_EQ(PointAltitude[2], 0) << "more than 50 km";
  const QString patch = made("patch", "\"POLYGON Z ((0 0 1,0 1 1,1 1 1,0 0 1))\",P\n", {QStringLiteral("-lco"), QStringLiteral("SHPT=MULTIPATCH")});
  bool asked = false;
  // This script just notes that the window appeared. The type has to be refused before the user is
  // asked anything.
  dialogs_.Drive_Windows_Of<importfile>([&asked](importfile&) { asked = true; });
  std::int32_t last = TrackCount;
  EXPECT_FALSE(Read_Shapefile(patch, last));
  EXPECT_FALSE(asked);
  const QStringList shown = messages();
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].contains(QStringLiteral("31"))) << shown[0].toStdString();
  EXPECT_EQ(PointCount, 2);
}

// Points with altitudes as GDAL writes them: X, Y, Z without M (14 words) and with M (18
// words); what we read is what ogrinfo reads.
TEST_F(Shapefile, PointZAsOgrinfoReadsIt) {
  SKIP_WITHOUT("ogr2ogr");
  SKIP_WITHOUT("ogrinfo");
  struct Case {
    const char* shpt;
    int words;
  };
  for (const Case& c : {Case{"POINTZ", 14}, Case{"POINTZM", 18}}) {
    // Drops the points of the previous pass, so that numbering starts at 1 again and the expected
    // values line up with k + 1.
    WaypointCount = 0;
    const QString file = made(c.shpt,
                              "\"POINT Z (-46.6 -23.5 812.5)\",A\n\"POINT Z (-46.5 -23.4 -3.25)\",B\n"
                              "\"POINT Z (-46.4 -23.3 0)\",C\n",
                              {QStringLiteral("-lco"), QStringLiteral("SHPT=") + QString::fromLatin1(c.shpt)});
    // Byte 104 is the content length, after the 100-byte file header and the 4-byte record number.
    // Type and three doubles are 28 bytes, 14 words; a measure adds 8 bytes, giving 18.
    EXPECT_EQ(bigAt(readFile(file), 104), c.words) << c.shpt;
    const QStringList seen = ogr({QStringLiteral("-al"), QStringLiteral("-q"), file}).split(u'\n');
    std::vector<std::array<double, 3>> expected;
    for (const QString& l : seen) {
      const QString t = l.trimmed();
      // The prefix also matches a POINT ZM line; the measure is then a fourth number, which is why
      // at least three are required and the rest ignored.
      if (!t.startsWith(QStringLiteral("POINT Z"))) continue;
      const QStringList xyz = t.mid(t.indexOf(u'(') + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
      ASSERT_GE(xyz.size(), 3) << t.toStdString();
      expected.push_back({xyz[0].toDouble(), xyz[1].toDouble(), xyz[2].toDouble()});
    }
    ASSERT_EQ(expected.size(), 3u) << c.shpt;
    ASSERT_TRUE(open(file)) << c.shpt;
    ASSERT_EQ(WaypointCount, 3) << c.shpt;
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_DOUBLE_EQ(WaypointLon[k + 1], expected[k][0]) << c.shpt << k;
      EXPECT_DOUBLE_EQ(WaypointLat[k + 1], expected[k][1]) << c.shpt << k;
      EXPECT_FLOAT_EQ(WaypointAltitude[k + 1], float(expected[k][2])) << c.shpt << k;
    }
    EXPECT_TRUE(messages().isEmpty());
  }
}

// The point kinds we do not read are refused with their type number before any question,
// the data left as it was.
TEST_F(Shapefile, PointKindsWeDoNotReadGetTheirMessage) {
  SKIP_WITHOUT("ogr2ogr");
  struct Case {
    const char* shpt;
    const char* wkt;
    int type;
  };
  const Case cases[] = {{"MULTIPOINTZ", "\"MULTIPOINT Z ((1 1 5),(2 2 6))\",M\n", 18},
                        {"POINTM", "\"POINT M (1 1 5)\",M\n", 21},
                        {"MULTIPOINTM", "\"MULTIPOINT M ((1 1 5),(2 2 6))\",M\n", 28}};
  // A waypoint that exists beforehand makes it visible if a refused file clears or adds to the
  // data.
  Add_Waypoint(QStringLiteral("Kept"), -23, -46);
  for (const Case& c : cases) {
    const QString file = made(c.shpt, c.wkt, {QStringLiteral("-lco"), QStringLiteral("SHPT=") + QString::fromLatin1(c.shpt)});
    bool asked = false;
    dialogs_.Drive_Windows_Of<importfile>([&asked](importfile&) { asked = true; });
    std::int32_t last = TrackCount;
    EXPECT_FALSE(Read_Shapefile(file, last)) << c.shpt;
    EXPECT_FALSE(asked) << c.shpt;
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 1) << c.shpt;
    EXPECT_TRUE(shown[0].contains(QStringLiteral("Data type %1 not supported.").arg(c.type))) << shown[0].toStdString();
    EXPECT_EQ(WaypointCount, 1);
    EXPECT_EQ(WaypointName[1], QStringLiteral("Kept"));
  }
}

TEST_F(Shapefile, TheFixtureWithItsNameField) {
  for (const char* file : {"gis.osm_places_free_1.shp", "gis.osm_places_free_1.shx", "gis.osm_places_free_1.dbf"})
    SKIP_WITHOUT_FIXTURE(file);
  ASSERT_TRUE(open(fixture("gis.osm_places_free_1.shp"), -1, [](importfile& w) {
    // Guards the row number used below. A failed ASSERT leaves just this lambda, so the import
    // would still go on and be judged by the checks after it.
    ASSERT_EQ(w.List1->item(4)->text(), QStringLiteral("name"));
    w.Option1[0]->click();
    w.List1->setCurrentRow(4);
  }));
  ASSERT_EQ(WaypointCount, 490);
  int numbered = 0;
  for (std::int32_t i = 1; i <= WaypointCount; ++i)
    if (WaypointName[size_t(i)] == QStringLiteral("Wpt%1").arg(i)) ++numbered;
  // Twelve places have no name in the table and get the numbered one, counted by comparing each
  // name with the waypoint's own index.
  EXPECT_EQ(numbered, 12);
}

TEST_F(Shapefile, DamagedRecordsNeverCrashAndKeepTheOthers) {
  // Three lines of two points each; the middle one is damaged in turn.
  std::vector<shp::Record> records(3);
  for (int k = 0; k < 3; ++k) records[size_t(k)].vertices = {{double(k), 0}, {double(k), 1}};
  const shp::Files good = shp::Write(shp::PolyLine, records, shp::Box_Of(records));
  // The content of record 1 is 48 bytes before the vertices and 32 of vertices, so record 2 begins
  // at 188 and its content at 196. From there the part count is at 36, the point count at 40, the
  // first part start at 44; the content length is 4 bytes before.
  const int second = 100 + 8 + 24 * 2 + 32 + 8;  // content of record 2
  // kept is the number of records that must still have parts; 0 means the count is not checked.
  // The large values are chosen to overflow: 0x40000000 points of 16 bytes are 2^34, which wraps
  // to 0 in 32 bits. A wrong length also hides where record 3 begins, so just the first survives.
  const struct {
    const char* what;
    int offset;
    std::int32_t value;
    bool bigEndian;
    size_t kept;
  } cases[] = {{"huge NumParts", second + 36, 0x7FFFFFFF, false, 2}, {"huge NumPoints", second + 40, 0x40000000, false, 2},
               {"NumPoints 0", second + 40, 0, false, 2},           {"negative NumParts", second + 36, -5, false, 2},
               {"part out of range", second + 44, 7, false, 2},     {"length past the end", second - 4, 0x7FFFFFF0, true, 1},
               {"negative length", second - 4, -1, true, 1},        {"shorter length", second - 4, 4, true, 0}};
  for (const auto& c : cases) {
    QByteArray bytes = good.shp;
    if (c.bigEndian) qToBigEndian(c.value, bytes.data() + c.offset);
    else qToLittleEndian(c.value, bytes.data() + c.offset);
    shp::Header h;
    ASSERT_TRUE(shp::Read_Header(bytes, h));
    const std::vector<shp::Shape> shapes = shp::Read_Records(bytes, h);
    size_t withParts = 0;
    for (const auto& s : shapes) withParts += s.parts.empty() ? 0 : 1;
    if (c.kept > 0) {
      EXPECT_EQ(withParts, c.kept) << c.what;
    }
    EXPECT_FALSE(shapes.front().parts.empty()) << c.what;
    // A damaged record stays in the list as a shape without parts. That keeps positions equal to
    // table rows, so the third line is still at index 2.
    if (c.kept == 2 && shapes.size() == 3) {
      EXPECT_DOUBLE_EQ(shapes[2].parts[0][0].x, 2) << c.what;
    }
  }
  // Parts out of order in a two-part record.
  records = {shp::Record{}};
  QByteArray two = good.shp;
  // Claiming two parts makes the first four bytes of the vertices the second part start. They are
  // the low half of the double 1.0, which is 0, so both parts would begin at 0. The record would
  // also need 84 bytes of content where it has 80.
  qToLittleEndian(std::int32_t(2), two.data() + second + 36);
  shp::Header h;
  shp::Read_Header(two, h);
  EXPECT_TRUE(shp::Read_Records(two, h)[1].parts.empty()) << "Parts[1] reads a coordinate's bytes";
}

TEST_F(Shapefile, AttributeTables) {
  Add_Waypoint(QString(), -23.5, -46.625);
  Add_Waypoint(QString(), -23.25, -46.5);
  WaypointComment[1].clear();
  // 300 characters exceed what a dBase character field can hold, so the column width must stop at
  // 254.
  WaypointComment[2] = QString(300, u'c');
  ASSERT_TRUE(save(ExportData::Waypoints));
  {
    BulletEngine engine;
    auto t = engine.OpenDatabase(path("out.dbf"), QStringLiteral("W"), TableReadMode);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->FieldCount(), 11);
    // Fields and records are numbered from 1, and the second argument picks the property: 1 the
    // field's name, 3 its width. A column of empty names still gets a width of 10.
    EXPECT_EQ(t->FieldInformation(2, 3).toInt(), 10) << "names all empty";
    EXPECT_EQ(t->FieldInformation(3, 3).toInt(), 254) << "the longest comment, at most 254";
    // dBase field names have at most ten characters, so the program's column title is put in
    // capitals and cut.
    EXPECT_EQ(t->FieldInformation(8, 1).toString(), ColumnNames[9].toUpper().left(10));
    t->GotoRecord(2);
    EXPECT_EQ(t->FieldValue(1).trimmed(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(t->FieldValue(10).trimmed().toDouble(), -23.25);
    engine.CloseDatabase(QStringLiteral("W"));
  }
  Reset_Store();
  Create_Default_Styles();
  lines();
  ASSERT_TRUE(save(ExportData::Lines, QStringLiteral("lines.shp")));
  BulletEngine engine;
  auto t = engine.OpenDatabase(path("lines.dbf"), QStringLiteral("T"), TableReadMode);
  ASSERT_TRUE(t);
  // The table must have one row per shape written. The filled square and the single point are left
  // out of both, leaving the walk and then the route.
  ASSERT_EQ(t->RecordCount(), 2);
  t->GotoRecord(1);
  EXPECT_EQ(t->FieldValue(2).trimmed(), QStringLiteral("Walk"));
  EXPECT_EQ(t->FieldValue(4).trimmed(), QStringLiteral("1"));
  t->GotoRecord(2);
  EXPECT_EQ(t->FieldValue(2).trimmed(), QStringLiteral("Home")) << "the route's name";
  EXPECT_TRUE(t->FieldValue(3).trimmed().isEmpty()) << "routes have no colour, style or scale";
  EXPECT_TRUE(t->FieldValue(4).trimmed().isEmpty());
  engine.CloseDatabase(QStringLiteral("T"));
}
