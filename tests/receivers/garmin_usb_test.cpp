/*
 * Checks how the Garmin USB layer frames, sends and assembles packets, with a fake backend for the
 * driver and a fake clock for the waiting. A test queues transfers, calls a send or receive
 * function and reads the result from its output arguments, the recorded writes and the global
 * UsbDevices table. That table and UsbDeviceIndex are shared, so the fixture clears them before
 * each test and closes the units while the backend is still installed.
 */
#include <gtest/gtest.h>

#include "fake_port.h"
#include "fake_usb.h"
#include "receivers/garmin_device.h"
#include "receivers/garmin_usb.h"
#include "support/fake_desktop.h"

namespace {

struct UsbTest : ::testing::Test {
  FakeUsb usb;
  FakeClock clock;
  FakeDesktop desktop;
  void SetUp() override {
    Set_Usb_Backend(&usb);
    Set_Link_Clock(&clock);
    desktop.dpi = System_Desktop().Screen_Dpi_Y();
    desktop.volumes = QStringList();
    for (auto& r : UsbDevices) r = UsbDeviceRecord{};
    UsbDeviceIndex = 0;
  }
  void TearDown() override {
    Close_USB_Devices();
    Set_Usb_Backend(nullptr);
    Set_Link_Clock(nullptr);
  }
  void Open_One_Device() {
    UsbDevices[0].Handle = 7;
    UsbDevices[0].PacketSize = 64;
    UsbDeviceIndex = 0;
  }
};

TEST_F(UsbTest, AZeroLengthWriteFollowsAPacketThatFillsWholeUsbPackets) {
  Open_One_Device();
  // The 12-byte header and 52 data bytes make exactly 64, so only an empty write can mark the end.
  // With 51 bytes the 63-byte transfer is short and ends itself, and a packet size of 0 adds no
  // empty write.
  ASSERT_TRUE(Send_USB_Packet(20, 35, QByteArray(52, 'x'), 52));
  ASSERT_EQ(usb.writes.size(), 2u);
  EXPECT_EQ(usb.writes[0].size(), 64);
  EXPECT_EQ(usb.writes[1].size(), 0);
  usb.writes.clear();
  ASSERT_TRUE(Send_USB_Packet(20, 35, QByteArray(51, 'x'), 51));
  EXPECT_EQ(usb.writes.size(), 1u);
  UsbDevices[0].PacketSize = 0;
  usb.writes.clear();
  ASSERT_TRUE(Send_USB_Packet(20, 35, QByteArray(52, 'x'), 52));
  EXPECT_EQ(usb.writes.size(), 1u);
  // The header: type, id, size.
  EXPECT_EQ(usb.writes[0].left(12).toHex(' '), "14 00 00 00 23 00 00 00 34 00 00 00");
}

TEST_F(UsbTest, DataAvailableSwitchesToBulkAndADryBulkPipeReturnsToInterruptReads) {
  Open_One_Device();
  usb.Queue_Interrupt(Usb_Packet(0, 2, {}));
  usb.bulk.push_back(Usb_Packet(20, 35, "abc"));
  std::uint8_t type = 0;
  std::int16_t id = 0;
  std::int32_t size = 0;
  QByteArray data;
  Receive_USB_Packet(type, id, size, data);
  EXPECT_EQ(type, 20);
  EXPECT_EQ(id, 35);
  EXPECT_EQ(size, 3);
  EXPECT_EQ(data.left(size), "abc");
  // Bit 0x01 stands while reads go to the bulk pipe; the next call finds that pipe empty and
  // clears it.
  EXPECT_EQ(UsbDevices[0].PipeFlags & 0x81, 0x81);
  // Dry bulk pipe: back to the interrupt pipe within the same call.
  usb.Queue_Interrupt(Usb_Packet(20, 12, QByteArray(52, 'z')));  // exactly 64 bytes, then an empty read
  Receive_USB_Packet(type, id, size, data);
  EXPECT_EQ(id, 12);
  EXPECT_EQ(size, 52);
  EXPECT_EQ(UsbDevices[0].PipeFlags & 0x01, 0);
}

TEST_F(UsbTest, LongPacketsAreAssembledOversizedOnesAndStrangeIdsAreRefused) {
  Open_One_Device();
  std::uint8_t type = 0;
  std::int16_t id = 0;
  std::int32_t size = 0;
  QByteArray data;
  // With its header this packet takes 162 bytes, so it arrives as 64, 64 and 34.
  usb.Queue_Interrupt(Usb_Packet(20, 255, QByteArray(150, 'p')));
  Receive_USB_Packet(type, id, size, data);
  EXPECT_EQ(id, 255);
  EXPECT_EQ(size, 150);
  usb.Queue_Interrupt(Usb_Packet(20, 300, "x"));
  Receive_USB_Packet(type, id, size, data);
  EXPECT_EQ(id, 0);
  // A device that never ends its packet is cut off at the cap, not read without end.
  for (int i = 0; i < kMaxUsbPacket / 64 + 2; ++i) usb.interrupt.push_back(QByteArray(64, 'q'));
  Receive_USB_Packet(type, id, size, data);
  EXPECT_EQ(id, 0);
  // Nothing at all: id 0 after the wait.
  usb.interrupt.clear();
  const double start = clock.now;
  Receive_USB_Packet(type, id, size, data);
  EXPECT_EQ(id, 0);
  EXPECT_GE(clock.now - start, 4.99);
}

TEST_F(UsbTest, OpeningIdentifiesEachUnitAndClosesOneThatStartsNoSession) {
  // Code and version are 16-bit, low byte first: 82 00 is 130, 04 01 is 260. The literal is split
  // because \x01 would otherwise take the e of eTrex as a hex digit; length 28 includes the final
  // zero byte.
  usb.product = QByteArray("\x82\x00\x04\x01", 4) + QByteArray("eTrex Software Version 2.60", 28);
  // Three bytes per entry, a letter and a 16-bit number: 'A', 45, 1 reads as A301 (1 × 256 + 45).
  const char proto[] = {'P', 0, 0, 'L', 1, 0, 'A', 10, 0, 'A', 100, 0, 'D', 108, 0, 'A', char(201), 0,
                        'D', char(202), 0, 'D', 108, 0, 'D', char(210), 0, 'A', 45, 1, 'D', 54, 1, 'D', 45, 1};
  usb.protocols = QByteArray(proto, sizeof proto);
  Open_USB_Devices();
  ASSERT_EQ(UsbDeviceIndex, 1);
  EXPECT_EQ(UsbDevices[0].ProductCode, 130);
  EXPECT_EQ(UsbDevices[0].FirmwareVersion, 260);
  EXPECT_EQ(UsbDevices[0].ProductName, "eTrex Software Version 2.60");
  EXPECT_EQ(UsbDevices[0].CapabilityKnown, 1);
  EXPECT_EQ(UsbDevices[0].Handle, 7);
  Close_USB_Devices();
  Close_USB_Devices();  // twice is harmless
  EXPECT_EQ(UsbDeviceIndex, 0);

  usb.answerSession = false;
  usb.closes = 0;
  Open_USB_Devices();
  EXPECT_EQ(UsbDeviceIndex, 0);
  EXPECT_EQ(UsbDevices[0].Handle, 0);
  EXPECT_EQ(usb.closes, 1);
}

TEST_F(UsbTest, TheNonBlockingReceiveReturnsAtOnceWhenNothingWaits) {
  Open_One_Device();
  std::uint8_t type = 0;
  std::int16_t id = 0;
  std::int32_t size = 0;
  QByteArray data;
  const double start = clock.now;
  EXPECT_FALSE(Receive_USB_Packet_Async(type, id, size, data));
  EXPECT_EQ(clock.now, start);
  // With the header this is 76 bytes, so the non-blocking call too has to join two transfers.
  usb.Queue_Interrupt(Usb_Packet(20, 51, QByteArray(64, 'v')));
  EXPECT_TRUE(Receive_USB_Packet_Async(type, id, size, data));
  EXPECT_EQ(id, 51);
  EXPECT_EQ(size, 64);
}

}  // namespace
