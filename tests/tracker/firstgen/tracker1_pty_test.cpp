// The window on a real pseudo-terminal pair (socat) with a python3 GSM modem that echoes
// every command: the port is readied by the chooser, the server SMS goes out in PDU mode,
// the log never shows the credential text, and Exit closes the port.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <optional>

#include "app.h"
#include "core/variables.h"
#include "support/absent_window.h"
#include "core/live_state.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/serial.h"
#include "receivers/protocol_log.h"
#include "receivers/serial_link.h"
#include "tracker/firstgen/firstgen_codec.h"
#include "tracker/firstgen/tracker1.h"
#include "tracker/server/server_address.h"
#include "support/wait_until.h"
#include "support/socat_pair.h"

namespace {

constexpr int kPort = 33;

TEST(Tracker1Pty, ServerSmsInPduModeOverARealPort) {
  App();
  if (QStandardPaths::findExecutable("socat").isEmpty()) GTEST_SKIP() << "socat not installed";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray oldHome = qgetenv("QLR_HOME"), oldConfig = qgetenv("QLR_CONFIG_DIR");
  qputenv("QLR_HOME", dir.path().toUtf8());
  qputenv("QLR_CONFIG_DIR", (dir.path() + "/config").toUtf8());
  std::optional<SocatPair> pair(std::in_place, dir.path());  // ended while its settings are ours
  ASSERT_TRUE(pair->linked());
  QProcess modem;
  modem.start("/usr/bin/python3",
              {QStringLiteral(QLR_FIRSTGEN_SCRIPTS "/gsm_modem.py"), pair->theirs()});
  ASSERT_TRUE(modem.waitForStarted(-1));
  Wait_Until([&] { return modem.canReadLine() || (!modem.waitForReadyRead(50) && modem.state() != QProcess::Running); });
  ASSERT_EQ(modem.readLine().trimmed(), "ready");
  pair->Map_As_Port(kPort);
  ScriptedDialogs dialogs;
  ScopedDialogs scoped(dialogs);
  AbsentWindow window;
  ModemPort = kPort;
  ModemAutoDetect = 0;
  ModemBaudRate = "9600  ";
  ModemSettings = 0;
  ModemCloseWindow = 0;
  ModemPhonebook = 0;
  TrackerPasswordKey = 0xA5;
  GprsServerAddress = "203.0.113.5";
  GprsPort = 56000;
  LiveSource = 0;
  {
    MSComm port;
    Set_Main_Serial(&port);
    QObject::connect(&port, &MSComm::OnComm, [](int) {
      if (SerialReceiveMode == ReceiveMode::ModemLines) Assemble_Modem_Line(Main_Link());
      if (SerialReceiveMode == ReceiveMode::Drain) Flush_Serial_Input();
    });
    Show_Tracker1(nullptr, tracker1::kSms);
    tracker1* w = Tracker1_Window();
    ASSERT_TRUE(w);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_EQ(port.Settings, "9600,N,8,1");
    EXPECT_EQ(w->Status_Text(), "Connect the GSM Modem\rand press <Send SMS>");
    w->Log_Entry("&&&;JUNIPER");
    ASSERT_EQ(ProtocolLogOn, -1);
    w->Text1->setText("12345");
    w->Text2->setText("989898");
    dialogs.Answer_Message(MsgAnswer::Yes);
    w->Command4->click();
    EXPECT_EQ(w->Status_Text(), "SMS sent successfully!\rWait for the Connection.");
    w->Command3->click();  // Exit
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Tracker1_Window());
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(LiveSource, 0);
    Set_Main_Serial(nullptr);
  }
  // The window's waits may already have seen the modem end.
  if (modem.state() != QProcess::NotRunning) { EXPECT_TRUE(modem.waitForFinished(-1)); }
  const QStringList lines = QString::fromLatin1(modem.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  const QString text = *Build_Server_SMS_Text("989898", "203.0.113.5", 56000);
  const QString pdu = *Build_SMS_PDU("12345", text);
  EXPECT_EQ(lines, (QStringList{"AT+CMGF=0", "AT+CSMS?", "AT+CSMS=0", "AT+CMGS=" + QString::number(Cmgs_Length(pdu)), pdu}));
  QFile log(Protocol_Log_Path());
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QByteArray logged = log.readAll();
  EXPECT_TRUE(logged.contains("AT+CSMS=0"));  // the echoes reach the log
  EXPECT_FALSE(logged.contains(text.toLatin1()));
  EXPECT_FALSE(logged.contains(pdu.toLatin1()));
  pair.reset();
  Close_Protocol_Log();
  qputenv("QLR_HOME", oldHome);
  qputenv("QLR_CONFIG_DIR", oldConfig);
}

}  // namespace
