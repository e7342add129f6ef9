// KML as written: the document of the data, the viewer file and the two live documents,
// checked by xmllint, gpsbabel and GDAL where they have a say.

#include "tests/formats/formats_fixture.h"

#include "core/colours.h"
#include "core/program_state.h"
#include "formats/exchange/exchange_common.h"
#include "formats/exchange/kml_file.h"
#include "formats/exchange/kml_format.h"
#include "platform/vb.h"
#include "platform/xml_writer.h"
#include "render/render_state.h"

#include <QTemporaryDir>

#include <charconv>
#include <functional>
#include <cmath>
#include <random>
#include <string>

namespace {

// Checks the KML the program writes, starting with its building blocks: number formatting is
// compared with reference conversions and XML escaping with fixed bytes. The fixture's tests then
// fill the global store, call Write_KML_File or Write_Realtime_KML and search the file's bytes for
// exact fragments. Those fragments depend on the view and live settings that SetUp fixes, so a
// change there changes the expected text. Where xmllint, ogrinfo or gpsbabel is installed, some
// documents are also read by it.
class KmlWriteTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    EarthAeroMode = 0;
    EarthLockZoom = -1;
    EarthRefresh = 3;
    EarthTilt = 45;
    EarthHeading = 0;
    NavShipType = 1;
    CurrentImage = 0;
    // The LookAt aims at the middle of this box: (-24 - 23) / 2 = -23.5 and (-47 - 46) / 2 =
    // -46.5.
    ViewLatMin = -24;
    ViewLatMax = -23;
    ViewLonMin = -47;
    ViewLonMax = -46;
    // The fraction tells cutting from rounding: the expected range is 102345, where rounding would
    // give 102346.
    ViewWidthMetres = 102345.75f;
  }
  // Saves in full-document mode. A failed write is reported but does not stop the test, and the
  // path is returned either way.
  QString save(const QString& name) {
    file_ = path(name);
    QString target, error;
    EXPECT_TRUE(Write_KML_File(file_, false, 0, &error)) << error.toStdString();
    return file_;
  }
};

TEST(ExchangeNumbers, GeneralFormMatchesBasicStr) {
  // The list covers both signs, fractions below 1, very large and very small sizes, and the limit
  // of seven digits: 1234567 just fits, 12345678 does not.
  const double values[] = {0.5, -0.25, 1, -46.625, 123456789012345.0, 1e15, 1.5e-5, 0.0001, 0.00012345, -23.512345,
                           812.5, 1e-300, 3.14159265358979, 2.0 / 3, -1e20, 100, 1234567.0, 12345678.0};
  for (double v : values)
    for (int digits : {7, 15}) {
      QString expected = vb::Str(v, digits);
      // Basic's Str keeps a leading space where a minus sign would go; General writes none, so it
      // is cut before comparing.
      if (expected.startsWith(u' ')) expected.remove(0, 1);
      EXPECT_EQ(exchange::General(v, digits), expected) << v << " " << digits;
    }
  QByteArray spaced;
  exchange::Append_General(spaced, 0.5, 7, true);
  // The last argument asks for that leading space, and the form has no zero before the decimal
  // point.
  EXPECT_EQ(spaced, " .5");
}

// Many values of every size, short and long, as doubles and as floats widened.
TEST(ExchangeNumbers, GeneralFormMatchesBasicStrOnRandomValues) {
  // A fixed seed repeats the same sequence on each run, so a failure can be reproduced.
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-12, 20), decimals(0, 9);
  for (int k = 0; k < 50000; ++k) {
    // Scaling by a power of ten from -12 to 20 spreads the sizes evenly over the exponents; a
    // plain uniform range would give almost no small numbers.
    const double raw = mantissa(rng) * std::pow(10.0, exponent(rng));
    const double scale = std::pow(10.0, decimals(rng));
    // Odd multiples of a power of two end in 5: some are halves at the last digit kept.
    const double half = (2 * (k % 4096) + 1) / std::pow(2.0, 1 + k % 40);
    const double values[] = {raw, std::round(raw * scale) / scale, double(float(raw)), double(float(std::round(raw * 100) / 100)),
                             half, -half * 1000};
    for (double v : values)
      for (int digits : {7, 15}) {
        QString expected = vb::Str(v, digits);
        if (expected.startsWith(u' ')) expected.remove(0, 1);
        // ASSERT ends the test at the first mismatch; with 50000 rounds of six values and two
        // widths, EXPECT could report up to 600000.
        ASSERT_EQ(exchange::General(v, digits), expected) << v << " " << digits;
      }
  }
}

// Fixed decimals as the exact conversion gives them, halves and near halves included.
TEST(ExchangeNumbers, FixedFormMatchesTheExactConversion) {
  std::mt19937_64 rng(5);
  std::uniform_real_distribution<double> mantissa(-10, 10);
  std::uniform_int_distribution<int> exponent(-12, 6), odd(0, 5000);
  // The reference is std::to_chars, which rounds from the exact binary value. The largest double
  // needs 309 digits before the point, so with sign, point and nine decimals 400 characters are
  // enough.
  const auto exact = [](double v, int decimals) {
    char b[400];
    return std::string(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals).ptr);
  };
  const auto ours = [](double v, int decimals) {
    // FixedRoom has to hold the longest result as well, since the last loop passes the most
    // negative double with nine decimals.
    char b[exchange::FixedRoom];
    return std::string(b, exchange::Write_Fixed(b, v, decimals));
  };
  for (int k = 0; k < 50000; ++k) {
    const double raw = mantissa(rng) * std::pow(10.0, exponent(rng));
    // Exact halves at the last decimal (k / 1024 and the like) and their neighbours.
    const double half = (2 * odd(rng) + 1) / 1024.0;
    const double values[] = {raw, double(float(raw)), half, -half, std::nextafter(half, 1.0), std::nextafter(half, 0.0),
                             std::round(raw * 1e9) / 1e9 + 5e-10};
    for (double v : values)
      for (int decimals : {6, 9}) ASSERT_EQ(ours(v, decimals), exact(v, decimals)) << v << " " << decimals;
  }
  // Edge values: a negative zero, a negative number that rounds to zero, the largest sizes, a run
  // of nines at the edge of carrying into a new digit, and half a unit of the ninth decimal.
  for (double v : {-0.0, -1e-12, 1e300, -1.7976931348623157e308, 9999.9999999995, 0.0000000005})
    EXPECT_EQ(ours(v, 9), exact(v, 9)) << v;
}

TEST(XmlWriterTest, EscapesAndDropsWhatXmlCannotHold) {
  XmlWriter w;
  w.Start(QStringLiteral("a"));
  // The line break must become &#10;, because an XML reader turns a bare one inside an attribute
  // into a space.
  w.Attribute(QStringLiteral("id"), QStringLiteral("x\"<&\n"));
  // U+0001 and U+FFFE are not allowed in XML 1.0 and vanish from the output; the tab is allowed
  // and stays, and U+00E9 comes out as its two UTF-8 bytes.
  w.Text(QStringLiteral("1 < 2 & 3 > 2") + QChar(1) + QChar(0xFFFE) + QStringLiteral("\xE9\t"));
  w.Start(QStringLiteral("b"));
  w.End();
  // Only "b" has been ended by now; Finish closes the "a" that is still open. Having no content,
  // "b" shrinks to <b/>.
  w.Finish();
  EXPECT_EQ(w.Bytes(), QByteArray("<a id=\"x&quot;&lt;&amp;&#10;\">1 &lt; 2 &amp; 3 &gt; 2\xC3\xA9\t<b/></a>"));
}

TEST_F(KmlWriteTest, SavedDocumentCarriesStylesWidthsNamesAndColours) {
  exampleDocument();
  WaypointName[1] = QStringLiteral("Spring & <well>");
  // Adds tracks 2, 3 and 4 with two points each: two line styles and the area style 17, which is
  // written as a Polygon.
  for (std::int16_t style : {3, 4, 17}) {
    Add_Track(2, -20.0 - style);
    TrackStyle[size_t(TrackCount)] = style;
  }
  // A name of blanks counts as no name, so the document must show "Track 0002"; the emptied route
  // name below gives "Route 0001" in the same way.
  TrackName[2] = QStringLiteral("   ");
  TrackColour[2] = Rgb(0x11, 0x22, 0x33);
  RouteStops[1].RouteName.clear();
  const QString file = save(QStringLiteral("all.kml"));
  const QByteArray bytes = readFile(file);
  EXPECT_TRUE(bytes.startsWith("<?xml version='1.0' encoding='UTF-8'?><kml xmlns=\"http://earth.google.com/kml/2.0\"><Document>"
                               "<name>GPS Quillorant</name><visibility>1</visibility>"));
  // Red 11, green 22, blue 33 come out in KML's order of alpha, blue, green, red: FF332211. Style
  // 3 gives width 4.
  EXPECT_TRUE(bytes.contains("<name>Track 0002</name><Style><LineStyle><color>FF332211</color><width>4</width>"));
  EXPECT_TRUE(bytes.contains("<width>3</width>"));
  EXPECT_TRUE(bytes.contains("<Polygon><altitudeMode>relativeToGround</altitudeMode><outerBoundaryIs><LinearRing><coordinates>"));
  EXPECT_TRUE(bytes.contains("<name>Route 0001</name><visibility>1</visibility><Placemark><name>Route</name>"));
  // Tuples are longitude, latitude, altitude, and each is followed by a space, the last one too.
  EXPECT_TRUE(bytes.contains("<coordinates>-46.63,-23.51,820 -46.631,-23.512345,821.5 </coordinates>"));
  EXPECT_TRUE(bytes.contains("<name>Spring &amp; &lt;well&gt;</name><description>Water</description>"));
  // No selection and no current image: the view.
  EXPECT_TRUE(bytes.contains("<LookAt><longitude>-46.5</longitude><latitude>-23.5</latitude><range>102345</range></LookAt>"));

  if (have("xmllint")) {
    int code = 0;
    // The --nonet option keeps xmllint off the network, so the check depends on the file alone.
    run(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--nonet"), file}, &code);
    EXPECT_EQ(code, 0);
  }
  if (have("ogrinfo")) {
    int code = 0;
    const QString out = run(QStringLiteral("ogrinfo"), {QStringLiteral("-ro"), QStringLiteral("-al"), QStringLiteral("-so"), file}, &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(out.contains(QStringLiteral("Layer name: Waypoints")));
  }
  if (have("gpsbabel")) {
    const auto w = babel("-w", "kml", file);
    // The header row plus at least one waypoint, which makes w[1] valid below.
    ASSERT_GE(w.size(), 2u);
    const int name = column(w, "Name"), lat = column(w, "Latitude"), lon = column(w, "Longitude"), ele = column(w, "Altitude");
    ASSERT_GE(name, 0);
    EXPECT_EQ(w[1].value(name), QStringLiteral("Spring & <well>"));
    EXPECT_DOUBLE_EQ(w[1].value(lat).toDouble(), -23.5);
    EXPECT_DOUBLE_EQ(w[1].value(lon).toDouble(), -46.625);
    EXPECT_DOUBLE_EQ(w[1][ele].toDouble(), 812.5);
    const auto t = babel("-t", "kml", file);
    // 2 + 3 x 2 track points (areas are read as tracks too) and the route line.
    EXPECT_GE(t.size(), 1u + 8u);
    EXPECT_DOUBLE_EQ(cell(t, 2, "Latitude").toDouble(), -23.512345);
  }
}

TEST_F(KmlWriteTest, ViewerModeWithNothingSelectedWritesOnlyTheView) {
  exampleDocument();
  QString target = path("temp.kml");
  ASSERT_TRUE(Write_KML_File(target, true, 0));
  const QByteArray bytes = readFile(target);
  // The LookAt follows straight after the last Style, so no folder of waypoints, tracks or routes
  // was written.
  EXPECT_TRUE(bytes.endsWith("</Style><LookAt><longitude>-46.5</longitude><latitude>-23.5</latitude><range>102345</range>"
                             "</LookAt></Document></kml>"));
  // A selected point widens to its track; the LookAt goes.
  SelectedPointCount = 1;
  // Only point 2 is selected, yet both points of its track must appear in the coordinates.
  SelectedPoints[1] = 2;
  ASSERT_TRUE(Write_KML_File(target, true, 0));
  const QByteArray selected = readFile(target);
  EXPECT_FALSE(selected.contains("LookAt"));
  EXPECT_TRUE(selected.contains("<coordinates>-46.63,-23.51,820 -46.631,-23.512345,821.5 </coordinates>"));
  EXPECT_FALSE(selected.contains("Routes"));
  // Widening to the track serves the file alone; the user's selection must be left as it was.
  EXPECT_EQ(SelectedPointCount, 1);
}

TEST_F(KmlWriteTest, ImagesGoBesideTheSavedFileUnderPlainNames) {
  const QByteArray png = pngBytes(qRgb(200, 10, 10));
  addImage(QStringLiteral("Old map"), QStringLiteral("../../evil.png"), png, -47, -23, 1, 1);
  QString target;
  ASSERT_TRUE(Write_KML_File(path("img.kml"), false, 0));
  const QByteArray bytes = readFile(path("img.kml"));
  // The name element keeps the text from the data, but the link and the copy use only its last
  // part, so the picture lands beside the document and not two folders up.
  EXPECT_TRUE(bytes.contains("<GroundOverlay><name>../../evil.png</name><description>Old map</description><Icon><href>evil.png</href>"));
  // The box is worked out from the west and north corner and the size: south = -23 - 1 = -24, east
  // = -47 + 1 = -46.
  EXPECT_TRUE(bytes.contains("<LatLonBox><north>-23</north><south>-24</south><east>-46</east><west>-47</west></LatLonBox>"));
  EXPECT_EQ(readFile(path("evil.png")), png);
  // The viewer with the current image refers to its working copy.
  QString temp = path("temp.kml");
  ASSERT_TRUE(Write_KML_File(temp, true, 1));
  EXPECT_TRUE(readFile(temp).contains(("<href>" + Image_Working_Copy(1) + "</href>").toUtf8()));
}

// What lies beside the saved file under a picture's name is never replaced unless it is that
// picture: the copy takes a free name and the document links to the name it took.
TEST_F(KmlWriteTest, PictureCopiesNeverReplaceAnotherFile) {
  const QByteArray red = pngBytes(qRgb(200, 10, 10)), blue = pngBytes(qRgb(10, 10, 200));
  // Link targets lie in a separate folder, so a write that followed a link would show up there.
  QTemporaryDir outside;
  const QString elsewhere = QDir(outside.path()).filePath("elsewhere");
  struct Case {
    const char* what;
    const char* name;                        // the picture's name in the data
    std::function<void(const QString&)> put;  // what lies beside under that name before
    const char* href;                        // where the copy goes
  };
  // The lambdas capture the pictures and the link target by reference, so those must outlive this
  // table. The row "img.kml" gives the picture the document's own name, and it is the picture that
  // has to move aside.
  const Case cases[] = {
      {"a free name", "sheet.png", [](const QString&) {}, "sheet.png"},
      {"a file of the user's", "sheet.png", [](const QString& at) { writeFile(at, "not mine"); }, "sheet_2.png"},
      {"the same picture", "sheet.png", [&](const QString& at) { writeFile(at, red); }, "sheet.png"},
      {"the document's own name", "img.kml", [](const QString&) {}, "img_2.kml"},
      {"a folder", "sheet.png", [](const QString& at) { QDir().mkpath(at); }, "sheet_2.png"},
      {"a link leading nowhere", "sheet.png",
       [&](const QString& at) { QFile::link(elsewhere, at); }, "sheet_2.png"},
      {"a link to another file", "sheet.png",
       [&](const QString& at) {
         writeFile(elsewhere, "not mine");
         QFile::link(elsewhere, at);
       },
       "sheet_2.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no images and a new folder, so no copy from an earlier case can take a
    // name.
    ImageCount = 0;
    QTemporaryDir folder;
    // The dangling link needs this target missing, so it is removed before each case.
    QFile::remove(elsewhere);
    const QString beside = QDir(folder.path()).filePath(QString::fromLatin1(c.name));
    c.put(beside);
    const QFileInfo before(beside);
    // exists() follows a link, so a link that is there but whose target is not marks the dangling
    // case. isFile() follows it too, so a link to a file counts as a file.
    const bool file = before.isFile(), link = before.isSymLink(), folderThere = before.isDir(), nowhere = link && !before.exists();
    const QByteArray held = file ? readFile(beside) : QByteArray();
    addImage(QStringLiteral("Old map"), QString::fromLatin1(c.name), red, -47, -23, 1, 1);
    file_ = QDir(folder.path()).filePath("img.kml");
    QString target, error;
    ASSERT_TRUE(Write_KML_File(file_, false, 0, &error)) << error.toStdString();
    const QByteArray kml = readFile(file_);
    // In the "img.kml" case a copy under its own name would have put PNG bytes where the document
    // belongs.
    EXPECT_TRUE(kml.startsWith("<?xml")) << "the document is whole";
    EXPECT_TRUE(kml.contains("<href>" + QByteArray(c.href) + "</href>")) << kml.toStdString();
    EXPECT_EQ(readFile(QDir(folder.path()).filePath(QString::fromLatin1(c.href))), red);
    // What was there stays as it was.
    const QFileInfo after(beside);
    EXPECT_EQ(after.isSymLink(), link);
    EXPECT_EQ(after.isDir(), folderThere);
    if (file) {
      EXPECT_EQ(readFile(beside), held);
    }
    if (nowhere) {
      EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "nothing is written where a link leads";
    }
  }

  // Two pictures of one name: each gets its own file, and saving again keeps the same names.
  ImageCount = 0;
  addImage(QStringLiteral("One"), QStringLiteral("sheet.png"), red, -47, -23, 1, 1);
  addImage(QStringLiteral("Two"), QStringLiteral("sheet.png"), blue, -46, -23, 1, 1);
  // In the second round both files already lie there. Each picture must recognise its own copy by
  // content and reuse its name, so no sheet_3.png appears.
  for (int save = 0; save < 2; ++save) {
    QString target;
    ASSERT_TRUE(Write_KML_File(path("two.kml"), false, 0));
    const QByteArray kml = readFile(path("two.kml"));
    EXPECT_LT(kml.indexOf("<href>sheet.png</href>"), kml.indexOf("<href>sheet_2.png</href>"));
    EXPECT_EQ(readFile(path("sheet.png")), red);
    EXPECT_EQ(readFile(path("sheet_2.png")), blue);
    EXPECT_FALSE(QFileInfo::exists(path("sheet_3.png")));
  }
}

TEST_F(KmlWriteTest, FailedSaveKeepsTheOldFile) {
  exampleDocument();
  // A folder that is a plain file: nothing can be written there.
  writeFile(path("plain"), "old");
  QString target, error;
  EXPECT_FALSE(Write_KML_File(path("plain/keep.kml"), false, 0, &error));
  EXPECT_FALSE(error.isEmpty());
  // The failed save must not have touched the file that stands where a folder would be needed.
  EXPECT_EQ(readFile(path("plain")), "old");
}

TEST_F(KmlWriteTest, LiveDocumentsForEveryVehicleAndZoomLock) {
  // Each row pairs a NavShipType with the icon style it must give; 7, which has no icon of its
  // own, falls back to an empty href.
  struct Case {
    std::int16_t ship;
    const char* style;
  } cases[] = {
      {0, "<IconStyle><scale>1</scale><Icon><href>root://icons/bitmap-4.png?x=32&amp;y=32&amp;w=32&amp;h=32</href>"},
      {1, "<IconStyle><scale>0.7</scale><color>ff0000ff</color><Icon><href>https://maps.google.com/mapfiles/kml/shapes/cabs.png</href>"},
      {2, "<scale>0.8</scale><color>ff00ffff</color><Icon><href>https://maps.google.com/mapfiles/kml/shapes/bus.png</href>"},
      {3, "<scale>0.8</scale><color>ffffff00</color><Icon><href>https://maps.google.com/mapfiles/kml/shapes/sailing.png</href>"},
      {4, "<scale>0.8</scale><color>ff0000ff</color><Icon><href>https://maps.google.com/mapfiles/kml/shapes/airports.png</href>"},
      {7, "<IconStyle><Icon><href/></Icon></IconStyle>"},
  };
  const QString temp = path("temp.kml"), link = path("link.kml");
  for (const Case& c : cases)
    for (std::int16_t lock : {std::int16_t(-1), std::int16_t(0)}) {
      NavShipType = c.ship;
      EarthLockZoom = lock;
      // With the link flag false this writes the position document, with longitude before
      // latitude.
      ASSERT_TRUE(Write_Realtime_KML(temp, -46.5, -23.25, 760.5f, false, nullptr, QString(), QStringLiteral("SP-55")));
      const QByteArray doc = readFile(temp);
      EXPECT_TRUE(doc.startsWith("<?xml version='1.0' encoding='UTF-8'?><Document xmlns=\"http://earth.google.com/kml/2.0\"><Style id=\"waypoint\">"));
      EXPECT_TRUE(doc.contains(c.style)) << c.ship << "\n" << doc.toStdString();
      // EarthLockZoom 0 leaves the range out of the LookAt, while -1 writes it from the view's
      // width.
      EXPECT_EQ(doc.contains("<range>102345</range>"), lock != 0);
      EXPECT_TRUE(doc.contains("<tilt>45</tilt><heading>0</heading></LookAt><Placemark><name> (SP-55)</name><visibility>1</visibility>"
                               "<styleUrl>#waypoint</styleUrl><Point><coordinates>-46.5,-23.25,760.5</coordinates>"));
      // With the link flag true the position is passed as zeros; the checks below concern only the
      // view flag, the target and the refresh settings.
      ASSERT_TRUE(Write_Realtime_KML(link, 0, 0, 0, true));
      const QByteArray l = readFile(link);
      // The link names temp.kml in the program's TempFolder, not the copy this test wrote.
      // flyToView follows the same zoom setting as the range, and the interval is the EarthRefresh
      // of 3 from SetUp.
      EXPECT_TRUE(l.contains(QByteArray("<flyToView>") + (lock ? "1" : "0") + "</flyToView><Url><href>" +
                             (TempFolder + "temp.kml").toUtf8() + "</href><refreshMode>onInterval</refreshMode>"
                             "<refreshInterval>3</refreshInterval></Url></NetworkLink></Document>"));
    }
  // temp.kml now holds the last round, ship 7 with lock 0; gpsbabel must still find exactly one
  // waypoint in it, a header and one row.
  if (have("gpsbabel")) {
    const auto w = babel("-w", "kml", temp);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_DOUBLE_EQ(cell(w, 1, "Latitude").toDouble(), -23.25);
    EXPECT_DOUBLE_EQ(cell(w, 1, "Longitude").toDouble(), -46.5);
  }
}

}  // namespace
