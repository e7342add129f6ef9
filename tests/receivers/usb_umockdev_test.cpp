#include <gtest/gtest.h>

#include "platform/usb.h"

namespace {

// Runs under umockdev-run with garmin_usb.umockdev: a Garmin unit on a faked USB bus,
// reached through the real libusb backend (transfers are not emulated).
TEST(UsbUmockdev, TheRealBackendFindsAndOpensTheUnit) {
  if (qEnvironmentVariableIsEmpty("UMOCKDEV_DIR")) GTEST_SKIP() << "not under umockdev-run";
  UsbBackend& usb = Usb_Backend();
  const QStringList devices = usb.List_Devices();
  ASSERT_EQ(devices, QStringList{QStringLiteral("usb:1:2")});
  const std::int32_t handle = usb.Open(devices.first());
  ASSERT_GT(handle, 0);
  EXPECT_EQ(usb.Packet_Size(handle), 64);
  usb.Close(handle);
  EXPECT_EQ(usb.Open(QStringLiteral("usb:9:9")), 0);
  EXPECT_EQ(usb.Packet_Size(handle), 0);  // closed
}

}  // namespace
