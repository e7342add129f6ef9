// MapInfo interchange files: the symbol, pen and brush tables, the objects staged from
// the graphics and attribute files, the coordinate systems, the files written, and what
// GDAL's MapInfo driver makes of ours and we of its.

#include "tests/formats/gis_fixture.h"

#include <QLabel>
#include <QListWidget>
#include "tests/formats/tools.h"

#include "core/colours.h"
#include "core/dates.h"
#include "formats/exchange/exchange_common.h"
#include "core/library.h"
#include "formats/gis/mif/mif_file.h"
#include "formats/gis/mif/mif_format.h"
#include "formats/gis/mif/mif_symbols.h"
#include "formats/importfile.h"
#include "support/absent_window.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

#include <QRandomGenerator>
#include <cmath>

namespace {

QByteArray Lines(const char* text) { return QByteArray(text); }

// Two columns, comma delimited, in longitude and latitude. The tests below swap the CoordSys line
// by searching for its exact text; if it changed here, their replace would find nothing and they
// would run on the old system.
const char* kHeader = "Version 300\nCharset \"Neutral\"\nDelimiter \",\"\nCoordSys Earth Projection 1, 104\nColumns 2\n"
                      "  name Char(20)\n  note Char(20)\nData\n\n";

// Parses the body behind the common header and expects success. A null mid means there is no
// attribute file, while an empty string means one without lines. A failed parse is reported but
// the staging is still returned, so callers check sizes before they index.
mif::Staging Stage(const std::string& body, const char* mid = nullptr, mif::ReadOptions o = {}) {
  mif::Staging s;
  const QByteArray attributes = mid ? Lines(mid) : QByteArray();
  // Set from mid whatever the caller passed, so the options can't contradict the data.
  o.attributes = mid != nullptr;
  EXPECT_TRUE(mif::Parse(Lines((std::string(kHeader) + body).c_str()), attributes, o, s)) << body;
  return s;
}

// Direction 0 turns an icon code into a shape and sets the colour; direction 1 turns a shape into
// a code. Several codes may share a shape: 48 and 2 both give 34, and 34 comes back as 48, so the
// way back has its own column in the table.
TEST(MifSymbols, BothDirections) {
  struct Case {
    std::int16_t code, shape;
    std::int32_t colour;
    std::int16_t back;
  } cases[] = {{48, 34, 65535, 48}, {2, 34, 65535, 48}, {90, 35, 65535, 90}, {1, 52, 32768, 1},
               {194, 37, 16744576, 194}, {152, 32, 12632256, 152}, {190, 66, 8421504, 190}};
  for (const Case& c : cases) {
    // -7 is no colour in the table. It shows that direction 0 writes the colour and, set again
    // below, that direction 1 leaves it alone.
    std::int32_t colour = -7;
    EXPECT_EQ(MifSymbolHelper(0, c.code, colour), c.shape) << c.code;
    EXPECT_EQ(colour, c.colour) << c.code;
    colour = -7;
    EXPECT_EQ(MifSymbolHelper(1, c.shape, colour), c.back) << c.shape;
    EXPECT_EQ(colour, -7);
  }
  // Every shape of the set but the fallback comes back as itself; 41 is the second city.
  for (std::int16_t shape = 31; shape <= 67; ++shape) {
    std::int32_t colour = 0;
    const std::int16_t code = MifSymbolHelper(1, shape, colour);
    // 34 is what the fallback code 48 looks like, so its way back is checked against that code.
    if (shape == 34) {
      EXPECT_EQ(code, 48);
    } else {
      EXPECT_EQ(MifSymbolHelper(0, code, colour), shape == 41 ? 35 : shape) << shape;
    }
  }
  // Just outside either end of the range, below zero and zero: each gives the fallback code and no
  // table access of its own.
  for (std::int16_t shape : {30, 68, -1, 0})
    EXPECT_EQ([&] { std::int32_t c = 0; return MifSymbolHelper(1, shape, c); }(), 48);
}

// Without a main window: the reader's progress goes nowhere.
class MifReader : public ::testing::Test {
 protected:
  AbsentWindow window_;
};

// The file stores red in the high byte and the program in the low one, so 255 in a pen or brush is
// expected as 16711680 and the other way round, while green, 65280, stays the same. For a filled
// region the expected colour is the brush's; the pen decides whether there is a border, as 18
// against 17 shows.
TEST_F(MifReader, PensAndBrushes) {
  struct Case {
    const char* body;
    std::int16_t style;
    std::int32_t colour;
    // Each ring of a region and each part of a multiple line becomes a track of its own, so one
    // object can give two.
    size_t tracks;
  } cases[] = {
      {"Pline 3\n1 2\n3 4\n5 6\n    Pen (2,2,255)\n", 2, 16711680, 1},
      {"Line 1 2 3 4\n    Pen (1,63,65280)\n", 3, 65280, 1},
      {"Region 2\n  3\n0 0\n1 0\n1 1\n  3\n5 5\n6 5\n6 6\n    Pen (1,2,0)\n    Brush (2,16711680,16777215)\n", 18, 255, 2},
      {"Region 1\n  3\n0 0\n1 0\n1 1\n    Pen (1,1,0)\n    Brush (2,16711680,16777215)\n", 17, 255, 1},
      {"Region 1\n  3\n0 0\n1 0\n1 1\n    Pen (1,2,255)\n    Brush (1,16711680)\n", 1, 16711680, 1},
      {"Region 1\n  3\n0 0\n1 0\n1 1\n    Pen (1,2,255)\n    Brush (3,255)\n", 22, 16711680, 1},
      // The border takes the fill's own colour: no border of its own.
      {"Region 1\n  3\n0 0\n1 0\n1 1\n    Pen (1,2,255)\n    Brush (2,255)\n", 17, 16711680, 1},
      // Without a pen the region has no border.
      {"Region 1\n  3\n0 0\n1 0\n1 1\n    Brush (2,255)\n", 17, 16711680, 1},
      {"Pline Multiple 2\n  2\n0 0\n1 1\n  3\n2 2\n3 3\n4 4\n    Pen (1,14,0)\n", 9, 0, 2},
  };
  for (const Case& c : cases) {
    const mif::Staging s = Stage(c.body);
    ASSERT_EQ(s.tracks.size(), c.tracks) << c.body;
    // Pen and brush stand after the last part of an object, yet must reach all of its tracks, not
    // just the last.
    for (const mif::StagedTrack& t : s.tracks) {
      EXPECT_EQ(t.style, c.style) << c.body;
      EXPECT_EQ(t.colour, c.colour) << c.body;
    }
  }
  // Picks the multiple line by its place in the table, so a case added before it shifts this
  // index.
  const mif::Staging multi = Stage(cases[8].body);
  EXPECT_EQ(multi.tracks[0].x.size(), 2u);
  EXPECT_EQ(multi.tracks[1].x.size(), 3u);
  EXPECT_EQ(multi.tracks[1].y[2], 4);
  EXPECT_EQ(multi.tracks[0].name, multi.tracks[1].name);
}

// The attribute file has no keys: line n belongs to object n. An object that is skipped, like the
// text here, must still use up its line, or every later object would get the name of the one
// before it.
TEST_F(MifReader, ObjectsKeepTheirAttributeLines) {
  // A point on the last line, points without symbols, skipped kinds: each takes its line.
  const mif::Staging s = Stage(
      "Point 1 2\nPoint 3 4\n    Symbol (52,0,12)\nText \"x\"\n  1 1 2 2\nPline 2\n5 6\n7 8\nPoint 9 10",
      "\"A\",first\n\"B\",second\n\"T\",text\n\"P\",line\n\"Smith, John\",\"last, one\"\n", [] {
        mif::ReadOptions o;
        // Columns count from 0, so this is the second. Points take it as their comment and lines
        // as their name, which is why the line below is called "line" and not "P".
        o.commentField = 1;
        return o;
      }());
  ASSERT_EQ(s.waypoints.size(), 3u);
  EXPECT_EQ(s.waypoints[0].name, "A");
  // A point without a Symbol line gets the default icon, 48.
  EXPECT_EQ(s.waypoints[0].icon, 48);
  EXPECT_EQ(s.waypoints[1].name, "B");
  EXPECT_EQ(s.waypoints[1].icon, 1);
  // The comma inside the quotes doesn't split the field, and it is dropped from the value.
  EXPECT_EQ(s.waypoints[2].name, "Smith John");
  EXPECT_EQ(s.waypoints[2].comment, "last one");
  // The last point has no line end after it and must still be read.
  EXPECT_EQ(s.waypoints[2].x, 9);
  EXPECT_EQ(s.waypoints[2].y, 10);
  ASSERT_EQ(s.tracks.size(), 1u);
  EXPECT_EQ(s.tracks[0].name, "line");
  EXPECT_EQ(s.coordSys, "CoordSys Earth Projection 1, 104");
}

TEST_F(MifReader, DamagedCountsAreRefused) {
  // Counts larger than the lines that follow, zero, negative or not a number, a second ring that
  // is missing, and a last line cut off. Each must fail the whole parse and not give a shorter
  // object.
  const char* bodies[] = {"Pline 12345\n1 1\n2 2\n", "Pline 0\n", "Pline -3\n1 1\n", "Pline x\n1 1\n",
                          "Region 2\n  2\n1 1\n2 2\n", "Region 1\n  0\n", "Pline Multiple 1\n  9\n1 1\n", "Pline 2\n1 1"};
  for (const char* b : bodies) {
    mif::Staging s;
    EXPECT_FALSE(mif::Parse(Lines((std::string(kHeader) + b).c_str()), {}, {}, s)) << b;
  }
  // Counts up to what is there are read whole.
  std::string many = "Pline 12345\n";
  for (int k = 0; k < 12345; ++k) many += "1 2\n";
  EXPECT_EQ(Stage(many).tracks.at(0).x.size(), 12345u);
}

class MifFileTest : public GisTest {
 protected:
  // Writes the graphics file and, only if mid is given, the attribute file beside it. An attribute
  // file left by an earlier call under the same name stays, so tests that want none use a fresh
  // name.
  void writeMif(const QString& name, const std::string& body, const char* mid = nullptr) {
    file_ = path(name);
    writeFile(file_, QByteArray((std::string(kHeader) + body).c_str()));
    if (mid) writeFile(Mid_Path(file_), QByteArray(mid));
  }
};

TEST_F(MifFileTest, UnnamedPointsTakeTheirNumberInTheList) {
  for (int k = 0; k < 5; ++k) Add_Waypoint(QStringLiteral("w"), 1, 1);
  Add_Track(2, 5);
  writeMif("p.mif", "Point -46 -23\nPoint -46.1 -23.1\nPoint -46.2 -23.2\nPline 2\n1 1\n2 2\n");
  std::int32_t last = TrackCount;
  ASSERT_TRUE(Read_MIF_File(file_, last));
  ASSERT_EQ(WaypointCount, 8);
  // Five waypoints were there before, so the new ones are numbers 6 to 8 of the list, not 1 to 3
  // of the file.
  for (int k = 6; k <= 8; ++k) {
    EXPECT_EQ(WaypointName[size_t(k)], QStringLiteral("Waypt%1").arg(k));
    EXPECT_EQ(WaypointComment[size_t(k)], QStringLiteral("Waypoint %1").arg(k));
  }
  // The file gives x first, so the first number of a Point is the longitude.
  EXPECT_DOUBLE_EQ(WaypointLon[8], -46.2);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(last, 2);
  // The points of the imported track belong to track 2, after the one already in the store.
  EXPECT_EQ(PointOwner[size_t(PointCount)], 2);
  EXPECT_STORE_OK();
  ASSERT_EQ(shown.size(), 1u);  // no attribute file: only the datum window
  EXPECT_EQ(shown[0].layout, 3);
  // MapInfo's datum 104 is number 217 in the library, the pair checked again in the datum table
  // below.
  EXPECT_EQ(shown[0].datum, 217);
  EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Datum Indicated in MIF File:\r"))) << shown[0].text.toStdString();
}

TEST_F(MifFileTest, AttributeFieldsAndTheTrackStyleOfTheImport) {
  // A value that differs from the style expected for the new track: the Pline has no pen and gets
  // style 1, and the default must be 20 again afterwards.
  DefaultTrackStyle = 20;
  writeMif("a.mif", "Pline 2\n1 1\n2 2\nPoint 3 3\n", "x,Road,r\ny,Spring,s\n");
  // Called once for each window. DialogValue3 == 1 marks the field choice, which comes first when
  // there is an attribute file; the datum window follows.
  answer = [](const ImportRequest& q, ImportResult& r) {
    if (q.DialogValue3 == 1) {
      r.DialogValue = 1;  // names
      r.DialogSingle = 2; // comments and track names
    }
    r.DialogValue2 = 0;
  };
  std::int32_t last = 0;
  ASSERT_TRUE(Read_MIF_File(file_, last));
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].layout, 1);
  EXPECT_EQ(shown[0].attributeFile, Mid_Path(file_));
  // The track takes the comment column, 2, and not the name column, so it is "r" and not "Road".
  EXPECT_EQ(TrackName[1], "r");
  EXPECT_EQ(TrackStyle[1], 1);
  EXPECT_EQ(DefaultTrackStyle, 20);
  EXPECT_EQ(WaypointName[1], "Spring");
  EXPECT_EQ(WaypointComment[1], "s");

  // A Cancel in the field choice imports nothing.
  answer = [](const ImportRequest& q, ImportResult& r) { r.DialogValue2 = 99999; };
  ASSERT_FALSE(Read_MIF_File(file_, last));
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(WaypointCount, 1);
}

TEST_F(MifFileTest, CoordinateSystems) {
  // Transverse Mercator with an origin off the equator: the library's false northing is
  // reduced by the northing of the origin.
  writeMif("tm.mif", "Point 500000 11105000\n");
  QByteArray text = readFile(file_);
  // After the unit come the longitude and latitude of the origin, the scale, the false easting and
  // the false northing. The latitude of 10 is what makes the northing need a correction.
  text.replace("CoordSys Earth Projection 1, 104",
               "CoordSys Earth Projection 8, 104, \"m\", -51, 10, 0.9996, 500000, 10000000");
  writeFile(file_, text);
  std::int32_t last = 0;
  ASSERT_TRUE(Read_MIF_File(file_, last));
  EXPECT_EQ(UserGridOrigin, -51);
  EXPECT_EQ(UserGridOriginY, 10);
  EXPECT_EQ(UserGridScale, 0.9996);
  bool ok = false;
  QProcess p;
  p.start(QStringLiteral("cs2cs"), {QStringLiteral("-f"), QStringLiteral("%.4f"), QStringLiteral("+proj=longlat"),
                                   QStringLiteral("+ellps=WGS84"), QStringLiteral("+to"), QStringLiteral("+proj=tmerc"),
                                   QStringLiteral("+ellps=WGS84"), QStringLiteral("+lon_0=-51"), QStringLiteral("+k=0.9996")});
  // If the program can't be started the wait returns false, ok stays false and the test is skipped
  // below.
  if (p.waitForStarted(-1)) {
    // cs2cs takes longitude before latitude and answers easting before northing, so f[1] is the
    // northing of the origin, counted from the equator.
    p.write("-51 10\n");
    p.closeWriteChannel();
    p.waitForFinished(-1);
    const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).simplified().split(u' ');
    ok = f.size() >= 2;
    if (ok) {
      // The origin lies some 1105 km north of the equator, so the grid's false northing comes to
      // about 8,894,600 instead of 10,000,000.
      EXPECT_NEAR(UserGridFalseNorthing, 10000000 - f[1].toDouble(), 0.01);
    }
  }
  // The skip leaves the test here, so the position checks below run only where cs2cs answered.
  if (!ok) GTEST_SKIP() << "cs2cs not available";
  // The point one false northing plus 1105 km north of the origin lies near 20 degrees.
  EXPECT_NEAR(WaypointLat[1], 10 + 1105000 / 110700.0, 0.2);
  EXPECT_NEAR(WaypointLon[1], -51, 1e-6);
  EXPECT_EQ(CurrentGrid, 0);
}

TEST_F(MifFileTest, LinesTheCoordinateStepDoesNotTakeOpenTheExtentWindow) {
  // Layout 2 shows the extent for a system that can't be taken over: feet as unit, a parameter
  // missing, or no earth coordinates. Layout 3 is the datum window, which still opens for
  // longitude and latitude but finds no datum when the number is missing or unknown.
  struct Case {
    const char* coordSys;
    int layout;
    const char* text;
  } cases[] = {
      {"CoordSys Earth Projection 8, 104, \"ft\", -51, 0, 0.9996, 500000, 10000000", 2, "Minimum Point (1.000 ; 2.000)"},
      {"CoordSys Earth Projection 8, 104, \"m\", -51, 0, 0.9996, 500000", 2, "Minimum Point"},
      {"CoordSys NonEarth Units \"m\"", 2, "Minimum Point"},
      {"CoordSys Earth Projection 1", 3, "No compatible Datum was found!"},
      {"CoordSys Earth Projection 1, 9999", 3, "No compatible Datum was found!"},
  };
  for (const Case& c : cases) {
    shown.clear();
    writeMif("c.mif", "Point 1 2\nPoint 3 4\n");
    QByteArray text = readFile(file_);
    text.replace("CoordSys Earth Projection 1, 104", c.coordSys);
    writeFile(file_, text);
    // Cancelling keeps the store empty from case to case, and the one window shown is the one
    // under test.
    answer = [](const ImportRequest& q, ImportResult& r) { r.DialogValue2 = 99999; };
    std::int32_t last = 0;
    EXPECT_FALSE(Read_MIF_File(file_, last));
    ASSERT_EQ(shown.size(), 1u) << c.coordSys;
    EXPECT_EQ(shown[0].layout, c.layout) << c.coordSys;
    EXPECT_TRUE(shown[0].text.startsWith(QString::fromLatin1(c.text))) << shown[0].text.toStdString();
    EXPECT_EQ(WaypointCount, 0);
  }
  // Different MapInfo numbers can share a library datum, as 40 and 132 do with 88. 33 has no
  // counterpart and gives 0.
  for (auto [mapInfo, library] : {std::pair{104, 217}, {40, 88}, {132, 88}, {107, 221}, {1002, 221}, {33, 0}})
    EXPECT_EQ(mif::Library_Datum(mapInfo), library) << mapInfo;
}

TEST_F(MifFileTest, WaypointsAsWritten) {
  Add_Waypoint(QStringLiteral("Home, sweet"), -23.5, -46.25);
  WaypointComment[1].clear();
  WaypointIcon[1] = 48;
  WaypointAltitude[1] = 760;
  WaypointTextAngle[1] = 0;
  WaypointStyleIndex[1] = 4;  // the default style of display kind 3
  WaypointTime[1] = 0;
  AltitudeUnitName = QStringLiteral("m");
  // A position of -9999 is not written: the file expected below ends after a single point, and the
  // attribute file has one line.
  Add_Waypoint(QStringLiteral("nowhere"), -9999, -9999);
  file_ = path("w.mif");
  exportAnswer = ExportData::Waypoints;
  ASSERT_TRUE(saveRow("mif"));
  const QByteArray mif = readFile(file_), mid = readFile(path("w.mid"));
  EXPECT_TRUE(mif.startsWith("Version 300\r\nCharset \"WindowsLatin1\"\r\nDelimiter \",\"\r\nCoordSys Earth Projection 1, 104\r\n"
                             "Columns 10\r\n  ID Decimal (4, 0)\r\n"));
  // Longitude stands first in the Point line. The symbol is the way of icon 48 through the symbol
  // table, shape 34 and colour 65535.
  EXPECT_TRUE(mif.endsWith("  LATITUDE Decimal(10,7)\r\nData\r\n\r\nPoint -46.25 -23.5\r\n    Symbol(34,65535,6)\r\n")) << mif.toStdString();
  // A time of 0 is written as midnight of 31 December 1989.
  const QString date = General_Date_Text(QDateTime(QDate(1989, 12, 31), QTime(0, 0))).left(25);
  // Ten values for the ten columns, the third empty for the cleared comment. The comma leaves the
  // name, since it is the delimiter, and the numbers are padded with zeros to a fixed width.
  EXPECT_EQ(QString::fromLatin1(mid), QStringLiteral("1,Home sweet,,048,000760.000,") + date +
                                          QStringLiteral(",000,03,-046.2500000,-023.5000000\r\n"));
  // Only the unit name changes. The stored altitude stays 760 and is converted while writing: 760
  // * 3.28084 = 2493.438.
  AltitudeUnitName = QStringLiteral("ft");
  ASSERT_TRUE(saveRow("mif"));
  EXPECT_TRUE(readFile(path("w.mid")).contains(",002493.438,"));
  AltitudeUnitName = QStringLiteral("m");
  // Cancel writes nothing; a name without an extension is refused.
  exportAnswer.reset();
  file_ = path("none.mif");
  EXPECT_FALSE(saveRow("mif"));
  EXPECT_FALSE(QFileInfo::exists(file_));
  exportAnswer = ExportData::Waypoints;
  file_ = path("noext");
  EXPECT_FALSE(saveRow("mif"));
  const QStringList boxes = messages();
  ASSERT_EQ(boxes.size(), 1);
  EXPECT_TRUE(boxes[0].contains(QStringLiteral("Invalid File!")));
  EXPECT_FALSE(QFileInfo::exists(file_));
}

// Lines and areas go out in separate exports. Of the four objects here the first takes the walk
// and the route, the second the field, and the track with one point appears in neither.
TEST_F(MifFileTest, LinesAndRegionsAsWritten) {
  Add_Track(3, 10);
  TrackName[1] = QStringLiteral("Walk");
  TrackStyle[1] = 1;
  TrackColour[1] = 255;
  TrackDisplayLimit[1] = 0;
  Add_Track(1, 11);  // one point: no line
  Add_Track(4, 12);
  TrackName[3] = QStringLiteral("Field");
  TrackStyle[3] = 18;
  TrackColour[3] = 65280;
  Add_Route(2, QStringLiteral("Way, out"));
  file_ = path("t.mif");
  exportAnswer = ExportData::Lines;
  ASSERT_TRUE(saveRow("mif"));
  QByteArray mif = readFile(file_);
  QList<QByteArray> mid = readFile(path("t.mid")).split('\n');
  // Position of the first object, 8 being the length of "Data" with its two line ends. It is used
  // again for the second export, which works because both write the same header.
  const qsizetype data = mif.indexOf("Data\r\n\r\n") + 8;
  // The route has no colour of its own set here; its pen comes from the first entry of the colour
  // table, through the palette and with red and blue swapped.
  const QByteArray routePen = QByteArray::number(mif::Swap_Red_Blue(Palette_Colour(TrackColourTable[1])));
  EXPECT_EQ(mif.mid(data), "Pline 3\r\n-44.999 10.001\r\n-44.998 10.002\r\n-44.997 10.003\r\n    Pen(1,2,16711680)\r\n"
                           "Pline 2\r\n-50 -10.01\r\n-50 -10.02\r\n    Pen(1,73," + routePen + ")\r\n");
  ASSERT_GE(mid.size(), 2);
  // The attribute file keeps the program's own colour, 255, while the pen above has it swapped as
  // 16711680.
  EXPECT_TRUE(mid[0].startsWith("1,Walk,255,1,000000.000,")) << mid[0].toStdString();
  // Objects are numbered as they are written, so the route is 2 although a track was left out. The
  // split at the line feed leaves the carriage return at the end.
  EXPECT_EQ(mid[1], "2,Way out,0,0,0,00/00/00 00:00:00\r");
  exportAnswer = ExportData::Areas;
  ASSERT_TRUE(saveRow("mif"));
  mif = readFile(file_);
  // Style 18 goes out as a solid brush with a black pen, the same pairing that the reader turns
  // back into 18.
  EXPECT_EQ(mif.mid(data), "Region 1\r\n   4\r\n-44.999 12.001\r\n-44.998 12.002\r\n-44.997 12.003\r\n-44.996 12.004\r\n"
                           "    Pen(1,2,0)\r\n    Brush(2,65280)\r\n");
  EXPECT_TRUE(readFile(path("t.mid")).startsWith("1,Field,65280,18,000000.000,"));
}

TEST_F(MifFileTest, GdalReadsOursAndWeReadGdals) {
  if (!have("ogrinfo") || !have("ogr2ogr")) GTEST_SKIP() << "GDAL not installed";
  Add_Track(3, 10);
  TrackName[1] = QStringLiteral("Walk");
  TrackColour[1] = 255;
  TrackStyle[1] = 2;
  Add_Track(3, 12);
  TrackStyle[2] = 24;
  TrackColour[2] = 0x00FF00;
  TrackName[2] = QStringLiteral("Wood");
  file_ = path("ours.mif");
  exportAnswer = ExportData::Areas;
  ASSERT_TRUE(saveRow("mif"));
  // Only the track with an area style is in this file, hence one feature.
  QString info = run(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), file_});
  EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 1"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("WGS 84"))) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("NAME (String) = Wood")));
  EXPECT_TRUE(info.contains(QStringLiteral("STYLE (Integer) = 24")) || info.contains(QStringLiteral("STYLE (Real) = 24")))
      << info.toStdString();
  // GDAL's releases differ in the type they report and in the case of the hex digits, so either
  // spelling passes.
  EXPECT_TRUE(info.contains(QStringLiteral("BRUSH(fc:#00ff00")) || info.contains(QStringLiteral("BRUSH(fc:#00FF00")))
      << info.toStdString();
  exportAnswer = ExportData::Lines;
  ASSERT_TRUE(saveRow("mif"));
  info = run(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), file_});
  EXPECT_TRUE(info.contains(QStringLiteral("PEN(w:2px,c:#ff0000")) || info.contains(QStringLiteral("PEN(w:2px,c:#FF0000")))
      << info.toStdString();

  // Ours back: one track with its style and colour.
  Reset_Store();
  std::int32_t last = 0;
  // Column 1 is the name in our own files and serves for points and tracks alike.
  answer = [](const ImportRequest& q, ImportResult& r) { r.DialogValue = 1; r.DialogSingle = 1; r.DialogValue2 = 0; };
  ASSERT_TRUE(Read_MIF_File(file_, last));
  ASSERT_EQ(TrackCount, 1);
  EXPECT_EQ(TrackName[1], "Walk");
  EXPECT_EQ(TrackStyle[1], 2);
  EXPECT_EQ(TrackColour[1], 255);
  EXPECT_NEAR(PointLat[3], 10.003, 1e-12);

  // GDAL's file: LF line ends, "Line", quoted names, symbols, pens and brushes.
  const QString csv = path("in.csv");
  writeFile(csv, "WKT,name,note\n\"POINT (-46.25 -23.5)\",\"Smith, John\",first\n"
                 "\"LINESTRING (-46 -23,-46.1 -23.1)\",L2,line\n"
                 "\"POLYGON ((-46 -23,-46.1 -23.1,-46.2 -23,-46 -23))\",R1,area\n");
  const QString gdal = path("gdal.mif");
  int code = 0;
  run(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("MapInfo File"), QStringLiteral("-dsco"),
                                  QStringLiteral("FORMAT=MIF"), QStringLiteral("-a_srs"), QStringLiteral("EPSG:4326"), gdal, csv,
                                  QStringLiteral("-oo"), QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"), QStringLiteral("-oo"),
                                  QStringLiteral("KEEP_GEOM_COLUMNS=NO")},
      &code);
  ASSERT_EQ(code, 0);
  // Makes sure the input really has bare line feeds, or the read below would not test them.
  ASSERT_FALSE(readFile(gdal).contains('\r'));
  Reset_Store();
  // Names from the first column and comments from the second; the tracks therefore get "line" and
  // "area", not L2 and R1.
  answer = [](const ImportRequest& q, ImportResult& r) { r.DialogValue = 0; r.DialogSingle = 1; r.DialogValue2 = 0; };
  ASSERT_TRUE(Read_MIF_File(gdal, last));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], "Smith John");
  EXPECT_EQ(WaypointComment[1], "first");
  EXPECT_EQ(WaypointIcon[1], 90);  // GDAL's default symbol 35
  ASSERT_EQ(TrackCount, 2);
  EXPECT_EQ(TrackName[1], "line");
  EXPECT_EQ(TrackName[2], "area");
  // Two points of the line and four of the ring, whose closing point is kept.
  EXPECT_EQ(PointCount, 6);
  EXPECT_EQ(TrackStyle[2], 1);  // GDAL's brush 1: no fill
  EXPECT_STORE_OK();
}

// After damage a read may fail or succeed, but a failed one must leave every count as it was, and
// the store must be consistent either way.
TEST_F(MifFileTest, DamagedFilesLeaveTheDataAlone) {
  Add_Waypoint(QStringLiteral("keep"), 1, 1);
  Add_Track(3, 2);
  const std::string good = std::string(kHeader) +
                           "Point 1 2\n    Symbol (35,0,12)\nPline Multiple 2\n  2\n0 0\n1 1\n  3\n2 2\n3 3\n4 4\n"
                           "    Pen (1,2,0)\nRegion 1\n  4\n0 0\n1 0\n1 1\n0 0\n    Pen (1,2,0)\n    Brush (2,255,0)\n"
                           "Line 1 2 3 4\n";
  // One line for each of the four objects in the file above.
  const std::string mid = "a,b\nc,d\ne,f\ng,h\n";
  QRandomGenerator random(36);
  for (int round = 0; round < 120; ++round) {
    std::string m = good, d = mid;
    // Forty rounds each of a shortened file, of six overwritten bytes, and of a false count. Only
    // the last kind also shortens the attribute file, from nothing to its full length.
    if (round < 40) m = m.substr(0, size_t(random.bounded(int(m.size()))));
    else if (round < 80) {
      for (int k = 0; k < 6; ++k) m[size_t(random.bounded(int(m.size())))] = char(random.bounded(256));
    } else {
      const char* huge[] = {"2147483648", "-5", "99999999999", "0", "1e300", "nan"};
      // The first match is the point count of the second part of the multiple line; the header
      // holds no such text. The replacement covers the four characters with the line end, which is
      // added again.
      const size_t at = m.find("  3\n");
      m.replace(at, 4, std::string("  ") + huge[round % 6] + "\n");
      d = d.substr(0, size_t(random.bounded(int(d.size()) + 1)));
    }
    writeFile(path("m.mif"), QByteArray(m.data(), qsizetype(m.size())));
    writeFile(path("m.mid"), QByteArray(d.data(), qsizetype(d.size())));
    const std::int32_t waypoints = WaypointCount, points = PointCount, tracks = TrackCount;
    std::int32_t last = TrackCount;
    const bool read = Read_MIF_File(path("m.mif"), last);
    EXPECT_STORE_OK() << round;
    if (!read) {
      EXPECT_EQ(WaypointCount, waypoints);
      EXPECT_EQ(PointCount, points);
      EXPECT_EQ(TrackCount, tracks);
    }
    messages();
  }
}

TEST_F(MifFileTest, TheRealDatumWindowProposesTheFilesDatum) {
  int proposed = -1;
  QString label;
  dialogs_.Drive_Windows_Of<importfile>([&](importfile& w) {
    proposed = w.Combo1->currentData().toInt();
    label = w.Label12->text();
    w.Command1_Click();
  });
  // The current datum has to differ from the file's, or there would be no shift to check.
  useDatum(88);
  writeMif("d.mif", "Point -46.25 -23.5\n");
  std::int32_t last = 0;
  const bool read = Read_MIF_File(file_, last);
  // The driver holds references to locals of this test, so it is removed before an ASSERT can
  // leave the function.
  dialogs_.Drive_Windows_Of<importfile>(nullptr);
  ASSERT_TRUE(read);
  EXPECT_EQ(proposed, 217);
  EXPECT_TRUE(label.startsWith(QStringLiteral("Datum Indicated in MIF File:\r"))) << label.toStdString();
  EXPECT_EQ(CurrentDatum, 88);
  ASSERT_EQ(WaypointCount, 1);
  // Shifted from WGS 84 into the current datum.
  double lat = -23.5, lon = -46.25;
  qlrlib::ConvDatum(&lat, &lon, 217, 88);
  EXPECT_DOUBLE_EQ(WaypointLat[1], lat);
  EXPECT_DOUBLE_EQ(WaypointLon[1], lon);
  // Without this the two checks above would also pass if ConvDatum had changed nothing.
  EXPECT_NE(WaypointLat[1], -23.5);
}

TEST_F(MifFileTest, TheRealFieldPanelPicksNamesAndComments) {
  writeMif("f.mif", "Point 1 2\nPoint 3 4\n", "1,Spring,water\n2,\"Smith, John\",well\n");
  QStringList offered;
  dialogs_.Drive_Windows_Of<importfile>([&](importfile& w) {
    // Both windows are of the same class; only the field choice has DialogValue3 == 1, and the
    // datum window is just accepted.
    if (w.request.DialogValue3 == 1) {
      for (int r = 0; r < w.List1->count(); ++r) offered << w.List1->item(r)->text();
      // The button chooses what the next list row is assigned to, so each must be checked before
      // its row is picked: row 1 for the names, then row 2 for the comments.
      w.Option1[0]->setChecked(true);
      w.List1->setCurrentRow(1);
      w.Option1[1]->setChecked(true);
      w.List1->setCurrentRow(2);
    }
    w.Command1_Click();
  });
  std::int32_t last = 0;
  const bool read = Read_MIF_File(file_, last);
  dialogs_.Drive_Windows_Of<importfile>(nullptr);
  ASSERT_TRUE(read);
  EXPECT_GE(offered.size(), 3);
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[1], "Spring");
  EXPECT_EQ(WaypointComment[1], "water");
  EXPECT_EQ(WaypointName[2], "Smith John");
  EXPECT_EQ(WaypointComment[2], "well");
  EXPECT_STORE_OK();
}

// The panel shows the file's values and field names as they stand.
TEST_F(MifFileTest, TheFieldPanelShowsTheFilesWordsAsTheyStand) {
  // The second column looks like markup. A QLabel left on its automatic format would take it for
  // rich text and not show it as written.
  writeMif("m.mif", "Point 1 2\n", "1,<b>x</b><img src=\"y.png\" width=\"400\" height=\"300\">,well\n");
  QStringList texts;
  bool plain = true;
  dialogs_.Drive_Windows_Of<importfile>([&](importfile& w) {
    if (w.request.DialogValue3 == 1) {
      // Moving to the row makes the panel show the value of that column in its labels.
      w.List1->setCurrentRow(1);
      for (QLabel* label : {w.Label3, w.Label5[0], w.Label5[1]}) {
        texts << label->text();
        plain = plain && label->textFormat() == Qt::PlainText;
      }
    }
    w.Command1_Click();
  });
  std::int32_t last = 0;
  const bool read = Read_MIF_File(file_, last);
  dialogs_.Drive_Windows_Of<importfile>(nullptr);
  ASSERT_TRUE(read);
  // Also proves that the field window was opened: plain starts as true and would stay so if no
  // label had been looked at.
  EXPECT_TRUE(texts.join(u'|').contains(QStringLiteral("<b>x</b><img src=\"y.png\" width=\"400\" height=\"300\">")))
      << texts.join(u'|').toStdString();
  EXPECT_TRUE(plain);
}

}  // namespace
