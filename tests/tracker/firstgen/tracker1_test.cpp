// The first-generation window, offscreen, over a scripted modem on a fake line and clock:
// the phone book, the address question before anything goes out, the clipboard question,
// the manual instructions, the hidden log switch and a log that never shows the password.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <optional>

#include "support/absent_window.h"
#include "support/scripted_navigation.h"
#include "tests/receivers/fake_port.h"
#include "app.h"
#include "support/recording_calls.h"
#include "core/scramble.h"
#include "settings/keyed_list.h"
#include "core/live_state.h"
#include "platform/app/dialogs.h"
#include "receivers/protocol_log.h"
#include "core/variables.h"
#include "core/report_text.h"
#include "tracker/firstgen/firstgen_codec.h"
#include "platform/app/resource_picture.h"
#include "tracker/firstgen/tracker1.h"
#include "tracker/server/server_address.h"
#include "tracker/server/server_core.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/server/tracker_server.h"
#include "tracker/server/vehicle_register.h"

namespace {

// The register's record of a vehicle known by its key alone.
VehicleRecord Keyed_Vehicle(std::int16_t key) {
  VehicleRecord r;
  r.key = key;
  return r;
}

const QByteArray kOk = "\r\nOK\r\n";

// A voice modem and an SMS modem in one; with echo it repeats every command line, as a
// modem does after ATE1.
struct Modem : FakeLink {
  bool echo = false;
  QString tones;
  std::function<void(const QByteArray&)> extra;
  void unit(const QByteArray& bytes) { Feed_Later(bytes); }
  Modem() {
    clock.step = 0.05;
    clock.onEvents = [this] {
      Feed_Due();
      if (port.InBufferCount() == 0) return;
      if (SerialReceiveMode == ReceiveMode::ModemLines) Assemble_Modem_Line(Main_Link());
      if (SerialReceiveMode == ReceiveMode::Drain) Flush_Serial_Input();
    };
    port.onWrite = [this](const QByteArray& w) {
      if (echo) port.Feed("\n" + (w.endsWith('\x1A') ? w.chopped(1) + "\r" : w));
      if (extra) extra(w);
      if (w.endsWith('\x1A')) {
        port.Feed("\r\n+CMGS: 7\r\n" + kOk);
      } else if (w.startsWith("AT+CMGS=")) {
        port.Feed("\r\n> ");
      } else if (w.startsWith("ATD")) {
        unit(QByteArray("\n") + kUnitAnswerTones);
      } else if (w.startsWith("AT#VTS={")) {
        tones += QChar(w[8]);
        port.Feed(kOk);
        if (tones.size() == 6 || (tones.contains(QStringLiteral("#65")) && tones.size() == 27))
          unit(QByteArray("\n") + kUnitAcceptTones);
      } else if (w.startsWith("AT")) {
        port.Feed(kOk);
      }
    };
  }
};

class Tracker1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    for (const char* name : {"QLR_HOME", "QLR_CONFIG_DIR", "QLR_SECRETS"}) saved[name] = qgetenv(name);
    qputenv("QLR_HOME", dir.path().toUtf8());
    qputenv("QLR_CONFIG_DIR", (dir.path() + "/config").toUtf8());
    qputenv("QLR_SECRETS", "file");
    LiveSource = 0;
    ModemPhonebook = 0;
    ModemSettings = 8;
    ModemCloseWindow = 0;
    TrackerPasswordKey = 0xA5;
    GprsServerAddress = "10.0.0.7";
    GprsPort = 56000;
    Close_Protocol_Log();
  }
  void TearDown() override {
    delete Tracker1_Window();
    Close_Protocol_Log();
    for (const auto& [name, value] : saved) qputenv(name.c_str(), value);
  }
  tracker1* open(int kind) {
    Show_Tracker1(nullptr, kind);
    return Tracker1_Window();
  }
  void vehicle(tracker1* w, const QString& name, const QString& phone, const QString& password) {
    w->Text0->setText(name);
    w->Text1->setText(phone);
    w->Text2->setText(password);
    w->Command1->click();
  }
  QByteArray file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  std::vector<QString> messages() const {
    std::vector<QString> out;
    for (const auto& s : dialogs.shown()) out.push_back(s.message.text);
    return out;
  }

  QTemporaryDir dir;
  std::map<std::string, QByteArray> saved;
  ScriptedDialogs dialogs;
  AbsentWindow window;
  ScriptedNavigation navigation;
  ScopedDialogs scoped{dialogs};
};

TEST_F(Tracker1Test, PhoneBookKeepsPasswordsOutOfTheFile) {
  Modem m;
  tracker1* w = open(tracker1::kTones);
  ASSERT_TRUE(w);
  // Empty register: the editor is on, with the default icons.
  EXPECT_TRUE(w->Check1->isChecked());
  EXPECT_EQ(w->EditorIcon, 7);
  EXPECT_EQ(w->EditorEventIcon, 89);
  EXPECT_EQ(w->EditorEvent, 1);
  EXPECT_EQ(ModemPhonebook, 1);
  EXPECT_EQ(w->Command4->text(), "Dial");
  EXPECT_FALSE(w->Command10->isVisibleTo(w));

  w->Text1->setText("12-34 W,5|");
  EXPECT_EQ(w->Text1->text(), "1234 W,5");
  w->Text0->setText("Van|1");
  EXPECT_EQ(w->Text0->text(), "Van1");
  vehicle(w, "Zulu", "555 1", "123");  // short password: refused
  EXPECT_EQ(w->ListView1->topLevelItemCount(), 0);
  vehicle(w, "Zulu", "5551", "271828");
  vehicle(w, "Alpha", "5552", "314159");
  vehicle(w, "Mike", "5553", "161803");
  ASSERT_EQ(w->ListView1->topLevelItemCount(), 3);
  EXPECT_TRUE(w->RegisterChanged);
  const QByteArray ini = file(Keyed_List_Path());
  EXPECT_TRUE(ini.contains("1|Zulu|5551||7|0|89|1"));
  for (const char* secret : {"271828", "314159", "161803"}) EXPECT_FALSE(ini.contains(secret)) << secret;

  // Change and Remove act on the selected row; the list stays in name order.
  w->ListView1_ItemClick(2);  // Zulu
  EXPECT_EQ(w->Text2->text(), "271828");
  w->Text1->setText("5559");
  w->Command6->click();
  EXPECT_TRUE(file(Keyed_List_Path()).contains("1|Zulu|5559||7|0|89|1"));
  w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));  // Alpha, key 2
  w->Command5->click();
  EXPECT_FALSE(file(Keyed_List_Path()).contains("Alpha"));
  EXPECT_TRUE(Vehicle_Password(Keyed_Vehicle(2)).isEmpty());
  delete w;

  // A remembered position past the rows becomes 1: the first row in name order.
  ModemPhonebook = 5;
  w = open(tracker1::kSms);
  EXPECT_EQ(ModemPhonebook, 1);
  EXPECT_EQ(w->Text0->text(), "Mike");
  EXPECT_EQ(w->Text2->text(), "161803");
  EXPECT_FALSE(w->Check1->isChecked());
  EXPECT_EQ(w->Command4->text(), "Send SMS");
  EXPECT_EQ(w->Command12->text(), "Send SMS");
  EXPECT_TRUE(w->Command10->isVisibleTo(w));
}

TEST_F(Tracker1Test, ALegacyPasswordLeavesTheLineAtTheFirstChange) {
  QDir().mkpath(dir.path());
  QFile f(Keyed_List_Path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[QLRTRACKER]\r\n10|Old|5551|" + Scramble_Text("424242", false).toLatin1() + "|12|77\r\n1|short|line\r\n");
  f.close();
  Modem m;
  tracker1* w = open(tracker1::kTones);
  ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
  EXPECT_EQ(w->Text2->text(), "424242");
  EXPECT_EQ(w->Text3->text(), "77");
  w->Check1->setChecked(true);
  w->Command6->click();  // Change, the fields as shown
  const QByteArray ini = file(Keyed_List_Path());
  EXPECT_TRUE(ini.contains("10|Old|5551||12|77|89|1")) << ini.constData();
  EXPECT_TRUE(ini.contains("1|short|line"));
  EXPECT_EQ(Vehicle_Password(Keyed_Vehicle(10)), "424242");
}

TEST_F(Tracker1Test, NothingIsSentUntilTheUserConfirmsTheAddress) {
  Modem m;
  tracker1* w = open(tracker1::kTones);
  w->Text1->setText("0 W 31,5");
  w->Text2->setText("989898");
  dialogs.Answer_Message(MsgAnswer::No);
  w->Command4->click();
  EXPECT_TRUE(m.port.writes.empty());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("10.0.0.7, port 56000"));

  // An address that is not four numbers: message 7, no question, nothing sent.
  GprsServerAddress = "10.0.0";
  w->Command4->click();
  EXPECT_TRUE(m.port.writes.empty());
  EXPECT_EQ(dialogs.shown().size(), 2u);
  EXPECT_TRUE(messages().back().contains("error in the chosen Parameters"));

  GprsServerAddress = "10.0.0.7";
  dialogs.Answer_Message(MsgAnswer::Yes);
  w->Command4->click();
  EXPECT_EQ(m.tones, "989898#65010000000007560005");
  EXPECT_EQ(w->Status_Text(), "Identification Received!\rWait for the Connection.");
  EXPECT_TRUE(w->Command4->isEnabled());
  EXPECT_FALSE(w->Command2->isEnabled());
}

TEST_F(Tracker1Test, HiddenEntrySwitchesTheLogOnAndTheLogNeverShowsSecrets) {
  std::optional<Modem> voice(std::in_place);
  voice->echo = true;
  tracker1* w = open(tracker1::kTones);
  w->Log_Entry("&&&;Juniper");
  EXPECT_EQ(ProtocolLogOn, 0);
  w->Log_Entry("  &&&;juniper  ");
  EXPECT_EQ(ProtocolLogOn, -1);
  EXPECT_EQ(w->Status_Text(), "Log File\rActivated");

  w->Text1->setText("5551");
  w->Text2->setText("989898");
  dialogs.Answer_Message(MsgAnswer::Yes);
  w->Command4->click();
  ASSERT_EQ(voice->tones, "989898#65010000000007560005");
  voice.reset();
  const QByteArray tones = file(Protocol_Log_Path());
  EXPECT_EQ(tones.count("AT#VTS={*,2}"), 6);   // the echoed password tones
  EXPECT_TRUE(tones.contains("AT#VTS={7,2}"));  // the server code is no secret
  EXPECT_TRUE(tones.contains("->AT+FCLASS=8"));
  for (const char* secret : {"{9,", "{8,", "989898"}) EXPECT_FALSE(tones.contains(secret)) << secret;
  delete w;

  // The credential SMS, through a tracker module and as a PDU, both echoed.
  for (std::int16_t settings : {8, 0}) {
    Open_Protocol_Log();
    ModemSettings = settings;
    Modem m;
    m.echo = true;
    QByteArray sent;
    m.extra = [&sent](const QByteArray& w) { sent += w; };
    w = open(tracker1::kSms);
    w->Text1->setText("12345");
    w->Text2->setText("989898");
    w->Command10->click();
    w->Text8[0]->setText("internet.example");
    w->Text8[1]->setText("fleet");
    w->Text8[2]->setText("s3cr3tpw");
    w->Command12->click();
    EXPECT_EQ(w->Status_Text(), "SMS sent successfully!") << settings;
    const QString text = *Build_GPRS_SMS_Text("989898", "internet.example", "fleet", "s3cr3tpw");
    EXPECT_TRUE(sent.contains(settings == 8 ? text.toLatin1() : Build_SMS_PDU("12345", text)->toLatin1()));
    const QByteArray log = file(Protocol_Log_Path());
    EXPECT_FALSE(log.isEmpty());
    for (const QByteArray& secret : {text.toLatin1(), Build_SMS_PDU("12345", text)->toLatin1(), QByteArray("989898")})
      EXPECT_FALSE(log.contains(secret)) << settings;
    delete w;
  }
}

TEST(ProtocolLogMask, GuardsMaskTheirTextsAndTonesWhileTheyLive) {
  const struct {
    const char* line;
    const char* logged;
  } always[] = {
      {"AT+CPIN=\"1234\"", "AT+CPIN=****"},
      {"at+wpin=1,1234", "at+wpin=****"},
      {"AT+PASSWORD=\"abc\"", "AT+PASSWORD=****"},
      {"AT+GSET=\"a\",\"u\",\"p\"", "AT+GSET=****"},
      {"AT+CPIN?", "AT+CPIN?"},
      {"AT+BAND=15", "AT+BAND=15"},
  };
  for (const auto& c : always) EXPECT_EQ(Mask_Protocol_Log(c.line), c.logged) << c.line;
  {
    const Protocol_Log_Secrets hidden({"424242"}, true);
    EXPECT_EQ(Mask_Protocol_Log("AT#VTS={4,2}"), "AT#VTS={*,2}");
    EXPECT_EQ(Mask_Protocol_Log("x424242y"), "x******y");
  }
  EXPECT_EQ(Mask_Protocol_Log("AT#VTS={4,2} 424242"), "AT#VTS={4,2} 424242");
}

TEST_F(Tracker1Test, ManualConnection) {
  Modem m;
  std::vector<QString> calls;
  RecordingCalls recording([&calls](const QString& name, const QVariantList&) {
    calls.push_back(name);
    return 0;
  });
  tracker1* w = open(tracker1::kTones);
  w->Text1->setText("5551");
  w->Command9->click();
  EXPECT_EQ(ReportText,
            "** Manual Connection **\r\nType the following sequence in any telephone:\r\n\r\n- 5551\r\n- [Password]\r\n"
            "- #65 010 000 000 007 560 005 \r\n\r\n\r\n");
  EXPECT_EQ(calls, std::vector<QString>{"Show:relatorio"});
  delete w;

  // The SMS text goes to the clipboard only when the user says so.
  w = open(tracker1::kSms);
  w->Text1->setText("5551");
  w->Text2->setText("12x456");
  w->Command9->click();
  EXPECT_TRUE(messages().back().contains("only numbers"));
  w->Text2->setText("989898");
  const QString text = *Build_Server_SMS_Text("989898", "10.0.0.7", 56000);
  QGuiApplication::clipboard()->setText("before");
  for (int answer : {MsgAnswer::No, MsgAnswer::Yes}) {
    dialogs.Answer_Message(answer);
    w->Command9->click();
    const bool copied = answer == MsgAnswer::Yes;
    EXPECT_EQ(QGuiApplication::clipboard()->text(), copied ? text : QString("before"));
    EXPECT_EQ(ReportText.contains("already copied"), copied);
    EXPECT_TRUE(ReportText.startsWith("** Manual Connection **\r\nPhone Number: 5551\r\n"));
    EXPECT_TRUE(ReportText.endsWith("\r\n\r\n" + text + "\r\n\r\n\r\n"));
  }
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Tracker1Test, ExitDuringTheCallEndsItWithoutTouchingTheWindow) {
  Modem m;
  m.port.onWrite = [&m, inner = m.port.onWrite](const QByteArray& w) {
    if (!w.startsWith("ATD")) inner(w);  // the line never answers
  };
  QPointer<tracker1> w = open(tracker1::kTones);
  w->Text1->setText("5551");
  w->Text2->setText("989898");
  bool exited = false;
  m.clock.onEvents = [&, inner = m.clock.onEvents] {
    inner();
    if (!exited && m.clock.now > 1005) {
      exited = true;
      w->Command3->click();
    }
  };
  dialogs.Answer_Message(MsgAnswer::Yes);
  w->Command4->click();
  EXPECT_TRUE(exited);
  EXPECT_EQ(LiveSource, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_FALSE(m.port.written.contains("AT#VTS"));
}

TEST_F(Tracker1Test, TheServerButtonsOpenTheWindowOfTheirKind) {
  // Any free port: another test run on this machine may hold the configured one.
  GprsPort = 0;
  tracker2_gprs server;
  GprsPort = 56000;
  server.SmsButton->click();
  ASSERT_TRUE(Tracker1_Window());
  EXPECT_EQ(Tracker1_Window()->LinkKind, tracker1::kSms);
  delete Tracker1_Window();
  server.TonesButton->click();
  ASSERT_TRUE(Tracker1_Window());
  EXPECT_EQ(Tracker1_Window()->LinkKind, tracker1::kTones);
  delete Tracker1_Window();
  // While navigation runs the user is asked first; No leaves it running and opens nothing.
  LiveSource = 1;
  dialogs.Answer_Message(MsgAnswer::No);
  server.SmsButton->click();
  EXPECT_FALSE(Tracker1_Window());
  EXPECT_EQ(LiveSource, 1);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("Real-Time Navigation"));
  LiveSource = 0;
}

}  // namespace

namespace {

TEST_F(Tracker1Test, AbortDuringTheCallResetsTheWindow) {
  Modem m;
  m.port.onWrite = [&m, inner = m.port.onWrite](const QByteArray& w) {
    if (!w.startsWith("ATD")) inner(w);
  };
  tracker1* w = open(tracker1::kTones);
  w->Text1->setText("5551");
  w->Text2->setText("989898");
  bool pressed = false;
  m.clock.onEvents = [&, inner = m.clock.onEvents] {
    inner();
    if (!pressed && m.clock.now > 1005) {
      pressed = true;
      EXPECT_TRUE(w->Command2->isEnabled());
      EXPECT_FALSE(w->Command4->isEnabled());
      w->Command2->click();
    }
  };
  dialogs.Answer_Message(MsgAnswer::Yes);
  w->Command4->click();
  EXPECT_TRUE(pressed);
  EXPECT_EQ(w->Status_Text(), "\r\nCommunication Aborted!");
  EXPECT_EQ(LinkAbortRequested, 0);
  EXPECT_TRUE(w->Command4->isEnabled());
  EXPECT_FALSE(w->Command2->isEnabled());
  EXPECT_TRUE(w->Command3->isEnabled());
  EXPECT_EQ(LiveSource, 6);
}

TEST_F(Tracker1Test, ServerAddressSmsClosesTheWindowWhenAsked) {
  Modem m;
  ModemCloseWindow = -1;
  QPointer<tracker1> w = open(tracker1::kSms);
  EXPECT_TRUE(w->Check3->isChecked());
  w->Text1->setText("12345");
  w->Text2->setText("989898");
  dialogs.Answer_Message(MsgAnswer::Yes);
  w->Command4->click();
  ASSERT_FALSE(m.port.writes.empty());
  EXPECT_TRUE(m.port.writes[0].startsWith(
      "AT+SMSSEND=\"12345\",\"" + Build_Server_SMS_Text("989898", "10.0.0.7", 56000)->toLatin1() + "\""));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());
  EXPECT_EQ(LiveSource, 0);
}

TEST_F(Tracker1Test, ClosingAfterARegisterChangeRebuildsTheRunningServersTable) {
  Modem m;
  ServerTransport t;
  t.write = [](SessionId, QByteArrayView) { return true; };
  t.close = [](SessionId) {};
  TrackerServerCore core(t, ServerHost{});
  Running_Tracker_Server() = &core;
  GprsServerRunning = -1;
  for (bool change : {false, true}) {
    tracker1* w = open(tracker1::kTones);
    if (change) vehicle(w, "Zulu", "5551", "271828");
    w->Command3->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core.Vehicles().size(), change ? 1u : 0u);
  }
  GprsServerRunning = 0;
  Running_Tracker_Server() = nullptr;
}

TEST_F(Tracker1Test, Screenshot) {
  if (qEnvironmentVariableIsEmpty("QLR_SCREENSHOTS")) GTEST_SKIP() << "set QLR_SCREENSHOTS to a folder";
  Modem m;
  for (int kind : {tracker1::kTones, tracker1::kSms}) {
    tracker1* w = open(kind);
    vehicle(w, "Zulu", "5551", "271828");
    if (kind == tracker1::kSms) w->Command10->click();
    QCoreApplication::processEvents();
    w->grab().save(qEnvironmentVariable("QLR_SCREENSHOTS") + QStringLiteral("/tracker1-%1.png").arg(kind));
    delete w;
  }
}

}  // namespace

// The buttons carry the pictures of their kind; the grow button's picture follows its state.
TEST_F(Tracker1Test, ButtonsShowThePicturesOfTheirKind) {
  auto same = [](const QIcon& a, int resource) {
    const QIcon b = Resource_Picture(resource);
    return !a.isNull() && !b.isNull() && a.pixmap(24).toImage() == b.pixmap(24).toImage();
  };
  for (const int kind : {int(tracker1::kSms), int(tracker1::kTones)}) {
    SCOPED_TRACE(kind);
    tracker1* w = open(kind);
    ASSERT_NE(w, nullptr);
    const bool sms = kind == tracker1::kSms;
    EXPECT_TRUE(same(w->Command4->icon(), sms ? 2051 : 2032));
    EXPECT_TRUE(same(w->Command2->icon(), 2028));
    EXPECT_TRUE(same(w->Command7->icon(), 2073));
    EXPECT_TRUE(same(w->Command3->icon(), 2005));
    if (sms) {
      EXPECT_TRUE(same(w->Command12->icon(), 2051));
      EXPECT_TRUE(same(w->Command10->icon(), 2017));
      w->Command10->click();
      EXPECT_TRUE(same(w->Command10->icon(), 2015));
      w->Command10->click();
      EXPECT_TRUE(same(w->Command10->icon(), 2017));
    }
    delete w;
  }
}
