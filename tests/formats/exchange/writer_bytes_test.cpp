// The GPX and KML documents of awkward data, byte for byte: signed zeros, tiny and huge
// numbers, non-finite altitudes, times at year ends and at the ends of the clock, names
// that need escapes, characters XML cannot hold, and text beyond ASCII.

#include "tests/formats/formats_fixture.h"

#include "formats/exchange/gpx_format.h"
#include "formats/exchange/kml_format.h"
#include "platform/xml_writer.h"

#include <QRegularExpression>
#include <cstdlib>
#include <limits>

namespace {

// Both document tests and the huge-coordinate test start from this one store, so a changed value
// here changes the expected text of the GPX and the KML alike.
class WriterBytesTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    EarthAeroMode = 0;
    CurrentImage = 0;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The sign of a zero latitude survives in GPX as -0.000000000, while KML writes plain 0. The
    // longitude 1e-7 appears as 0.000000100 in GPX and 1E-07 in KML.
    Add_Waypoint(QStringLiteral("A&B <c> \"q\" 'r'"), -0.0, 1e-7);
    // XML 1.0 cannot hold QChar(1) or the lone surrogate 0xD800, so both must vanish from the
    // output. The four UTF-8 bytes between them become a proper surrogate pair in the QString and
    // must come out whole.
    WaypointComment[1] = QStringLiteral("line\nnext\ttab") + QChar(1) + QStringLiteral(" S\u00e3o Paulo \u2713 ") +
                         QString::fromUtf8("\xF0\x9F\x98\x80") + QChar(0xD800) + QStringLiteral("x");
    WaypointTime[1] = 315619199;  // 1999-12-31T23:59:59Z
    WaypointAltitude[1] = 3.4e38f;
    WaypointIcon[1] = 0;
    // At nine decimals this longitude rounds to -180.000000000, and at the six decimals of the GPX
    // bounds the latitude rounds to 90.000000. KML keeps the digits of both. The empty name gives
    // an empty element in GPX and none in KML.
    Add_Waypoint(QString(), 89.999999999, -179.9999999995);
    WaypointComment[2].clear();
    // A time of 0 means no time, so no time element is written, whereas -1 in the track below is a
    // real moment, one second before the clock's start at 1989-12-31T00:00:00Z.
    WaypointTime[2] = 0;
    // An altitude that is not a number comes out as zero in both formats.
    WaypointAltitude[2] = nan;
    WaypointIcon[2] = 46;
    // The track must come before the route so that its six points take places 1 to 6 of the shared
    // point arrays, which the loop below fills.
    Add_Track(6, 0);
    TrackName[1] = QStringLiteral("Caf\u00e9 > Bar");
    const double lat[] = {-0.0, 1e-7, -1e-7, 45.123456789012, -89.5, 0.0000000005};
    const double lon[] = {0.0, -1e-7, 179.99999999, -0.0000000015, 12.5, -180};
    // In order: the first second of 2000, one second before the clock's zero, the two ends of the
    // 32-bit range (2058 and 1921), the last second of 2037, and no time.
    const std::int32_t time[] = {315619200, -1, std::numeric_limits<std::int32_t>::max(),
                                 std::numeric_limits<std::int32_t>::min(), 1514851199, 0};
    // Infinite altitudes become 0.000000 in GPX but 1E+308 or -1E+308 in KML. The last value shows
    // the float's real digits in GPX, -12345.677734, and seven significant ones in KML, -12345.68.
    const float alt[] = {-0.0f, 1e-7f, 1e7f, -inf, inf, -12345.678f};
    // The arrays here count from 0 and the store from 1.
    for (size_t k = 0; k < 6; ++k) {
      PointLat[k + 1] = lat[k];
      PointLon[k + 1] = lon[k];
      PointTime[k + 1] = time[k];
      PointAltitude[k + 1] = alt[k];
    }
    // The outer blanks are trimmed from the GPX route name but stay in the KML folder name, and
    // the leading one stays in the stop names of both formats.
    Add_Route(2, QStringLiteral(" <R\u00f6ute> "));
    RouteStops[1].Comment = QStringLiteral("  a & b  ");
    RouteStops[2].Symbol = 19;
  }
};

TEST_F(WriterBytesTest, GpxDocument) {
  XmlWriter w;
  // The 7 brings waypoints, routes and tracks into one document. The last argument is the time for
  // the metadata, 2038-01-01T00:00:00Z, passed in so that the bytes do not depend on the day of
  // the run.
  gpx::Write_Document(w, 7, false, 1514851200);
  EXPECT_EQ(std::string(w.Bytes().constData(), size_t(w.Bytes().size())), std::string(
      "<?xml version='1.0' encoding='UTF-8' standalone='no'?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" creator=\"GPS Quillorant\" version=\"1.1\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">"
      "<metadata><link href=\"https://www.quillorant.example/\"><text>Quillorant</text></link><time>2038-01-01T00:00:00Z"
      "</time><bounds minlat=\"-89.500000\" minlon=\"-180.000000\" maxlat=\"90.000000\" maxlon=\"180.000000\"/>"
      "</metadata><wpt lat=\"-0.000000000\" lon=\"0.000000100\"><ele>339999995214436424907732413799364296704.000000"
      "</ele><time>1999-12-31T23:59:59Z</time><name>A&amp;B &lt;c&gt; \"q\" 'r'</name><cmt>line\nnext\ttab S\xC3\xA3o Paulo \xE2\x9C\x93 \xF0\x9F\x98\x80x"
      "</cmt><desc>line\nnext\ttab S\xC3\xA3o Paulo \xE2\x9C\x93 \xF0\x9F\x98\x80x</desc><sym>Waypoint"
      "</sym></wpt><wpt lat=\"89.999999999\" lon=\"-180.000000000\"><ele>0.000000</ele><name/><cmt/>"
      "<desc/><sym>TracBack Point</sym></wpt><rte><name>&lt;R\xC3\xB6ute&gt;</name><rtept lat=\"-10.010000000\" lon=\"-50.000000000\">"
      "<ele>1.000000</ele><name> &lt;R\xC3\xB6ute&gt; -1</name><cmt>a &amp; b</cmt><desc>a &amp; b"
      "</desc><sym>Airport</sym></rtept><rtept lat=\"-10.020000000\" lon=\"-50.000000000\"><ele>2.000000"
      "</ele><name> &lt;R\xC3\xB6ute&gt; -2</name><cmt/><desc/><sym>Lodging</sym></rtept></rte><trk>"
      "<name>Caf\xC3\xA9 &gt; Bar</name><trkseg><trkpt lat=\"-0.000000000\" lon=\"0.000000000\"><ele>-0.000000"
      "</ele><time>2000-01-01T00:00:00Z</time></trkpt><trkpt lat=\"0.000000100\" lon=\"-0.000000100\">"
      "<ele>0.000000</ele><time>1989-12-30T23:59:59Z</time></trkpt><trkpt lat=\"-0.000000100\" lon=\"179.999999990\">"
      "<ele>10000000.000000</ele><time>2058-01-18T03:14:07Z</time></trkpt><trkpt lat=\"45.123456789\" lon=\"-0.000000001\">"
      "<ele>0.000000</ele><time>1921-12-12T20:45:52Z</time></trkpt><trkpt lat=\"-89.500000000\" lon=\"12.500000000\">"
      "<ele>0.000000</ele><time>2037-12-31T23:59:59Z</time></trkpt><trkpt lat=\"0.000000001\" lon=\"-180.000000000\">"
      "<ele>-12345.677734</ele></trkpt></trkseg></trk></gpx>"));
}

TEST_F(WriterBytesTest, KmlDocument) {
  XmlWriter w;
  // The view's two ranges, -1 to 1 and -2 to 2, give the centre 0, 0 of the LookAt element, and
  // 1234.5 gives its range of 1234.
  kml::Write_Document(w, false, 0, kml::View{-1, 1, -2, 2, 1234.5f}, {});
  // KML puts longitude before latitude, the reverse of the GPX attributes, and leaves a blank
  // after every vertex of a line. A route appears twice: as a line and as one placemark for each
  // stop.
  EXPECT_EQ(std::string(w.Bytes().constData(), size_t(w.Bytes().size())), std::string(
      "<?xml version='1.0' encoding='UTF-8'?><kml xmlns=\"http://earth.google.com/kml/2.0\"><Document>"
      "<name>GPS Quillorant</name><visibility>1</visibility><Style id=\"waypoint\"><Icon><href>https://maps.google.com/mapfiles/kml/pushpin/ylw-pushpin.png"
      "</href></Icon></Style><Style id=\"route\"><Icon><href>root://icons/bitmap-4.png?x=160&amp;y=0&amp;w=32&amp;h=32"
      "</href></Icon></Style><LookAt><longitude>0</longitude><latitude>0</latitude><range>1234</range>"
      "</LookAt><Folder><name>Waypoints</name><visibility>1</visibility><Placemark><name>A&amp;B &lt;c&gt; \"q\" 'r'"
      "</name><description>line\nnext\ttab S\xC3\xA3o Paulo \xE2\x9C\x93 \xF0\x9F\x98\x80x</description>"
      "<styleUrl>#waypoint</styleUrl><Point><coordinates>1E-07,0,3.4E+38</coordinates></Point></Placemark>"
      "<Placemark><styleUrl>#waypoint</styleUrl><Point><coordinates>-179.9999999995,89.999999999,0"
      "</coordinates></Point></Placemark></Folder><Folder><name>Tracklogs</name><visibility>1</visibility>"
      "<Placemark><name>Caf\xC3\xA9 &gt; Bar</name><Style><LineStyle><color>FF008000</color><width>1"
      "</width></LineStyle></Style><LineString><coordinates>0,0,0 -1E-07,1E-07,1E-07 179.99999999,-1E-07,1E+07 -1.5E-09,45.123456789012,-1E+308 12.5,-89.5,1E+308 -180,5E-10,-12345.68 "
      "</coordinates></LineString></Placemark></Folder><Folder><name>Routes</name><visibility>1</visibility>"
      "<Folder><name> &lt;R\xC3\xB6ute&gt; </name><visibility>1</visibility><Placemark><name>Route"
      "</name><Style><LineStyle><color>80008000</color><width>3</width></LineStyle></Style><LineString>"
      "<coordinates>-50,-10.01,1 -50,-10.02,2 </coordinates></LineString></Placemark><Placemark><name> &lt;R\xC3\xB6ute&gt; -1"
      "</name><description>a &amp; b</description><styleUrl>#route</styleUrl><Point><coordinates>-50,-10.01,1"
      "</coordinates></Point></Placemark><Placemark><name> &lt;R\xC3\xB6ute&gt; -2</name><styleUrl>#route"
      "</styleUrl><Point><coordinates>-50,-10.02,2</coordinates></Point></Placemark></Folder></Folder>"
      "</Document></kml>"));
}

// Coordinates far beyond the earth (damaged data) still come out as whole numbers that
// read back to the same values, never cut short.
TEST_F(WriterBytesTest, HugeCoordinatesComeOutWhole) {
  // The last value is the largest finite double, with 309 digits before the point. Longitude takes
  // the opposite sign, so both signs pass through both attributes.
  const double values[] = {1e300, -1.5e200, 1.7976931348623157e308};
  for (double v : values) {
    WaypointLat[1] = v;
    WaypointLon[1] = -v;
    XmlWriter w;
    gpx::Write_Document(w, gpx::Waypoints, false, 0);
    // The pattern allows no exponent and wants exactly nine decimals, so a number in scientific
    // form or one cut off by a short buffer finds no match.
    const QRegularExpression wpt(QStringLiteral("<wpt lat=\"(-?[0-9]+\\.[0-9]{9})\" lon=\"(-?[0-9]+\\.[0-9]{9})\">"));
    const auto m = wpt.match(QString::fromUtf8(w.Bytes()));
    ASSERT_TRUE(m.hasMatch()) << v;
    EXPECT_EQ(std::strtod(m.captured(1).toLatin1().constData(), nullptr), v);
    EXPECT_EQ(std::strtod(m.captured(2).toLatin1().constData(), nullptr), -v);
  }
}

}  // namespace
