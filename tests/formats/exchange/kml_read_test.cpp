// KML reading: the element handling by its table of cases, the fixture and gpsbabel's KML,
// our own file read back, and damaged files.

#include "tests/formats/formats_fixture.h"

#include "formats/exchange/kml_file.h"
#include "formats/exchange/kml_format.h"
#include "render/render_state.h"
#include "images/images.h"

#include <QDialog>
#include <QLabel>

namespace {

// Feeds KML to Read_KML_File and checks what lands in the program's global store of waypoints,
// tracks, points and images. The fixture's read() puts a fragment inside a kml/Document wrapper,
// writes it to in.kml and hands back the reader's result; each test then looks at the arrays,
// whose entries count from 1 up to their counters. The store is shared state that adds up over
// reads, so a test that reads twice and wants exact counts calls Reset_Store in between.
class KmlReadTest : public FormatTest {
 protected:
  // With wrap false the body is the entire file, which a document with its own XML prolog or
  // DOCTYPE needs, as these must stand before the root element.
  bool read(const QByteArray& body, bool wrap = true) {
    const QString file = path("in.kml");
    writeFile(file, wrap ? "<?xml version='1.0'?><kml xmlns='http://earth.google.com/kml/2.0'><Document>" + body + "</Document></kml>" : body);
    return Read_KML_File(file);
  }
};

TEST_F(KmlReadTest, ElementCases) {
  // Each row is a label, a KML fragment and a check of the store; the closing lambda supplies the
  // reader, so the fixture's wrapper applies. The checks use absolute counts and entry 1, so a row
  // holds only if the store is empty when its fragment is read.
  Expect_Element_Cases({
      {"lon,lat point", "<Placemark><Point><coordinates>-46.5,-23.25</coordinates></Point></Placemark>",
       [] {
         ASSERT_EQ(WaypointCount, 1);
         // KML puts longitude first: of "-46.5,-23.25" the second number is the latitude. The
         // placemark has no name, so a numbered one is made up.
         EXPECT_DOUBLE_EQ(WaypointLat[1], -23.25);
         EXPECT_DOUBLE_EQ(WaypointLon[1], -46.5);
         EXPECT_EQ(WaypointName[1], QStringLiteral("WPT001"));
         EXPECT_EQ(WaypointStyleIndex[1], 2);
         EXPECT_EQ(WaypointIcon[1], 48);
       }},
      {"lon,lat line and a bad tuple", "<Placemark><name>L</name><LineString><coordinates>1,2 x 3,4,5\n 5,6</coordinates></LineString></Placemark>",
       [] {
         ASSERT_EQ(TrackCount, 1);
         // White space parts the tuples and "x" is dropped without ending the line, which leaves
         // 1,2 then 3,4,5 then 5,6. Point 2 is therefore 3,4,5, with altitude 5.
         ASSERT_EQ(PointCount, 3);
         EXPECT_DOUBLE_EQ(PointAltitude[2], 5);
         EXPECT_EQ(TrackName[1], QStringLiteral("L"));
       }},
      {"a single tuple makes a point; a line without one no header",
       "<Placemark><LineString><coordinates>1,2,3</coordinates></LineString></Placemark>"
       "<Placemark><LineString><coordinates>x y</coordinates></LineString></Placemark>",
       [] {
         // The first line gives a track of one point. The second has no usable tuple, so it must
         // not leave an empty track behind.
         EXPECT_EQ(TrackCount, 1);
         EXPECT_EQ(PointCount, 1);
       }},
      {"multigeometry", "<Placemark><name>M</name><Style><LineStyle><color>ff0000ff</color><width>3</width></LineStyle></Style>"
                        "<MultiGeometry><Point><coordinates>1,1,1</coordinates></Point>"
                        "<LineString><coordinates>1,1,0 2,2,0</coordinates></LineString>"
                        "<Polygon><outerBoundaryIs><LinearRing><coordinates>1,1,0 2,1,0 2,2,0</coordinates></LinearRing></outerBoundaryIs></Polygon>"
                        "</MultiGeometry></Placemark>",
       [] {
         // Inside this MultiGeometry the Point yields no waypoint, while the line and the polygon
         // become one track each, both under the placemark's name.
         EXPECT_EQ(WaypointCount, 0);
         ASSERT_EQ(TrackCount, 2);
         EXPECT_EQ(TrackName[2], QStringLiteral("M"));
         // KML colours run alpha, blue, green, red, and the store keeps red in the low byte, so
         // ff0000ff without its alpha is 0x0000FF, red.
         EXPECT_EQ(TrackColour[1], 0x0000FF);
         EXPECT_EQ(TrackStyle[1], 2);
         // Style 17 marks an area: the polygon's ring gets it whatever the line width, whereas the
         // plain line takes style 2 from width 3.
         EXPECT_EQ(TrackStyle[2], 17);
       }},
      {"several points, description over lines, time",
       "<Placemark><name>P</name><description>a\nb</description><TimeInstant><timePosition>2005-01-01T00:00:10Z</timePosition>"
       "</TimeInstant><Point><coordinates>1,1,1</coordinates></Point><Point><coordinates>2,2,2</coordinates></Point></Placemark>",
       [] {
         // Both points of the one placemark become waypoints and share its name, description and
         // time; the line break in the description turns into a space.
         ASSERT_EQ(WaypointCount, 2);
         EXPECT_EQ(WaypointName[2], QStringLiteral("P"));
         EXPECT_EQ(WaypointComment[1], QStringLiteral("a b"));
         EXPECT_EQ(WaypointStyleIndex[1], 3);
         EXPECT_EQ(WaypointTime[2], Calendar_To_Seconds(2005, 1, 1, 0, 0, 10));
       }},
      {"shared styles: first id wins, no id goes to the one before, a missing url keeps the own",
       "<Style id='s'><LineStyle><color>ff00ff00</color></LineStyle></Style><Style id='s'><LineStyle><color>ff0000ff</color></LineStyle></Style>"
       "<Style><LineStyle><width>4</width></LineStyle></Style>"
       "<Placemark><styleUrl>#s</styleUrl><Style><LineStyle><color>ffff0000</color></LineStyle></Style>"
       "<LineString><coordinates>1,1 2,2</coordinates></LineString></Placemark>"
       "<Placemark><styleUrl>other.kml#s</styleUrl><Style><LineStyle><color>ffff0000</color></LineStyle></Style>"
       "<LineString><coordinates>1,1 2,2</coordinates></LineString></Placemark>",
       [] {
         ASSERT_EQ(TrackCount, 2);
         // The shared style beats the placemark's own blue, and of the two styles called "s" the
         // first, green, counts. The width 4 of the style without an id went to the second "s", so
         // this track stays at style 1.
         EXPECT_EQ(TrackColour[1], 0x00FF00);
         EXPECT_EQ(TrackStyle[1], 1);
         // "other.kml#s" does not resolve to this document's "s", so the placemark's own ffff0000
         // stays, stored as 0xFF0000.
         EXPECT_EQ(TrackColour[2], 0xFF0000);
       }},
      {"placemark after a closed folder", "<Folder><Placemark><name>in</name><Point><coordinates>1,1,0</coordinates></Point></Placemark></Folder>"
                                          "<Placemark><name>out</name><Point><coordinates>2,2,0</coordinates></Point></Placemark>",
       [] {
         // Closing the folder must not end the reading of the Document around it.
         ASSERT_EQ(WaypointCount, 2);
         EXPECT_EQ(WaypointName[2], QStringLiteral("out"));
       }},
      {"overlay hrefs: only a plain name beside the file", "<GroundOverlay><Icon><href>../x.png</href></Icon></GroundOverlay>"
                                                          "<GroundOverlay><Icon><href>http://host/x.png</href></Icon></GroundOverlay>",
       [] { EXPECT_EQ(ImageCount, 0); }},
  }, [this](const QByteArray& body) { return read(body); });
}

TEST_F(KmlReadTest, OverlaysComeBackAsImagesWithTheirBoxShiftedBack) {
  // The picture goes into the KML's folder before the read, because the second overlay names it by
  // a bare file name.
  writeFile(path("map.png"), pngBytes(qRgb(1, 2, 3)));
  ASSERT_TRUE(read("<GroundOverlay><description>First</description><LatLonBox><north>-23</north><south>-24</south></LatLonBox></GroundOverlay>"
                   "<GroundOverlay><Icon><href>map.png</href></Icon><LatLonBox><east>-46</east><west>-47</west></LatLonBox></GroundOverlay>"));
  // The first overlay has no Icon and adds no image, but its description and its north and south
  // carry over to the second, which brings only the picture, east and west. The width is -46 -
  // (-47) = 1.
  ASSERT_EQ(ImageCount, 1);
  EXPECT_FLOAT_EQ(ImageNorth[1], -23);
  EXPECT_FLOAT_EQ(ImageWidth[1], 1);
  // One string holds both texts, the description and the file name, with a null character between
  // them.
  EXPECT_EQ(ImageFileName[1], QStringLiteral("First") + QChar(0) + QStringLiteral("map.png"));
}

// An overlay's description and its picture's name are the file's words: Image Properties shows them as
// they stand, never as rich text with its links and pictures.
TEST_F(KmlReadTest, OverlayTextsShowInImagePropertiesAsTheyStand) {
  writeFile(path("<b>sheet.png"), pngBytes(qRgb(1, 2, 3)));
  const QString description = QStringLiteral("<b>x</b><a href=\"https://example.com/\">link</a><img src=\"map.png\" width=\"400\" height=\"300\">");
  ASSERT_TRUE(read("<GroundOverlay><description><![CDATA[" + description.toUtf8() +
                   "]]></description><Icon><href>&lt;b&gt;sheet.png</href></Icon>"
                   "<LatLonBox><north>-23</north><south>-24</south><east>-46</east><west>-47</west></LatLonBox></GroundOverlay>"));
  ASSERT_EQ(ImageCount, 1);
  // The dialog shows the current image, so this is set before it opens and put back to 0 at the
  // end.
  CurrentImage = 1;
  QStringList shown;
  // The handler is set up before the dialog opens, because a modal window holds the caller until
  // it is closed; reject() does that.
  dialogs_.Drive_Modal_Windows([&](QDialog& window) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
      if (!label->text().contains(u'<')) continue;
      // A QLabel left at its default format guesses from the text and would render these tags, so
      // plain text has to be set explicitly.
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
      shown << label->text();
    }
    window.reject();
  });
  Show_Image_Properties();
  // Without these two checks the test would also pass if no label held a "<" and the loop compared
  // nothing.
  EXPECT_TRUE(shown.contains(description)) << shown.join(u'|').toStdString();
  EXPECT_TRUE(shown.contains(QStringLiteral("<b>sheet.png"))) << shown.join(u'|').toStdString();
  CurrentImage = 0;
}

TEST_F(KmlReadTest, OurFileReadsBackAndDamagedFilesKeepWhatCameBefore) {
  exampleDocument();
  Add_Track(3, 5);
  TrackStyle[2] = 17;
  // The three colour bytes all differ, so a swap of red and blue on the way out or back would
  // show.
  TrackColour[2] = 0x123456;
  QString target;
  ASSERT_TRUE(Write_KML_File(path("ours.kml"), false, 0));
  Reset_Store();
  ASSERT_TRUE(Read_KML_File(path("ours.kml")));
  // One waypoint and one route point become waypoints; the route line a track.
  ASSERT_EQ(WaypointCount, 2);
  EXPECT_EQ(WaypointName[1], QStringLiteral("Spring"));
  EXPECT_EQ(WaypointIcon[1], 48);
  EXPECT_FLOAT_EQ(WaypointAltitude[1], 812.5f);
  // The example's track, the area added above and the route line.
  ASSERT_EQ(TrackCount, 3);
  EXPECT_EQ(TrackName[1], QStringLiteral("Morning walk"));
  EXPECT_EQ(TrackColour[1], 255);
  EXPECT_EQ(TrackStyle[2], 17);
  EXPECT_EQ(TrackColour[2], 0x123456);
  EXPECT_DOUBLE_EQ(PointLat[2], -23.512345);

  // Not well formed: an error, the part read before stays.
  Reset_Store();
  // The end tag </nam> does not match, so the read fails inside the second placemark; "A" was
  // complete by then and stays, "B" is not counted.
  EXPECT_FALSE(read("<Placemark><name>A</name><Point><coordinates>1,1,1</coordinates></Point></Placemark><Placemark><name>B</nam>"));
  EXPECT_EQ(WaypointCount, 1);
  EXPECT_FALSE(messages().isEmpty());
  // "zz" is no hexadecimal colour, and that alone fails the read.
  EXPECT_FALSE(read("<Placemark><Style><LineStyle><color>zz</color></LineStyle></Style><LineString><coordinates>1,1 2,2</coordinates>"
                    "</LineString></Placemark>"));
  QByteArray deep;
  for (int k = 0; k < 40; ++k) deep += "<Folder>";
  EXPECT_FALSE(read(deep));
  EXPECT_FALSE(read("<!DOCTYPE kml [<!ENTITY x SYSTEM 'file:///etc/passwd'>]><kml>&x;</kml>", false));
  // Four failed reads have run since the last reset, so this checks the store as they left it.
  EXPECT_STORE_OK();
}

TEST_F(KmlReadTest, FixtureAndGpsbabelKmlReadToWhatGpsbabelLists) {
  SKIP_WITHOUT_FIXTURE("kml-points.kml");
  file_ = fixture("kml-points.kml");
  ASSERT_TRUE(Read_KML_File(file_));
  // Without gpsbabel the test ends here, having shown only that the fixture is read.
  if (!have("gpsbabel")) return;
  const auto w = babel("-w", "kml", file_);
  // Row 0 of gpsbabel's table is the header, so row k lines up with waypoint k.
  ASSERT_EQ(std::int32_t(w.size()) - 1, WaypointCount);
  for (size_t k = 1; k < w.size(); ++k) {
    EXPECT_EQ(WaypointName[k], cell(w, k, "Name"));
    EXPECT_NEAR(WaypointLat[k], cell(w, k, "Latitude").toDouble(), 1e-9);
    EXPECT_NEAR(WaypointLon[k], cell(w, k, "Longitude").toDouble(), 1e-9);
  }
  // gpsbabel's own KML of a track and a waypoint.
  Reset_Store();
  const QString gpx = path("in.gpx");
  writeFile(gpx, "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">"
                 "<wpt lat=\"-23.25\" lon=\"-46.5\"><ele>12</ele><name>CAMP</name></wpt>"
                 "<trk><name>T1</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>3</ele></trkpt><trkpt lat=\"1.5\" lon=\"2.5\"><ele>4</ele></trkpt>"
                 "</trkseg></trk></gpx>");
  int code = 0;
  run(QStringLiteral("gpsbabel"), {"-w", "-t", "-i", "gpx", "-f", gpx, "-o", "kml,points=0", "-F", path("theirs.kml")}, &code);
  ASSERT_EQ(code, 0);
  ASSERT_TRUE(Read_KML_File(path("theirs.kml")));
  ASSERT_GE(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("CAMP"));
  EXPECT_DOUBLE_EQ(WaypointLat[1], -23.25);
  EXPECT_FLOAT_EQ(WaypointAltitude[1], 12);
  ASSERT_GE(PointCount, 2);
  // PointCount is also the index of the last point, here the second trkpt at latitude 1.5;
  // PointOwner leads from it to its track.
  EXPECT_DOUBLE_EQ(PointLat[PointCount], 1.5);
  // Its track placemark is "Path" inside a folder named after the track.
  EXPECT_EQ(TrackName[size_t(PointOwner[size_t(PointCount)])], QStringLiteral("Path"));
}

}  // namespace

namespace {

TEST_F(KmlReadTest, ViewAndImageBoxTakeTheDatumShiftBothWays) {
  useDatum(1);  // a datum other than WGS 84
  ASSERT_NE(CurrentDatum, 217);
  const QByteArray png = pngBytes(qRgb(10, 20, 30));
  addImage(QStringLiteral("Map"), QStringLiteral("map.png"), png, -47, -23, 1, 1);
  Add_Waypoint(QStringLiteral("W"), -23.5, -46.5);
  QString target;
  ASSERT_TRUE(Write_KML_File(path("shift.kml"), false, 0));
  const QByteArray bytes = readFile(path("shift.kml"));
  // If neither the writer nor the reader shifted anything, the values would still come back right;
  // this line proves that the file itself holds shifted ones.
  EXPECT_FALSE(bytes.contains("<west>-47</west>"));  // shifted to WGS 84
  Reset_Store();
  ASSERT_TRUE(Read_KML_File(path("shift.kml")));
  ASSERT_EQ(ImageCount, 1);
  // The image box is allowed 1e-4 degree, roughly 11 metres of latitude, ten times the waypoint's
  // margin.
  EXPECT_NEAR(ImageWest[1], -47, 1e-4);
  EXPECT_NEAR(ImageNorth[1], -23, 1e-4);
  EXPECT_NEAR(WaypointLat[1], -23.5, 1e-5);  // the shifts there and back agree within a metre
  EXPECT_NEAR(WaypointLon[1], -46.5, 1e-5);
}

}  // namespace
