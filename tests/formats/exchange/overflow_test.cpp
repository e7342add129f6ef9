// Numbers that overflow what the data hold (an altitude of 1e39 is no single), or that
// are no numbers at all, in every text reader: nothing infinite or NaN reaches the data.
// Where the reader treats the overflow as damage, the record with it is not kept, the
// records before it are, and the message says the file is damaged.

#include "tests/formats/formats_fixture.h"

#include "files/text_reader.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/kml_file.h"
#include "formats/exchange/magellan_file.h"
#include "formats/exchange/ozi_file.h"
#include "formats/exchange/pcx5_file.h"

#include <cmath>
#include <functional>

namespace {

// These tests feed each text reader a small file whose numbers are too large for a single, or are
// NaN or infinity, and check what reaches the store. One table-driven test does the work. For each
// row it resets the store, seeds one waypoint and one track, writes the bytes to disk and runs the
// row's reader. The seeded data show that a damaged file leaves earlier data alone, and the row's
// counts state how much of the file survives. The reader's return value is not looked at: the
// store and the messages shown decide the result.
class OverflowTest : public FormatTest {
 protected:
  // The store arrays count from 1, so entry 0 is not looked at. The whole store is checked, seeded
  // rows included, and one bad coordinate or altitude is enough to return false.
  static bool allFinite() {
    for (std::int32_t i = 1; i <= WaypointCount; ++i)
      if (!std::isfinite(WaypointLat[size_t(i)]) || !std::isfinite(WaypointLon[size_t(i)]) ||
          !std::isfinite(WaypointAltitude[size_t(i)]))
        return false;
    for (std::int32_t i = 1; i <= PointCount; ++i)
      if (!std::isfinite(PointLat[size_t(i)]) || !std::isfinite(PointLon[size_t(i)]) || !std::isfinite(PointAltitude[size_t(i)]))
        return false;
    return true;
  }
};

// Gives the GPX reader the same signature as the others in the table. Its outcome comes back
// through a pointer, so ok starts as false, and the track counter the other readers take is left
// unused.
bool gpx(const QString& file, std::int32_t&) {
  bool ok = false;
  Read_GPX_File(file, gpx::AllKinds, &ok);
  return ok;
}

TEST_F(OverflowTest, NoReaderStoresAnInfiniteOrNaNValue) {
  struct Case {
    const char* file;
    QByteArray bytes;
    std::function<bool(const QString&, std::int32_t&)> read;
    // Counted without the seeded data: a row with 1, 0 must leave two waypoints and two points in
    // the store.
    std::int32_t waypoints, points;  // what the file adds
    // Only a part of the message is compared, so the text may carry more, such as a file name.
    // With nullptr the reader must show nothing at all.
    const char* message;              // a text of the message, or nullptr for none
  };
  const QByteArray oziWpt = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";
  const QByteArray oziPlt =
      "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n0,2,255,Walk,1,0,0,255\r\n4\r\n";
  const QByteArray text = "Version,212\r\nWGS 84,217,6378137,298.257223563,0,0,0\r\nUser Grid,0\r\n";
  const QByteArray kmlHead = "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>";
  // KML writes a tuple as longitude, latitude, altitude, so "-46.6,-23.5,10" is latitude -23.5.
  const auto kmlPoint = [](const char* name, const char* tuple) {
    return QByteArray("<Placemark><name>") + name + "</name><Point><coordinates>" + tuple + "</coordinates></Point></Placemark>";
  };
  const QByteArray gpxHead = "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
  // The rows show that readers differ on an overflow. Magellan, OziExplorer and KML stop at the
  // bad record: trk.log has five points with the bad one fourth, so three stay and the fifth is
  // not read. The text reader keeps nothing, not even its good first record. GPX and PCX5 keep the
  // record with a finite altitude and say nothing. In nan.kml the two tuples that are not finite
  // are skipped silently and the other two are stored. In feet.upt -4e38 feet is about -1.22e38
  // metres, below the single's limit of about 3.4e38, so the overflow test must come after the
  // conversion.
  const std::vector<Case> cases = {
      {"wpl.upt",
       "$PMGNWPL,2330.000,S,04637.500,W,0000010,M,A,first,a*00\r\n"
       "$PMGNWPL,2331.000,S,04638.500,W,1e39,M,B,second,a*00\r\n"
       "$PMGNWPL,2332.000,S,04639.500,W,0000010,M,C,third,a*00\r\n",
       [](const QString& f, std::int32_t& l) { return Read_Magellan_File(f, l, false); }, 1, 0, "Invalid File!"},
      {"feet.upt", "$PMGNWPL,2330.000,S,04637.500,W,-4e38,F,A,first,a*00\r\n", [](const QString& f, std::int32_t& l) { return Read_Magellan_File(f, l, false); },
       1, 0, nullptr},  // -4e38 feet is a metre value a single holds
      {"trk.log",
       "$PMGNTRK,2330.000,S,04637.500,W,00010,M,120000.00,A,,010105*00\r\n"
       "$PMGNTRK,2330.100,S,04637.600,W,00010,M,120001.00,A,,010105*00\r\n"
       "$PMGNTRK,2330.200,S,04637.700,W,00010,M,120002.00,A,,010105*00\r\n"
       "$PMGNTRK,2330.300,S,04637.800,W,-1e39,M,120003.00,A,,010105*00\r\n"
       "$PMGNTRK,2330.400,S,04637.900,W,00010,M,120004.00,A,,010105*00\r\n",
       [](const QString& f, std::int32_t& l) { return Read_Magellan_File(f, l, false); }, 0, 3, "Invalid File!"},
      {"alt.wpt",
       oziWpt + "1,A,-23.5,-46.6,,0,1,3,0,65535,first,0,0,0,100,6,0,17\r\n2,B,-23.6,-46.7,,0,1,3,0,65535,second,0,0,0,2e39,6,0,17\r\n",
       [](const QString& f, std::int32_t& l) { return Sniff_WPT_RTE_File(f, l); }, 1, 0, "The file is damaged and was read only in part."},
      {"alt.plt", oziPlt + "-23.5,-46.6,1,100,,,\r\n-23.51,-46.61,0,100,,,\r\n-23.52,-46.62,0,100,,,\r\n-23.53,-46.63,0,2e39,,,\r\n",
       [](const QString& f, std::int32_t& l) { return Read_OziExplorer_File(f, l, false); }, 0, 3, "The file is damaged and was read only in part."},
      {"wpt.txt", text + "w,d,A,-23.5,-46.6,c,00/00/00,00:00:00,0,0,48,0,1\r\nw,d,B,-23.6,-46.7,c,00/00/00,00:00:00,1e39,0,48,0,1\r\n",
       [](const QString& f, std::int32_t& l) { return Read_Text_File(f, l); }, 0, 0, "altitude is out of range"},
      {"trk.txt", text + "t,d,-23.5,-46.6,00/00/00,00:00:00,0,1\r\nt,d,-23.6,-46.7,00/00/00,00:00:00,-1e39,0\r\n",
       [](const QString& f, std::int32_t& l) { return Read_Text_File(f, l); }, 0, 0, "altitude is out of range"},
      {"point.kml", kmlHead + kmlPoint("A", "-46.6,-23.5,10") + kmlPoint("B", "-46.7,-23.6,1e39") + "</Document></kml>",
       [](const QString& f, std::int32_t&) { return Read_KML_File(f); }, 1, 0, "The file is damaged and was read only in part."},
      {"line.kml",
       kmlHead + "<Placemark><LineString><coordinates>-46.6,-23.5,10 -46.7,-23.6,20 -46.8,-23.7,1e39 -46.9,-23.8,5</coordinates>"
                 "</LineString></Placemark></Document></kml>",
       [](const QString& f, std::int32_t&) { return Read_KML_File(f); }, 0, 2, "The file is damaged and was read only in part."},
      {"nan.kml", kmlHead + kmlPoint("A", "-46.6,-23.5,10") + "<Placemark><LineString><coordinates>nan,inf,0 -46.7,-23.6,inf "
                                                              "-46.8,-23.7,20 -46.9,-23.8,5</coordinates></LineString></Placemark></Document></kml>",
       [](const QString& f, std::int32_t&) { return Read_KML_File(f); }, 1, 2, nullptr},
      {"ele.gpx",
       gpxHead + "<wpt lat=\"-23.5\" lon=\"-46.6\"><ele>1e39</ele><name>A</name></wpt><wpt lat=\"nan\" lon=\"inf\"><ele>nan</ele>"
                 "<name>B</name></wpt><trk><trkseg><trkpt lat=\"-23.5\" lon=\"-46.6\"><ele>-1e39</ele></trkpt>"
                 "<trkpt lat=\"-23.6\" lon=\"-46.7\"><ele>1e400</ele></trkpt></trkseg></trk></gpx>",
       gpx, 2, 2, nullptr},
      {"alt.grm",
       "H  SOFTWARE NAME & VERSION\r\nI  PCX5 2.09\r\n\r\nH  R DATUM                IDX DA            DF            DX            DY            DZ\r\n"
       "M  G WGS 84               121 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00 +0.000000e+00\r\n\r\n"
       "H  COORDINATE SYSTEM\r\nU  LAT LON DEG\r\n\r\nH  IDNT   LATITUDE    LONGITUDE    DATE      TIME     ALT   DESCRIPTION\r\n"
       "W  A      S23.5000000 W046.6000000 31-DEC-89 00:00:00 1e39  first\r\n",
       [](const QString& f, std::int32_t& l) { return Read_PCX5_File(f, l); }, 1, 0, nullptr},
  };
  for (const Case& c : cases) {
    // Each row must start from an empty store, since the counts below are absolute.
    Reset_Store();
    Add_Waypoint(QStringLiteral("Kept"), -20, -40);
    Add_Track(2, -21);
    const QString file = path(QString::fromLatin1(c.file));
    writeFile(file, c.bytes);
    // The readers take the number of tracks present before the file, here 1, by reference and may
    // change it, so it is set anew for each row.
    std::int32_t last = TrackCount;
    c.read(file, last);
    // Messages stream c.file because all rows share these lines, and the file name is what tells
    // which row failed.
    EXPECT_TRUE(allFinite()) << c.file;
    EXPECT_EQ(WaypointCount, 1 + c.waypoints) << c.file;
    EXPECT_EQ(PointCount, 2 + c.points) << c.file;
    EXPECT_EQ(WaypointName[1], QStringLiteral("Kept")) << c.file;
    // Kept in a variable because it is read several times below. Asking for exactly one message in
    // every damaged row holds only when earlier rows' messages are no longer in the list.
    const QStringList shown = messages();
    if (c.message) {
      // An ASSERT, since the next line indexes shown[0]. A failure here ends the whole test, so
      // the rows after it do not run.
      ASSERT_EQ(shown.size(), 1) << c.file;
      EXPECT_TRUE(shown[0].contains(QString::fromLatin1(c.message))) << c.file << ": " << shown[0].toStdString();
    } else {
      EXPECT_TRUE(shown.isEmpty()) << c.file << ": " << shown.join(u'|').toStdString();
    }
  }
}

}  // namespace
