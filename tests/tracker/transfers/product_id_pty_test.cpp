// Product ID on a real pseudo-terminal pair (socat) with a python3 script playing the unit
// on the far end: the version line, the flow opening and the main block over the port.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "support/recording_console.h"
#include "support/counted_status_pause.h"
#include "lang/texts.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/serial_link.h"
#include "tests/tracker/fixture.h"
#include "tracker/protocol/status.h"
#include "tracker/transfers/config_read.h"
#include "support/scripted_tracker_link.h"
#include "support/wait_until.h"
#include "support/socat_pair.h"

namespace {

constexpr int kPort = 29;

TEST(ProductIdPty, VersionAndMainBlockFromTheScriptedUnit) {
  static int argc = 1;
  static char name[] = "test_tracker";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
  Load_English_Texts();
  CountedStatusPause statusPause;
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SocatPair pair(dir.path());
  ASSERT_TRUE(pair.linked());
  QProcess unit;
  unit.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  unit.start("/usr/bin/python3", {QStringLiteral(QLR_TRACKER_SCRIPTS "/cable_unit.py"),
                                  pair.theirs()});
  ASSERT_TRUE(unit.waitForStarted(-1));
  pair.Map_As_Port(kPort);
  {
    MSComm port;
    port.CommPort = kPort;
    ASSERT_TRUE(port.Set_Port_Open(true)) << port.Last_Error().toStdString();
    Set_Main_Serial(&port);
    ScriptedTrackerPort mainPort;  // the serial link's main port
    // The main window's receive event, by receive mode.
    QObject::connect(&port, &MSComm::OnComm, [](int) {
      if (SerialReceiveMode == ReceiveMode::ModemLines) Assemble_Modem_Line(Main_Link());
      if (SerialReceiveMode == ReceiveMode::TrackerFrames) Assemble_Tracker_Frame(Main_Link());
    });
    RecordingConsole console;
    const QString& status = console.status;
    console.ConsoleLinkKind = 1;
    ConsoleConfigView view;
    Captura_Versao(console, view, 1);
    EXPECT_EQ(console.ConsoleModel, 7);
    EXPECT_EQ(console.ConsoleFirmware, "2.3");
    EXPECT_EQ(console.ConsoleImei, "551");
    EXPECT_EQ(view.hourMeter, (std::array<QString, 3>{"1", "2", "5"}));
    EXPECT_EQ(view.driverKey, "00001A2B");
    EXPECT_EQ(status, "ABC\rVersion 2.3\r40213");
    EXPECT_TRUE(unit.waitForFinished(-1));  // the unit saw the closing message
    EXPECT_EQ(unit.exitCode(), 0);
    Set_Main_Serial(nullptr);
  }
  unit.kill();
  unit.waitForFinished(5000);
}

}  // namespace
