// What the navigation sends to its receiver through the program's link, read raw off a
// pseudo-terminal: the Garmin stop in the packet the caller names, the tracker's
// acknowledgement with the data byte it names.

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include "app.h"
#include "app/navigation_link.h"
#include "fake_usb.h"
#include "core/program_state.h"
#include "platform/serial.h"
#include "pty.h"
#include "receivers/garmin_device.h"
#include "receivers/garmin_link.h"
#include "receivers/serial_link.h"
#include "support/installed_while_alive.h"
#include "support/wait_until.h"
#include "tracker/protocol/link.h"

namespace {

class NavigationSends : public ::testing::Test {
 protected:
  Pty pty;
  MSComm port;
  InstalledWhileAlive<TrackerSerialPort, Install_Tracker_Serial_Port> trackerPort{&Main_Tracker_Serial_Port()};

  void SetUp() override {
    App();
    ASSERT_TRUE(pty.ok());
    pty.Map_As_Port(7);
    port.CommPort = 7;
    port.Settings = QStringLiteral("9600,N,8,1");
    ASSERT_TRUE(port.Set_Port_Open(true)) << port.Last_Error().toStdString();
    Set_Main_Serial(&port);
    LinkAbortRequested = 0;
  }
  void TearDown() override {
    Set_Main_Serial(nullptr);
    port.Set_Port_Open(false);
    SerialReceiveMode = ReceiveMode::Nmea;
    LinkAbortRequested = 0;
  }
  // The next `count` bytes that reach the far end.
  QByteArray received(qsizetype count) const {
    QByteArray got;
    Wait_Until([&] {
      pollfd p{pty.master, POLLIN, 0};
      if (::poll(&p, 1, 0) > 0) {
        char buffer[64];
        const ssize_t n = ::read(pty.master, buffer, sizeof buffer);
        if (n > 0) got.append(buffer, n);
      }
      return got.size() >= count;
    });
    return got;
  }
};

TEST_F(NavigationSends, GarminStopGoesInThePacketTheCallerNames) {
  SerialReceiveMode = ReceiveMode::GarminPackets;
  struct Case {
    std::uint8_t id;
    QByteArray frame;  // DLE, id, size 2, Stop PVT Data (50) and 0, checksum, DLE ETX
  } cases[] = {{10, QByteArray("\x10\x0a\x02\x32\x00\xc2\x10\x03", 8)}, {11, QByteArray("\x10\x0b\x02\x32\x00\xc1\x10\x03", 8)}};
  for (const Case& c : cases) {
    LinkAbortRequested = 0;
    Send_Garmin_Stop_Pvt(c.id);
    EXPECT_EQ(received(c.frame.size()).toHex(' '), c.frame.toHex(' ')) << int(c.id);
    EXPECT_NE(LinkAbortRequested, 0) << "sent once, without waiting for an answer";
  }
}

// Over USB the stop is an application packet on the unit in use, which is then let go.
TEST_F(NavigationSends, GarminStopOverUsbIsAnApplicationPacket) {
  FakeUsb usb;
  Set_Usb_Backend(&usb);
  UsbDevices[0] = UsbDeviceRecord{};
  UsbDevices[0].DevicePath = usb.devices.front();
  UsbDeviceIndex = 0;
  SerialReceiveMode = ReceiveMode::GarminUsb;
  Send_Garmin_Stop_Pvt(20);
  ASSERT_EQ(usb.writes.size(), 1u);
  EXPECT_EQ(usb.writes.front().toHex(' '), Usb_Packet(20, 20, QByteArray("\x32\x00", 2)).toHex(' '));
  EXPECT_EQ(usb.opens, usb.closes);
  EXPECT_EQ(UsbDevices[0].Handle, 0);
  EXPECT_EQ(received(0), QByteArray()) << "nothing on the serial port";
  Set_Usb_Backend(nullptr);
}

TEST_F(NavigationSends, StopOnAClosedPortSendsNothing) {
  SerialReceiveMode = ReceiveMode::GarminPackets;
  port.Set_Port_Open(false);
  Send_Garmin_Stop_Pvt(10);
  EXPECT_EQ(LinkAbortRequested, 0);
  port.Set_Port_Open(true);
  Send_Garmin_Stop_Pvt(12);
  EXPECT_EQ(received(8).at(1), char(12)) << "the first frame that came is the one sent on the open port";
}

TEST_F(NavigationSends, RealtimeAcknowledgementCarriesTheByteNamed) {
  SerialReceiveMode = ReceiveMode::TrackerData;
  Program_Navigation_Tracker().Send_Realtime_Ack(3);
  EXPECT_EQ(received(6).toHex(' '), QByteArray("10 03 01 01 03 03"));
  Program_Navigation_Tracker().Send_Realtime_Ack(5);
  EXPECT_EQ(received(6).toHex(' '), QByteArray("10 03 01 01 05 05"));
}

}  // namespace
