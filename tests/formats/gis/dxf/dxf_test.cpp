/*
 * Checks DXF export and import against exact line patterns, against handmade drawings, against
 * each other and against GDAL's ogrinfo and ogr2ogr. Exports go through save(), which prepares the
 * answer of the options window, runs the dxf row and hands back the bytes for linesOf and follows
 * to compare. Imports go through open(), which prepares the import window and adds what it reads
 * to the store. That store is global and counts from 1, so a test that reads back its own drawing
 * must reset it first. The current grid is kept both in CurrentGrid and in the library's system
 * variable 10, and tests that touch it check the two together.
 */
#include "tests/formats/gis/scripted_gis_fixture.h"

#include "core/colours.h"
#include "formats/gis/dxf/dxf_file.h"
#include "formats/gis/dxf/dxf_format.h"
#include "platform/vb.h"

#include <cmath>

namespace {

// The lines of a file, without their ends.
QStringList linesOf(const QByteArray& bytes) {
  // The writer must end its lines with CR LF; a bare LF would stay inside a line and spoil the
  // comparison. The last line end leaves one empty piece, which is dropped.
  QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  return lines;
}

// True when the lines follow the pattern, "#" standing for any number.
::testing::AssertionResult follows(const QStringList& lines, const QStringList& pattern) {
  // Equal lengths are settled first because the loop indexes both lists with the same k.
  if (lines.size() != pattern.size())
    return ::testing::AssertionFailure() << lines.size() << " lines, " << pattern.size() << " expected:\n"
                                         << lines.join(u'|').toStdString();
  for (qsizetype k = 0; k < lines.size(); ++k) {
    // A number is recognised by its first character alone, a blank for zero or more and a minus
    // below zero, as in " 821.5" and "-46.631". The values themselves need checks of their own.
    const bool ok = pattern[k] == u'#' ? (lines[k].startsWith(u' ') || lines[k].startsWith(u'-')) : lines[k] == pattern[k];
    if (!ok) return ::testing::AssertionFailure() << "line " << k + 1 << ": " << lines[k].toStdString() << " for " << pattern[k].toStdString();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// Fixture with the two directions of the format: save() writes the current store to out.dxf, and
// open() reads any drawing into it.
class Dxf : public ScriptedGisTest {
 protected:
  // One waypoint and one track of two points.
  static void smallDocument() {
    // The example's third point is the route's one point, so lowering the count and clearing its
    // owner removes the route and leaves the track's two points untouched.
    exampleDocument();
    PointCount = 2;  // the route goes
    PointOwner[3] = 0;
  }
  // One layer, black and white, geographic, texts 500 m high; or with layers and colours.
  static ExportOptions plain() {
    ExportOptions o;
    o.textHeight = 500;
    return o;
  }
  // Differs from plain() in two flags, so whatever changes in the output comes from layers and
  // colours.
  static ExportOptions layered() {
    ExportOptions o = plain();
    o.layers = o.colours = true;
    return o;
  }
  QByteArray save(const ExportOptions& options) {
    // The answer has to be in place before saveRow, which opens the options window while it runs.
    answerExport(options);
    EXPECT_TRUE(saveRow("dxf", path("out.dxf")));
    return readFile(path("out.dxf"));
  }
  // Reading adds to the store and does not clear it, so a second call in one test continues the
  // numbering of waypoints. The script works the import window before it is accepted.
  bool open(const QString& file, int grid = -1, std::function<void(importfile&)> script = {}) {
    answerImport(grid, std::move(script));
    std::int32_t last = TrackCount;
    return Read_DXF_File(file, last);
  }
  // Builds a minimal drawing with LF line ends, where our writer uses CR LF. The entities go in
  // unchanged, so each must begin with its own "  0" line and finish with a line end. The extents
  // default to 0,0 and 20,20; a test with points elsewhere passes its own.
  QString handmade(const char* name, std::initializer_list<const char*> entities, const char* extmin = " 10\n0\n 20\n0\n",
                   const char* extmax = " 10\n20\n 20\n20\n") {
    QByteArray t = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  9\n$EXTMIN\n";
    t += extmin;
    t += "  9\n$EXTMAX\n";
    t += extmax;
    t += "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n";
    for (const char* e : entities) t += e;
    t += "  0\nENDSEC\n  0\nEOF\n";
    const QString p = path(QString::fromLatin1(name));
    writeFile(p, t);
    return p;
  }
};

TEST_F(Dxf, NumbersInTheBlankSignedForm) {
  // The values cover zero, both signs, fractions below one, and magnitudes where the notation may
  // change. vb::Str is the reference: a leading blank stands where a minus would.
  const double values[] = {0, 12, -47.5, 0.5, -0.25, 1234567.125, 1e15, 1.5e-5, -23.512345, 0.0001, 123456789012345678.0};
  for (double v : values) {
    QByteArray out;
    dxf::Append_Number(out, v);
    EXPECT_EQ(QString::fromLatin1(out), vb::Str(v)) << v;
    // Append_Number adds to the end, so the buffer is emptied before the second form, a
    // single-precision value at seven digits.
    out.clear();
    dxf::Append_Number(out, double(float(v)), 7);
    EXPECT_EQ(QString::fromLatin1(out), vb::Str(double(float(v)), 7)) << v;
  }
}

TEST_F(Dxf, LayerColours) {
  // Colours become AutoCAD colour numbers, where 1 is red, 5 is blue and 7 is black or white
  // depending on the background. The near-black 1, 2, 3 gets 7 as well.
  const struct {
    int r, g, b, dxf;
  } cases[] = {{255, 0, 0, 1}, {255, 128, 128, 4}, {0, 0, 255, 5}, {202, 199, 233, 161}, {0, 0, 0, 7}, {255, 255, 255, 7}, {1, 2, 3, 7}};
  for (const auto& c : cases) EXPECT_EQ(dxf::DxfLayerColor(Rgb(c.r, c.g, c.b)), c.dxf) << c.r << "," << c.g << "," << c.b;
}

TEST_F(Dxf, FileWithoutLayersAndColours) {
  smallDocument();
  const QStringList lines = linesOf(save(plain()));
  // Without layers everything sits on layer 0 and the waypoint becomes a comment text, a circle
  // and a point, with no text for its name. Without colours the polyline has no colour group,
  // while the text and the circle carry 7.
  const QStringList pattern = {
      "  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  9", "$LUPREC", " 70", "12", "  9", "$LIMMIN",
      " 10", "#", " 20", "#", "  9", "$LIMMAX", " 10", "#", " 20", "#", "  9", "$EXTMIN", " 10", "#", " 20", "#", " 30", "#",
      "  9", "$EXTMAX", " 10", "#", " 20", "#", " 30", "#", "  9", "$TEXTSIZE", " 40", "#", "  0", "ENDSEC", "  0",
      "SECTION", "  2", "TABLES", "  0", "ENDSEC", "  0", "SECTION", "  2", "BLOCKS", "  0", "ENDSEC", "  0",
      "SECTION", "  2", "ENTITIES", "  0", "POLYLINE", "  8", "0", " 66", "1",
      "  0", "VERTEX", "  8", "0", " 10", "#", " 20", "#", " 30", "#",
      "  0", "VERTEX", "  8", "0", " 10", "#", " 20", "#", " 30", "#", "  0", "SEQEND", "  8", "0",
      "  0", "TEXT", "  8", "0", " 62", " 7", " 10", "#", " 20", "#", " 30", "#", " 40", "#", " 1", "Water", " 50", "#",
      "  0", "CIRCLE", "  8", "0", " 62", " 7", " 10", "-46.625", "20", "-23.5", "30", " 812.5", " 40", "#",
      "  0", "POINT", "  8", "0", " 10", "-46.625", "20", "-23.5", "30", " 812.5", "  0", "ENDSEC", "  0", "EOF"};
  EXPECT_TRUE(follows(lines, pattern));
  EXPECT_EQ(lines[15], QStringLiteral("-46.631"));
  EXPECT_EQ(lines[39], QStringLiteral(" 821.5"));
  // 500 m over the 0.012345 degrees (about 1374 m) of the data, in degrees.
  EXPECT_NEAR(lines[43].toDouble() / (500 * 0.012345 / (0.012345 * 3.14159265358979 / 180 * 6378137)), 1, 1e-6);
}

TEST_F(Dxf, LayersAndColours) {
  smallDocument();
  const QStringList lines = linesOf(save(layered()));
  const qsizetype tables = lines.indexOf(QStringLiteral("TABLES"));
  ASSERT_GT(tables, 0);
  // The 6 is the number of layers: TRACKLOGS, ROUTES, NAMES, COMMENTS, WAYPOINTS1 and WAYPOINTS2.
  EXPECT_TRUE(follows(lines.mid(tables + 1, 14), {"  0", "TABLE", "  2", "LAYER", "  70", "6", "  0", "LAYER", "  2", "TRACKLOGS",
                                                   "  6", "CONTINUOUS", " 70", "0"}));
  // The search runs backwards from 80 lines past TABLES to land on the entry in the layer table
  // and not on a text that uses the layer. Six lines on is the colour; a negative colour number
  // marks a DXF layer as switched off.
  const qsizetype names = lines.lastIndexOf(QStringLiteral("NAMES"), tables + 80);
  EXPECT_EQ(lines[names + 6], QStringLiteral("-7")) << "the names layer is created off";
  const qsizetype polyline = lines.indexOf(QStringLiteral("POLYLINE"));
  EXPECT_TRUE(follows(lines.mid(polyline, 7), {"POLYLINE", "  8", "TRACKLOGS", " 66", "1", " 62", " 1"})) << "red gives 1";
  const qsizetype text = lines.indexOf(QStringLiteral("TEXT"));
  EXPECT_TRUE(follows(lines.mid(text, 4), {"TEXT", "  8", "NAMES", " 62"}));
  // Fourteen lines after TEXT come the layer, the colour, three coordinates and the height, each a
  // code and a value, and then code 1 with the text. With layers on, the name is written before
  // the comment.
  EXPECT_EQ(lines[text + 14], QStringLiteral("Spring"));
  EXPECT_TRUE(lines.contains(QStringLiteral("COMMENTS")));
  EXPECT_TRUE(lines.contains(QStringLiteral("WAYPOINTS1")));
}

// An empty store is not an error: the export succeeds and the entities section opens and closes
// with nothing between.
TEST_F(Dxf, EmptyDataGiveAnEmptyDrawing) {
  const QStringList lines = linesOf(save(plain()));
  EXPECT_TRUE(follows(lines.mid(lines.indexOf(QStringLiteral("ENTITIES"))), {"ENTITIES", "  0", "ENDSEC", "  0", "EOF"}));
}

TEST_F(Dxf, CancelWritesNothingAndKeepsTheGrid) {
  smallDocument();
  // Both copies of the grid get the same value other than 0, so that a cancelled export which left
  // either of them changed would show.
  CurrentGrid = 5;
  qlrlib::LoadSystemVars(10, 5);
  dialogs_.Drive_Windows_Of<savedxf>([](savedxf& w) { w.Command2_Click(); });
  EXPECT_FALSE(saveRow("dxf", path("none.dxf")));
  EXPECT_FALSE(QFileInfo::exists(path("none.dxf")));
  EXPECT_EQ(CurrentGrid, 5);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 5);
}

// The window judges the grids by the extent of the data: UTM is offered for the example and
// withdrawn once a point lies north of 84 degrees, where UTM ends. Both windows are cancelled,
// since their state is what matters here.
TEST_F(Dxf, OffersGridsThatHoldTheData) {
  smallDocument();
  dialogs_.Drive_Windows_Of<savedxf>([](savedxf& w) {
    EXPECT_TRUE(w.Option1[1]->isEnabled()) << "UTM holds the data";
    EXPECT_EQ(w.Combo2->itemText(0), GridNames[3]);
    w.Command2_Click();
  });
  saveRow("dxf", path("none.dxf"));
  // Data north of 84 degrees leave geographic degrees only.
  Add_Waypoint(QStringLiteral("North"), 85, -46);
  dialogs_.Drive_Windows_Of<savedxf>([](savedxf& w) {
    EXPECT_FALSE(w.Option1[1]->isEnabled());
    EXPECT_FALSE(w.Option1[2]->isEnabled());
    w.Command2_Click();
  });
  saveRow("dxf", path("none.dxf"));
}

TEST_F(Dxf, WaypointsWithoutAPositionStayOut) {
  smallDocument();
  // The coordinate -9999 marks a waypoint without a position. Counted as data it would stretch the
  // extent far off the globe, so the test looks at the window's choices, the entities and the
  // $LIMMIN edge.
  Add_Waypoint(QStringLiteral("Nowhere"), -9999, -9999);
  dialogs_.Drive_Windows_Of<savedxf>([](savedxf& w) {
    EXPECT_TRUE(w.Option1[1]->isEnabled()) << "the extent is that of the placed data";
    w.result = plain();
  });
  ASSERT_TRUE(saveRow("dxf", path("out.dxf")));
  const QStringList lines = linesOf(readFile(path("out.dxf")));
  EXPECT_EQ(lines.count(QStringLiteral("CIRCLE")), 1);
  EXPECT_FALSE(lines.contains(QStringLiteral("-9999")));
  EXPECT_EQ(lines[15], QStringLiteral("-46.631"));
}

TEST_F(Dxf, OgrinfoReadsOurDrawing) {
  SKIP_WITHOUT("ogrinfo");
  smallDocument();
  // smallDocument() took the route away, so another is added to give the ROUTES layer something to
  // hold.
  Add_Route(2, QStringLiteral("Back"));
  save(layered());
  const QString out = ogr({QStringLiteral("-al"), QStringLiteral("-q"), path("out.dxf")});
  const QStringList features = out.split(QStringLiteral("OGRFeature"), Qt::SkipEmptyParts);
  QStringList layers;
  for (const QString& f : features) {
    const qsizetype at = f.indexOf(QStringLiteral("Layer (String) = "));
    // Pieces of the listing without a layer field are not features and are passed over. The 17
    // below is the length of "Layer (String) = ".
    if (at < 0) continue;
    const QString layer = f.mid(at + 17).section(u'\n', 0, 0).trimmed();
    layers << layer;
    if (layer == QLatin1String("TRACKLOGS") || layer == QLatin1String("ROUTES")) {
      EXPECT_TRUE(f.contains(QStringLiteral("LINESTRING Z ("))) << f.toStdString();
    } else if (layer == QLatin1String("WAYPOINTS1")) {
      // The circle as a closed ring around the waypoint.
      const QString ring = f.section(QStringLiteral("LINESTRING Z ("), 1).section(u')', 0, 0);
      // GDAL turns the circle into a chain of short segments. The first vertex must equal the last
      // for the ring to be closed.
      const QStringList vertices = ring.split(u',');
      ASSERT_GT(vertices.size(), 8);
      EXPECT_EQ(vertices.front(), vertices.back());
    } else if (layer == QLatin1String("WAYPOINTS2")) {
      EXPECT_TRUE(f.contains(QStringLiteral("POINT Z (-46.625 -23.5 812.5)"))) << f.toStdString();
    } else if (layer == QLatin1String("NAMES")) {
      EXPECT_TRUE(f.contains(QStringLiteral("Text (String) = Spring")));
    } else if (layer == QLatin1String("COMMENTS")) {
      EXPECT_TRUE(f.contains(QStringLiteral("Text (String) = Water")));
    }
  }
  // Comparing the whole list proves that each layer holds exactly one feature and that the
  // entities come in this order.
  EXPECT_EQ(layers, QStringList({"TRACKLOGS", "ROUTES", "NAMES", "COMMENTS", "WAYPOINTS1", "WAYPOINTS2"})) << out.toStdString();
}

TEST_F(Dxf, ReadsBackOurOwnFile) {
  exampleDocument();
  save(layered());
  const QString file = path("out.dxf");
  // Reading adds to the store, so the example must go first or the counts below would include it.
  Reset_Store();
  Create_Default_Styles();
  ASSERT_TRUE(open(file));
  // DXF keeps no difference between a track and a route, since both are polylines, and both come
  // back as tracks. One waypoint comes back as three, because its name, its comment and its point
  // are separate entities.
  EXPECT_EQ(TrackCount, 2) << "the track and the route";
  EXPECT_EQ(PointCount, 3);
  EXPECT_EQ(WaypointCount, 3) << "name, comment and point";
  EXPECT_NEAR(PointLat[2], -23.512345, 1e-9);
  EXPECT_NEAR(PointLon[2], -46.631, 1e-9);
  EXPECT_FLOAT_EQ(PointAltitude[2], 821.5f);
  EXPECT_EQ(PointOwner[3], 2);
  EXPECT_EQ(WaypointComment[1], QStringLiteral("Spring"));
  EXPECT_EQ(WaypointComment[2], QStringLiteral("Water"));
  // A point has no text of its own, so it is named and described after its number in the store,
  // here 3. Texts put their words in the comment.
  EXPECT_EQ(WaypointName[3], QStringLiteral("WAY3"));
  EXPECT_EQ(WaypointComment[3], QStringLiteral("Waypoint 3"));
  EXPECT_EQ(WaypointIcon[3], 48);
  EXPECT_EQ(WaypointStyleIndex[1], 3);
  EXPECT_NEAR(WaypointLat[3], -23.5, 1e-9);
  EXPECT_STORE_OK();
}

TEST_F(Dxf, ReadsWhatOgr2ogrWrites) {
  SKIP_WITHOUT("ogr2ogr");
  const QString in = csv(QStringLiteral("places.csv"), "WKT,name\n\"LINESTRING (-46.6 -23.5,-46.5 -23.4,-46.4 -23.45)\",line\n"
                                                   "\"POINT (-46.55 -23.42)\",spot\n");
  const QString out = path("ogr.dxf");
  ASSERT_TRUE(ogr2ogr({QStringLiteral("-f"), QStringLiteral("DXF"), out, in}));
  ASSERT_TRUE(open(out));
  ASSERT_EQ(TrackCount, 1);
  ASSERT_EQ(PointCount, 3);
  EXPECT_NEAR(PointLon[2], -46.5, 1e-9);
  EXPECT_NEAR(PointLat[3], -23.45, 1e-9);
  // The source line has no third coordinate, and the altitude is then 0.
  EXPECT_FLOAT_EQ(PointAltitude[1], 0);
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_NEAR(WaypointLon[1], -46.55, 1e-9);
  EXPECT_EQ(WaypointIcon[1], 48);
  // A point with a label style is written as MTEXT.
  const QString labels = path("labels.dxf");
  ASSERT_TRUE(ogr2ogr({QStringLiteral("-f"), QStringLiteral("DXF"), labels, in, QStringLiteral("-dialect"), QStringLiteral("SQLite"),
                       QStringLiteral("-sql"),
                       QStringLiteral("SELECT GEOMETRY, 'LABEL(f:\"Arial\",t:\"Big\")' AS OGR_STYLE FROM places WHERE name = 'spot'")}));
  ASSERT_TRUE(open(labels));
  // The second drawing is added to the first, so its label is waypoint 2. Style 4 marks a text
  // from MTEXT, where a plain TEXT gets 3.
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointStyleIndex[2], 4);
  EXPECT_EQ(WaypointComment[2], QStringLiteral("Big"));
  EXPECT_NEAR(WaypointLat[2], -23.42, 1e-9);
}

TEST_F(Dxf, HandmadeEntities) {
  // The first entity lies on a layer that is itself called LINE, which must not be taken for the
  // start of another entity. The MTEXT gives its words before its position, so the reader cannot
  // count on the order of the groups.
  const QString file = handmade(
      "hand.dxf",
      {"  0\nLINE\n  8\nLINE\n 10\n1\n 20\n2\n 30\n100\n 11\n3\n 21\n4\n 31\n100\n",
       "  0\nSPLINE\n  8\n0\n 10\n1\n 20\n1\n 30\n0\n 10\n2\n 20\n2\n 30\n0\n 10\n3\n 20\n3\n 30\n0\n 10\n4\n 20\n4\n 30\n0\n",
       "  0\nSPLINE\n 10\n5\n 20\n5\n 30\n0\n 10\n6\n 20\n6\n 30\n0\n",
       "  0\nTEXT\n 10\n10\n 20\n11\n 30\n0\n 40\n1\n  1\n  Camp  \n 50\n-30\n",
       "  0\nTEXT\n 10\n10\n 20\n11\n 30\n0\n  1\nB\n 50\n330\n", "  0\nTEXT\n 10\n10\n 20\n11\n 30\n0\n  1\nC\n 50\n270\n",
       "  0\nTEXT\n 10\n10\n 20\n11\n 30\n0\n  0\nPOINT\n 10\n7\n 20\n8\n",
       "  0\nMTEXT\n  1\n First\\Psecond \n 10\n9\n 20\n9\n 50\n45\n"});
  DefaultTrackStyle = 20;
  // This option takes the altitudes as feet: 100 becomes 30.48 m.
  ASSERT_TRUE(open(file, -1, [](importfile& w) { w.Option3[1]->click(); }));
  EXPECT_EQ(DefaultTrackStyle, 20) << "the setting stays";
  ASSERT_EQ(TrackCount, 2) << "the line and the 4-point spline; the 2-point spline leaves nothing";
  EXPECT_EQ(TrackStyle[1], 1);
  // Two points come from the line and two from the long spline, which loses its first and last
  // control points: longitudes 1, 2, 3, 4 leave 2 and 3. A spline of two points has nothing left.
  EXPECT_EQ(PointCount, 4);
  EXPECT_FLOAT_EQ(PointAltitude[1], 30.48f);
  EXPECT_FLOAT_EQ(PointAltitude[2], 30.48f);
  EXPECT_DOUBLE_EQ(PointLon[3], 2);
  EXPECT_DOUBLE_EQ(PointLon[4], 3);
  ASSERT_EQ(WaypointCount, 6);
  // The MTEXT paragraph mark \P becomes CR LF, the outer blanks are trimmed, and its rotation of
  // 45 is ignored.
  EXPECT_EQ(WaypointComment[6], QStringLiteral("First\r\nsecond"));
  EXPECT_EQ(WaypointTextAngle[6], 0);
  EXPECT_EQ(WaypointStyleIndex[6], 4);
  // Angles are kept in tenths of a degree and not above zero: -30 gives -300, 330 becomes 330 -
  // 360 = -30 and gives the same, and 270 gives -900. The text without a value still makes a
  // waypoint, described by its number, 4.
  const struct {
    const char* comment;
    int angle;
  } texts[] = {{"Camp", -300}, {"B", -300}, {"C", -900}, {"Waypoint 4", 0}};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(WaypointComment[size_t(k + 1)], QString::fromLatin1(texts[k].comment)) << k;
    EXPECT_EQ(WaypointTextAngle[size_t(k + 1)], texts[k].angle) << k;
  }
  EXPECT_DOUBLE_EQ(WaypointLon[5], 7) << "a text without its value does not take the next entity's";
  EXPECT_EQ(WaypointIcon[5], 48);
}

TEST_F(Dxf, NoExtentsGivesMessage79) {
  // Both corners at 0,0 count as a drawing without extents. The reader must stop with its message
  // before the import window opens and before any waypoint is added.
  const QString file = handmade("noext.dxf", {"  0\nPOINT\n 10\n7\n 20\n8\n"}, " 10\n0\n 20\n0\n", " 10\n0\n 20\n0\n");
  bool shown = false;
  dialogs_.Drive_Windows_Of<importfile>([&shown](importfile&) { shown = true; });
  std::int32_t last = 0;
  EXPECT_FALSE(Read_DXF_File(file, last));
  EXPECT_FALSE(shown);
  EXPECT_EQ(WaypointCount, 0);
  const QStringList shownTexts = messages();
  ASSERT_EQ(shownTexts.size(), 1);
  EXPECT_TRUE(shownTexts[0].contains(UIText[994])) << shownTexts[0].toStdString();
}

TEST_F(Dxf, HeaderStartingWithTheMinimumKeepsIt) {
  // Here $EXTMIN is the very first header variable, with no $ACADVER before it, so the search must
  // not skip the opening entry.
  QByteArray t = "  0\nSECTION\n  2\nHEADER\n  9\n$EXTMIN\n 10\n5\n 20\n6\n  9\n$EXTMAX\n 10\n7\n 20\n8\n  0\nENDSEC\n  0\nEOF\n";
  const dxf::Header h = dxf::Read_Header(t);
  EXPECT_EQ(h.status, dxf::HeaderStatus::Ok);
  EXPECT_EQ(h.xmin, 5);
  EXPECT_EQ(h.ymax, 8);
  // CR alone ends lines as well.
  t.replace('\n', '\r');
  EXPECT_EQ(dxf::Read_Header(t).xmax, 7);
}

TEST_F(Dxf, LocalGridPutsTheMinimumOnTheFalseOrigin) {
  const QString file = handmade("local.dxf", {"  0\nPOINT\n 10\n1000\n 20\n2000\n 30\n0\n", "  0\nPOINT\n 10\n1100\n 20\n2000\n 30\n0\n"},
                                " 10\n1000\n 20\n2000\n", " 10\n1100\n 20\n2100\n");
  // The drawing's minimum, 1000,2000, is laid on the typed origin. Origin_Left() is called by hand
  // because setting the text does not by itself leave the field.
  ASSERT_TRUE(open(file, -1, [](importfile& w) {
    w.Option2[0]->click();
    w.Text1->setText(QStringLiteral("-23.5"));
    w.Text2->setText(QStringLiteral("-46.6"));
    w.Origin_Left();
  }));
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-7);
  EXPECT_NEAR(WaypointLon[1], -46.6, 1e-7);
  // The latitude may differ slightly because a line due east in the local grid need not follow the
  // parallel exactly. The 100 m amount to about 0.001 degrees of longitude.
  EXPECT_NEAR(WaypointLat[2], -23.5, 1e-4);
  EXPECT_GT(WaypointLon[2], -46.6) << "100 m further east";
  EXPECT_EQ(CurrentGrid, 0);
}

TEST_F(Dxf, PredefinedGridAndTheGridComesBack) {
  const QString file = handmade("utm.dxf", {"  0\nPOINT\n 10\n333000\n 20\n7400000\n 30\n5\n"}, " 10\n332000\n 20\n7399000\n",
                                " 10\n334000\n 20\n7401000\n");
  CurrentGrid = 3;
  qlrlib::LoadSystemVars(10, 3);
  // Zone 23 has its central meridian at 45 W with easting 500000, so 333000 lies 167 km west of
  // it, near 46.6 W. Band K is in the southern hemisphere, where northing 7400000 is 2600 km below
  // the equator, near 23.5 S.
  ASSERT_TRUE(open(file, 0, [](importfile& w) { w.Text3->setText(QStringLiteral("23K")); }));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_NEAR(WaypointLat[1], -23.5, 0.05);
  EXPECT_NEAR(WaypointLon[1], -46.6, 0.1);
  // The drawing was read in another grid than the user's, so both copies of the setting must be
  // back at 3 afterwards.
  EXPECT_EQ(CurrentGrid, 3);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 3);
}
