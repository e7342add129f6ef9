// A folder standing in for a Garmin unit that shows itself as a drive: which GPX files a
// receive reads, where the routes read go, and the three files a send writes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include "support/absent_window.h"
#include "app.h"
#include "core/data.h"
#include "core/program_state.h"
#include "core/store_fixture.h"
#include "core/variables.h"
#include "fake_usb.h"
#include "platform/app/dialogs.h"
#include "platform/serial.h"
#include "receivers/InterfaceGarmin.h"
#include "receivers/garmin_device.h"
#include "receivers/serial_link.h"
#include "support/absent_window.h"
#include "support/fake_desktop.h"

namespace {

const char* const kHead = "<?xml version='1.0'?><gpx xmlns='http://www.topografix.com/GPX/1/1' version='1.1'>";

// The unit is a temporary folder described by a hand-made record in UsbDevices[0]. A test first
// picks the direction with requestgps_Click or sendgps_Click, then presses a button for the kind
// of data: Command2 routes, Command3 tracks, Command4 waypoints, Command6 all of them.
struct MassStorageUnit : ::testing::Test {
  AbsentWindow mainWindow;  // no main window: the readers' progress goes nowhere
  FakeUsb usb;
  MSComm* port = nullptr;
  InterfaceGarmin* window = nullptr;
  ScriptedDialogs dialogs;
  AbsentWindow absentWindow;
  QTemporaryDir dir;
  QString load, save;

  FakeDesktop desktop;
  // The USB backend, the port and the port settings are in place before the window is created. The
  // fake backend lists no device, so the unit's record, its index and UseUsb are filled in by hand
  // afterwards.
  void SetUp() override {
    App();
    Reset_Store();
    CurrentDatum = 217;
    Install_Dialogs(&dialogs);
    usb.devices.clear();
    Set_Usb_Backend(&usb);
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.volumes = QStringList();
    port = new MSComm;
    Set_Main_Serial(port);
    GpsPort = 250;
    GpsPortAutoDetect = 0;
    window = new InterfaceGarmin;
    window->show();
    load = dir.filePath(QStringLiteral("Garmin/GPX/"));
    save = dir.filePath(QStringLiteral("Garmin/NewFiles/"));
    QDir().mkpath(load);
    QDir().mkpath(save);
    UsbDeviceRecord unit;
    unit.MassStorage = 1;
    unit.DeviceLoadFolder = load;
    unit.DeviceSaveFolder = save;
    UsbDevices[0] = unit;
    UsbDeviceIndex = 0;
    window->UseUsb = true;
    // Set to a known name so that a test can show that a receive leaves the document's own file
    // name alone.
    CurrentFileName = QStringLiteral("document.qlr");
  }
  // The window goes first, while the port it worked with still exists. The port is detached before
  // it is deleted, and the record is blanked because UsbDevices outlives the test.
  void TearDown() override {
    delete window;
    Set_Main_Serial(nullptr);
    delete port;
    Set_Usb_Backend(nullptr);
    Install_Dialogs(nullptr);
    UsbDevices[0] = UsbDeviceRecord{};
  }
  // WriteOnly empties an existing file, so a second call replaces Current.gpx. The file closes
  // when f goes out of scope, which puts the text on disk before the window reads it.
  static void put(const QString& path, const QByteArray& body) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kHead + body + "</gpx>");
  }
};

TEST_F(MassStorageUnit, CurrentGpxDecidesWhetherTheSaveFolderIsRead) {
  put(save + "extra.gpx", "<wpt lat='3' lon='3'><name>EXTRA</name></wpt>");
  put(load + "Current.gpx", "<wpt lat='1' lon='1'><name>CUR</name></wpt>");
  window->requestgps_Click();
  window->Command4_Click();
  // Two files wait on the unit, but a count of 1 shows that EXTRA in the save folder was passed
  // over.
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("CUR"));
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("Waypoint Transfer Completed"));
  EXPECT_EQ(CurrentFileName, QStringLiteral("document.qlr"));

  // Without waypoints or routes in Current.gpx the save folder is read as well, each file once.
  Reset_Store();
  put(load + "Current.gpx", "<trk><trkseg><trkpt lat='1' lon='1'/><trkpt lat='1' lon='2'/></trkseg></trk>");
  window->Command4_Click();
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], QStringLiteral("EXTRA"));
  Reset_Store();
  window->Command3_Click();
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(PointCount, 2);
}

TEST_F(MassStorageUnit, RoutesOfTheUnitComeBeforeThoseInMemory) {
  Add_Track(2, 5);
  Add_Route(2, QStringLiteral("Mem"));
  put(load + "Current.gpx", "<rte><name>Unit</name><rtept lat='7' lon='7'/><rtept lat='7' lon='8'/><rtept lat='7' lon='9'/></rte>");
  window->requestgps_Click();
  window->Command2_Click();
  // Two track points, three stops from the unit, then the two that were in memory.
  ASSERT_EQ(PointCount, 2 + 3 + 2);
  EXPECT_EQ(PointOwner[3], RouteOwnerBase + 1);
  EXPECT_EQ(RouteStops[1].RouteName, QStringLiteral("Unit"));
  EXPECT_EQ(PointOwner[6], RouteOwnerBase + 2);
  // RouteStops is indexed by route point alone, so the track's two points are taken off: point 6
  // is stop 4.
  EXPECT_EQ(RouteStops[4].RouteName, QStringLiteral("Mem"));
  EXPECT_EQ(RouteStops[5].Name, QStringLiteral("Mem-2"));
  EXPECT_STORE_OK();
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("Route Transfer Completed"));
}

TEST_F(MassStorageUnit, SendWritesTheThreeFilesAndAFitUnitGivesNothing) {
  Add_Waypoint(QStringLiteral("W"), 1, 1);
  Add_Track(3, 5);
  Add_Route(3, QStringLiteral("R"));
  window->sendgps_Click();
  window->Command6_Click();
  for (const char* name : {"qlr_wpts.gpx", "qlr_tracks.gpx", "qlr_routes.gpx"}) EXPECT_TRUE(QFileInfo::exists(save + name)) << name;
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("Transfer Completed"));
  window->Command2_Click();
  EXPECT_TRUE(window->Label5[3]->text().contains(QStringLiteral(" 3 "))) << window->Label5[3]->text().toStdString();

  // The same Current.gpx gave a waypoint in the first test. With FitSupport set it gives none, and
  // the emptied store proves that the 0 is not a leftover.
  UsbDevices[0].FitSupport = 1;
  put(load + "Current.gpx", "<wpt lat='1' lon='1'><name>CUR</name></wpt>");
  Reset_Store();
  window->requestgps_Click();
  window->Command4_Click();
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(window->Label5[2]->text(), QStringLiteral("No Waypoints!"));
}

}  // namespace
