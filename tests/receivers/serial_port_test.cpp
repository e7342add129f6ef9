/*
 * Checks how a port number becomes a device path, which settings texts an open refuses, and how
 * received bytes reach the NMEA framer through a real serial port object. The replay works out the
 * expected sentences from each log itself, writes the whole log into a pseudo-terminal, and
 * collects the replies in the port's OnComm handler. The framer state and receive buffer are
 * global, so they are reset for each log.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "support/shared_fixtures.h"
#include "platform/serial.h"
#include "app.h"
#include "pty.h"
#include "receivers/serial_link.h"
#include "support/wait_until.h"

namespace {


// A stored setting wins; without one, number n falls back to ttyS(n-1), so 200 gives ttyS199.
// Numbers 0 and 257 are out of range and give an empty path.
TEST(SerialPort, PortNumbersNameDevicesThroughTheSettings) {
  App();
  SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Ports"), QStringLiteral("COM3"), QStringLiteral("/dev/ttyUSB0"));
  EXPECT_EQ(Serial_Port_Device(3), "/dev/ttyUSB0");
  EXPECT_EQ(Serial_Port_Device(200), "/dev/ttyS199");
  EXPECT_EQ(Serial_Port_Device(0), "");
  EXPECT_EQ(Serial_Port_Device(257), "");
  // Settings outlast the test, so COM3 would stay mapped for the tests that follow.
  DeleteSetting(QStringLiteral("Quillorant"), QStringLiteral("Ports"), QStringLiteral("COM3"));
}

TEST(SerialPort, SettingsTextIsCheckedBeforeTheOpen) {
  App();
  MSComm port;
  port.CommPort = 250;
  // In order: nothing, missing fields, a speed that is no number, an unknown parity, 9 data bits,
  // 3 stop bits.
  for (const char* bad : {"", "9600", "9600,N,8", "fast,N,8,1", "9600,Q,8,1", "9600,N,9,1", "9600,N,8,3"}) {
    port.Settings = QString::fromLatin1(bad);
    EXPECT_FALSE(port.Set_Port_Open(true)) << bad;
    EXPECT_FALSE(port.Last_Error().isEmpty()) << bad;
  }
  port.Settings = QStringLiteral("9600,N,8,1");
  EXPECT_FALSE(port.Set_Port_Open(true));  // no such device
}

// Replays the receiver logs through a pseudo-terminal into the NMEA framer.
TEST(SerialPort, NmeaLogsOverAPtyGiveOneReplyPerGoodLine) {
  App();
  SKIP_WITHOUT_SHARED_FIXTURE("nmea");
  const QDir logs(Shared_Fixture("nmea"));
  const QStringList files = logs.entryList({QStringLiteral("*.log")});
  ASSERT_FALSE(files.isEmpty());
  for (const QString& name : files) {
    QFile f(logs.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray stream;
    QList<QByteArray> expected;
    for (QByteArray line : f.readAll().split('\n')) {
      line = line.trimmed();
      if (!line.startsWith('$')) continue;
      // Lines with a wrong or missing checksum are sent too; they are just not added to expected.
      stream += line + "\r\n";
      const qsizetype star = line.lastIndexOf('*');
      // Exactly two characters must follow the star. "$A*41" has size 5 and its star at 2; the XOR
      // of "A" is 41, so "A*41" is expected.
      if (star < 0 || star != line.size() - 3) continue;
      std::uint8_t x = 0;
      for (qsizetype i = 1; i < star; ++i) x ^= std::uint8_t(line[i]);
      if (line.mid(star + 1).toUInt(nullptr, 16) == x) expected << line.mid(1);
    }
    Pty pty;
    ASSERT_TRUE(pty.ok());
    pty.Map_As_Port(7);
    MSComm port;
    port.CommPort = 7;
    port.Settings = QStringLiteral("4800,N,8,1");
    ASSERT_TRUE(port.Set_Port_Open(true)) << port.Last_Error().toStdString();
    Set_Main_Serial(&port);
    SerialReceiveMode = ReceiveMode::Nmea;
    Main_Link().SerialFrameDone = Main_Link().SerialReplyReady = false;
    SerialRxBuffer.clear();
    QList<QByteArray> got;
    QObject::connect(&port, &MSComm::OnComm, [&](int event) {
      if (event != 2) return;
      // One event can bring several lines, so each reply is copied and its flag cleared before the
      // framer runs again.
      while (port.InBufferCount() > 0) {
        Assemble_NMEA_Sentence(Main_Link());
        if (Main_Link().SerialReplyReady) {
          got << SerialReply;
          Main_Link().SerialReplyReady = false;
        }
      }
    });
    pty.Send(stream);
    Wait_Until([&] {
      // Takes in waiting bytes, which lets the handler above run and fill got.
      port.waitForReadyRead(50);
      return got.size() >= expected.size();
    });
    EXPECT_EQ(got, expected) << name.toStdString();
    // The link holds the address of a local port, so it is detached before that port goes away.
    Set_Main_Serial(nullptr);
    port.Set_Port_Open(false);
  }
}

}  // namespace
