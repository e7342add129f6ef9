// The console on a real pseudo-terminal pair (socat) with a python3 script playing the unit:
// Product ID reads the unit and unlocks the pages, and each send button's exact line
// reaches the far end.
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>

#include "support/counted_status_pause.h"
#include "fixture.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/serial_link.h"
#include "tracker/console/tracker2.h"
#include "support/scripted_tracker_link.h"
#include "support/wait_until.h"
#include "support/socat_pair.h"

namespace {

constexpr int kPort = 31;

TEST(ConsolePty, ProductIdThenEachButtonsLine) {
  ConsoleApp();
  CountedStatusPause statusPause;
  if (QStandardPaths::findExecutable("socat").isEmpty()) GTEST_SKIP() << "socat not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SocatPair pair(dir.path());
  ASSERT_TRUE(pair.linked());
  QProcess unit;
  unit.setProcessChannelMode(QProcess::SeparateChannels);
  unit.start("/usr/bin/python3", {QStringLiteral(QLR_TRACKER_SCRIPTS "/cable_unit.py"),
                                  pair.theirs(), "--serve"});
  ASSERT_TRUE(unit.waitForStarted(-1));
  pair.Map_As_Port(kPort);
  ScriptedDialogs dialogs;
  ScopedDialogs scoped(dialogs);
  {
    MSComm port;
    Set_Main_Serial(&port);
    ScriptedTrackerPort mainPort;  // the serial link's main port
    QObject::connect(&port, &MSComm::OnComm, [](int) {
      if (SerialReceiveMode == ReceiveMode::ModemLines) Assemble_Modem_Line(Main_Link());
      if (SerialReceiveMode == ReceiveMode::TrackerFrames) Assemble_Tracker_Frame(Main_Link());
    });
    GpsPort = kPort;
    GpsPortAutoDetect = 0;
    SerialReceiveMode = ReceiveMode::Nmea;
    LiveSource = 0;
    LengthUnitFactor = 1000;
    ImperialUnits = 0;
    ConsoleLinkKind = 1;
    {
      tracker2 w;
      ASSERT_TRUE(port.PortOpen());
      EXPECT_FALSE(w.Frame1[0]->isEnabled());
      w.Command1->click();
      EXPECT_EQ(w.ModelNumber, 7);
      EXPECT_EQ(w.FirmwareText, "2.3");
      EXPECT_TRUE(w.Status_Text().startsWith("ABC\rVersion 2.3"));
      EXPECT_TRUE(w.Frame1[0]->isEnabled());
      EXPECT_TRUE(w.Command24->isEnabled());
      EXPECT_EQ(w.Text14[0]->text(), "1");  // the hour meter of the main block
      w.Text13->setText("10.5");
      w.Command33->click();
      w.Combo6->setEditText("25");
      w.Command16->click();
      w.Text7->setPlainText(",,123,4567,");
      w.Command15->click();
      w.Command25->click();  // off while the website is disabled
      w.Option3[1]->setChecked(true);
      w.Combo7->setEditText("8080");
      w.Command25->click();
      w.Text5->setText("HTTP://example.org/");
      w.Combo5->setEditText("30");
      w.Text4->setPlainText("t.php?id=<01>");
      w.Command20->click();
      w.Option6[2]->setChecked(true);
      w.Check1->setChecked(true);
      w.Command27->click();
      w.Command6->click();
      w.Relay_Key(8);
      w.Relay_Key(9);
      w.Service_Entry("&&&;MI+TNPJZ=2");
      EXPECT_EQ(w.Text7->toPlainText(), "123,4567");
      EXPECT_EQ(w.Text5->text(), "example.org");
    }
    EXPECT_FALSE(port.PortOpen());  // the unload closes the cable's port
    Set_Main_Serial(nullptr);
  }
  const QStringList expected{"AT+ODOMETER=10500", "AT+SMSLIM=25", "AT+SMSPHONE=123,4567", "AT+GWEBPORT=8080",
                             "AT+GWEB=1,30,\"example.org\",\"/t.php?id=<01>\"", "AT+BAND=15", "AT+BUZZER=2", "AT+RELAY=4,0",
                             "MI+TNPJZ=2"};
  // The unit prints each command it read, once the port has passed it on.
  QByteArray out;
  Wait_Until([&] {
    unit.waitForReadyRead(50);
    out += unit.readAllStandardOutput();
    return out.count('\n') >= expected.size() || unit.state() != QProcess::Running;
  });
  QStringList lines = QString::fromLatin1(out).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(lines, expected);
  unit.kill();
  unit.waitForFinished(5000);
}

}  // namespace
