#pragma once
// The server window offscreen on a loopback port, over a register of one vehicle.
#include <QCoreApplication>

#include "app.h"
#include "fixture.h"
#include "support/absent_map.h"
#include "support/absent_window.h"
#include "tracker/server/server_address.h"
#include "tracker/server/tracker2_gprs.h"
#include "support/fake_desktop.h"
#include "support/wait_until.h"

class ServerWindow : public ServerCoreTest {
 protected:
  FakeDesktop desktop;
  void SetUp() override {
    App();
    ServerCoreTest::SetUp();
    qputenv("QLR_GPRS_LOOPBACK", "1");
    GprsPort = 0;
    // A machine without a network would ask about it first.
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.address = QStringLiteral("192.0.2.10");
    QDir().mkpath(dir.path());
    QFile f(Keyed_List_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[QLRTRACKER]\r\n1|Truck|0000||12|70315\r\n");
    f.close();
  }
  void TearDown() override {
    qunsetenv("QLR_GPRS_LOOPBACK");
    ServerCoreTest::TearDown();
  }
  // The waypoint dialog opens without a main window, and the reports redraw no map.
  AbsentWindow mainWindow;
  AbsentMap map;
};
