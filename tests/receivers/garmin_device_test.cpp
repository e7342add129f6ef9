/*
 * Checks how a Garmin unit's abilities become numbers in a record, taken from the protocol array
 * it sends, from a product table keyed by id and version, or from the GarminDevice.xml on a
 * mounted volume. The array and table tests work on local records alone. The mass storage test
 * goes through the shared UsbDevices array and UsbDeviceIndex, so it sets the index before each
 * scan and puts it back to 0 at the end.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "receivers/garmin_device.h"
#include "receivers/garmin_products.h"
#include "support/fake_desktop.h"

namespace {

// Packs each entry into three bytes: the tag letter, then the number with its low byte first.
// "A301" becomes 'A' 2D 01, since 301 is 0x012D.
QByteArray Array(std::initializer_list<const char*> entries) {
  QByteArray out;
  for (const char* e : entries) {
    const int n = QByteArray(e + 1).toInt();
    out.append(e[0]).append(char(n & 0xFF)).append(char(n >> 8));
  }
  return out;
}

TEST(ProtocolArray, TheEtrexArrayGivesItsLinesAndFormats) {
  UsbDeviceRecord r;
  const bool ok = Parse_Protocol_Array(
      Array({"P000", "L001", "A010", "A100", "D108", "A201", "D202", "D108", "D210", "A301", "D310", "D301", "A400",
             "D403", "A500", "D501", "A600", "D600", "A700", "D700", "A800", "D800"}),
      r);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(r.CapabilityText.startsWith(
      "Default Physical: P000\r\nData Link: L001\r\nCommand: A010\r\n\r\nWaypoints: A100\r\n*** D108\r\n"
      "Routes: A201\r\n*** D202\r\n*** D108\r\n*** D210\r\nTracklogs: A301\r\n*** D310\r\n*** D301\r\n"))
      << r.CapabilityText.toStdString();
  EXPECT_TRUE(r.CapabilityText.endsWith("PVT Data: A800\r\n*** D800\r\n"));
  // The record keeps offsets, not the full protocol numbers: A010 is stored as 0, D108 as 8, D310
  // as 10, and the track point type D301 as 31.
  EXPECT_EQ(r.LinkNumber, 1);
  EXPECT_EQ(r.CommandNumber, 0);
  EXPECT_EQ(r.WaypointFormat, 8);
  // A201 is followed by D202, D108 and D210; the route format comes from D210, the last of them.
  EXPECT_EQ(r.RouteFormat, 10);
  EXPECT_EQ(r.TrackPointFormat, 31);
  EXPECT_EQ(r.TrackHeaderFormat, 10);
  // 403 - 100 is 303, and the expected value is taken modulo 256, which gives 47.
  EXPECT_EQ(r.ProximityFormat, (403 - 100) % 256);
  EXPECT_EQ(r.AlmanacFormat, 1);
  EXPECT_EQ(r.DateTimeFormat, 0);
  EXPECT_EQ(r.PvtFormat, 0);
}

// The truncated array is 7 bytes, two entries and a lone tag, and is refused. A zero tag ends the
// parse, so the four bytes of "junk" behind it do no harm although they are not a whole number of
// entries.
TEST(ProtocolArray, SupportedCombinations) {
  struct Case {
    const char* what;
    QByteArray array;
    bool supported;
  } cases[] = {
      {"D109 waypoints", Array({"L001", "A010", "A100", "D109", "A201", "D202", "D109", "D210", "A301", "D310", "D301"}), true},
      {"D112 waypoints", Array({"L001", "A010", "A100", "D112", "A201", "D202", "D112", "D210"}), false},
      {"L002 A011", Array({"L002", "A011", "A100", "D150", "A200", "D201"}), true},
      {"D301 without a header type", Array({"L001", "A010", "A100", "D108", "A301", "D301"}), false},
      {"D300 alone", Array({"L001", "A010", "A100", "D103", "A300", "D300"}), true},
      {"link L003", Array({"L003", "A010", "A100", "D108"}), false},
      {"route D202 headers", Array({"L001", "A010", "A100", "D105", "A200", "D202"}), false},
      {"truncated entry", Array({"L001", "A010"}) + "A", false},
      {"ends at a zero tag", Array({"L001", "A010", "A100", "D103"}) + QByteArray(3, '\0') + "junk", true},
      {"empty", QByteArray(), false},
  };
  for (const auto& c : cases) {
    // A fresh record for each case, so formats left by one array cannot make the next one look
    // supported.
    UsbDeviceRecord r;
    EXPECT_EQ(Parse_Protocol_Array(c.array, r), c.supported) << c.what;
  }
}

// The version can change the formats of one id: product 77 goes from waypoint type 0 at 3.00 to 3
// at 3.01, and product 111 from 8 at 2.69 to 9 at 2.70. The rows sit on both sides of each change
// to pin the boundary.
TEST(ProductTable, LookUpsByIdAndVersion) {
  struct Case {
    int id;
    float version;
    bool found;
    const char* model;
    // Numbered as in the parsed protocol array: waypoint 8 is D108, track 31 is D301.
    int waypoint, route, track, header, link;
  } cases[] = {
      {130, 2.60f, true, "GPS eTrex", 8, 10, 31, 10, 1},
      {77, 3.00f, true, "GPS 12/12XL", 0, 1, 30, 0, 1},
      {77, 3.01f, true, "GPS 12/12XL", 3, 1, 30, 0, 1},
      {111, 2.69f, true, "GPS eMap", 8, 10, 31, 10, 1},
      {111, 2.70f, true, "GPS eMap", 9, 10, 31, 10, 1},
      {29, 3.99f, true, "GPSMap 205/220", 1, 1, 30, 0, 1},
      {71, 2.10f, true, "GPS III Pilot", 55, 1, 30, 0, 1},
      {20, 2.00f, true, "GPS 150", 50, 1, 0, 0, 2},
      {129, 1.00f, true, "GPS 12 Map ", 4, 1, 30, 0, 1},
      {450, 2.00f, true, "Edge 305", 10, 10, 34, 11, 1},
      {999, 1.00f, false, "", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    QString model;
    GarminProtocolSet s;
    // ASSERT ends the whole test on a mismatch, so model and s are not compared after a wrong
    // lookup result, and later rows do not run.
    ASSERT_EQ(Look_Up_Garmin_Product(c.id, c.version, model, s), c.found) << c.id;
    if (!c.found) continue;
    EXPECT_EQ(model, c.model) << c.id;
    EXPECT_EQ(s.WaypointType, c.waypoint) << c.id << " " << c.version;
    EXPECT_EQ(s.RouteType, c.route) << c.id;
    EXPECT_EQ(s.TrackType, c.track) << c.id;
    EXPECT_EQ(s.TrackHeaderType, c.header) << c.id;
    EXPECT_EQ(s.LinkProtocol, c.link) << c.id;
  }
  QString model;
  GarminProtocolSet s;
  // 42 is a marker: id 1 succeeds with a generic name and must leave the caller's waypoint type as
  // it was.
  s.WaypointType = 42;
  ASSERT_TRUE(Look_Up_Garmin_Product(1, 1.0f, model, s));
  EXPECT_EQ(model, "New Garmin USB GPS");
  EXPECT_EQ(s.WaypointType, 42);
}

// The model is the text before " Software Version", cut at a NUL, trimmed and held to 25
// characters. Text without that phrase comes back whole.
TEST(ProductTable, ModelTextFromADescription) {
  EXPECT_EQ(Model_From_Description("Trailmaster 9 Software Version 1.10"), "Trailmaster 9");
  EXPECT_EQ(Model_From_Description(QString(40, 'x')), QString(25, 'x'));
  EXPECT_EQ(Model_From_Description(QStringLiteral("  Unit  ") + QChar(0) + "more"), "Unit");
  EXPECT_EQ(Model_From_Description("Unit software 2"), "Unit software 2");
}

// A volume holding Garmin/GarminDevice.xml with the given folders.
void Make_Unit(const QString& root, const char* save, const char* load, const char* saveDirection = "InputToUnit") {
  // Only the Garmin folder is made. The save and load paths exist just in the XML, so a unit is
  // accepted before those folders are on disk.
  QDir().mkpath(root + "/Garmin");
  QFile f(root + "/Garmin/GarminDevice.xml");
  // ASSERT_TRUE returns from this helper alone, which therefore has to be void; the calling test
  // goes on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QStringLiteral(
              "<?xml version='1.0'?><Device xmlns='http://www.garmin.com/xmlschemas/GarminDevice/v2'>"
              "<Model><SoftwareVersion>320</SoftwareVersion><Description>Trail Unit</Description></Model>"
              "<MassStorageMode><DataType><Name>GPSData</Name>"
              "<File><Location><Path>%1</Path></Location><TransferDirection>%3</TransferDirection></File>"
              "<File><Location><Path>%2</Path></Location><TransferDirection>OutputFromUnit</TransferDirection></File>"
              "</DataType></MassStorageMode></Device>")
              .arg(QString::fromLatin1(save), QString::fromLatin1(load), QString::fromLatin1(saveDirection))
              .toUtf8());
}

// Only volume a may yield a record. The other four each have an unusable save folder for a
// different reason, so a dropped check shows as an index above 2.
TEST(MassStorage, UnitsUnderTheMountRootsWithTheirFolders) {
  QTemporaryDir dir;
  const QString a = dir.filePath("a"), b = dir.filePath("b"), c = dir.filePath("c"), d = dir.filePath("d"),
                e = dir.filePath("e");
  Make_Unit(a, "Garmin/GPX", "Garmin\\GPX\\Current");
  Make_Unit(b, "../../outside", "Garmin/GPX");                       // escapes its volume
  Make_Unit(c, "Garmin/GPX", "Garmin/GPX", "OutputFromUnit");        // nothing to write to: found 11
  Make_Unit(d, "/etc", "Garmin/GPX");                                // absolute
  QDir().mkpath(e + "/Garmin");
  // The text "Garmin/away" stays inside the volume; only resolving the link shows that it leads to
  // the parent of e.
  QFile::link(dir.path(), e + "/Garmin/away");                       // a link out of the volume
  Make_Unit(e, "Garmin/away", "Garmin/GPX");
  FakeDesktop desktop;
  desktop.volumes = QStringList{a, b, c, d, e};
  for (auto& r : UsbDevices) r = UsbDeviceRecord{};
  // Starting at 1 shows that a scan appends: it fills slot 1 and moves the index on to 2.
  UsbDeviceIndex = 1;
  Find_Mass_Storage_Devices();
  ASSERT_EQ(UsbDeviceIndex, 2);
  const UsbDeviceRecord& r = UsbDevices[1];
  EXPECT_EQ(r.DeviceSaveFolder, QDir::cleanPath(a) + "/Garmin/GPX/");
  // Backslashes from the XML become slashes, and a closing slash is added.
  EXPECT_EQ(r.DeviceLoadFolder, QDir::cleanPath(a) + "/Garmin/GPX/Current/");
  EXPECT_EQ(r.ProductName, "Trail Unit");
  EXPECT_EQ(r.FirmwareVersion, 320);
  EXPECT_EQ(r.ProductCode, 2);
  EXPECT_EQ(r.MassStorage, 1);
  EXPECT_EQ(r.CapabilityKnown, 1);
  // This XML names no protocol types, so the formats are ones the scan sets by itself.
  EXPECT_EQ(r.WaypointFormat, 4);
  EXPECT_EQ(r.RouteFormat, 1);
  EXPECT_EQ(r.TrackPointFormat, 30);

  // Four records at most.
  desktop.volumes = QStringList{a, a, a, a, a};
  // The same volume five times gives four records, so repeats are not merged and the limit is what
  // stops the scan.
  UsbDeviceIndex = 0;
  Find_Mass_Storage_Devices();
  EXPECT_EQ(UsbDeviceIndex, 4);
  UsbDeviceIndex = 0;
}

}  // namespace
