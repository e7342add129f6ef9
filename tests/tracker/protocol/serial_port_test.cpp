// A frame sent on the main serial port arrives byte for byte at the far end of a real
// pseudo-terminal pair made by socat.
#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include "support/recording_console.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/serial_link.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/link.h"
#include "tracker/protocol/messages.h"
#include "support/scripted_tracker_link.h"
#include "support/wait_until.h"
#include "support/socat_pair.h"

namespace {

void app() {
  static int argc = 1;
  static char name[] = "test_tracker";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

constexpr int kPort = 27;

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    ASSERT_TRUE(dir.isValid());
    pair = std::make_unique<SocatPair>(dir.path());
    ASSERT_TRUE(pair->linked());
    far = ::open(pair->theirs().toLocal8Bit().constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(far, 0);
    pair->Map_As_Port(kPort);
  }
  void TearDown() override {
    Set_Main_Serial(nullptr);
    if (far >= 0) ::close(far);
    pair.reset();
  }
  // Reads until count bytes arrived or the far end closed.
  QByteArray readFar(int count) {
    QByteArray got;
    while (got.size() < count) {
      pollfd p{far, POLLIN, 0};
      if (::poll(&p, 1, -1) <= 0) break;
      char buf[512];
      const ssize_t n = ::read(far, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, n);
    }
    return got;
  }

  QTemporaryDir dir;
  std::unique_ptr<SocatPair> pair;
  ScriptedTrackerPort mainPort;  // the serial link's main port
  StoppedTrackerServer noServer;
  int far = -1;
};

TEST_F(SerialPortTest, FrameArrivesByteExactAtTheFarEnd) {
  MSComm port;
  port.CommPort = kPort;
  ASSERT_TRUE(port.Set_Port_Open(true)) << port.Last_Error().toStdString();
  Set_Main_Serial(&port);
  // Every byte value, 10 03 among them, in a frame of the largest size.
  QByteArray data;
  for (int i = 0; i < 251; ++i) data.append(char(i));
  QByteArray frame = Make_Tracker_Frame(200, data);
  frame.back() = 0;
  ASSERT_TRUE(Send_Tracker_Frame(0, frame, true));
  EXPECT_EQ(readFar(256), Make_Tracker_Frame(200, data));
  ASSERT_TRUE(Send_Keep_Alive_Packet(0));
  EXPECT_EQ(readFar(5), QByteArray("\x10\x03\x01\x00\x01", 5));
  // Readying the port for an exchange: modem lines from now on.
  SerialReceiveMode = ReceiveMode::TrackerData;
  EXPECT_TRUE(Prepare_Tracker_Port());
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::ModemLines);
  // A vehicle's socket while the server is closed: False, and nothing on the port.
  EXPECT_FALSE(Send_Tracker_Frame(3, frame, true));
  // The cable's frames on the closed port: False, and the receive mode stays.
  port.Set_Port_Open(false);
  RecordingConsole cable;
  cable.ConsoleLinkKind = 1;
  EXPECT_FALSE(Send_Transfer_End_Packet(cable));
  EXPECT_FALSE(Send_Config_End_Packet(cable));
  SerialReceiveMode = ReceiveMode::TrackerData;
  EXPECT_FALSE(Prepare_Tracker_Port());
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::TrackerData);
  char extra;
  EXPECT_LE(::read(far, &extra, 1), 0);
}

}  // namespace
