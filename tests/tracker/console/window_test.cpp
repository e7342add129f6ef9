// The console window offscreen: what its load shows for each link, the gating of its
// pages, the sensor tabs, the firmware chooser, the input rules and the service entry.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <functional>
#include <memory>

#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "fixture.h"
#include "mainwindow/toolbars.h"
#include "platform/app/dialogs.h"
#include "receivers/CommPorts.h"
#include "receivers/protocol_log.h"
#include "tracker/console/tracker2.h"
#include "tracker/protocol/status.h"

namespace {

class ConsoleWindow : public ConsoleLinkTest {
 protected:
  void SetUp() override {
    ConsoleLinkTest::SetUp();
    SerialReceiveMode = ReceiveMode::Nmea;
    GenericRelays = 0;
    TrackerDownloadCount = 1000;
    LiveTrackerModel = 7;
    LiveTrackerFirmware = 23;
  }
  void TearDown() override {
    window.reset();
    DialogValue = DialogValue2 = DialogValue3 = 0;
    DialogText.clear();
    ConsoleLinkTest::TearDown();
  }
  tracker2& open(int link, int model = 7, int firmware = 23) {
    ConsoleLinkKind = static_cast<std::uint8_t>(link);
    if (link == 3) {
      DialogText = QStringLiteral("Truck");
      DialogValue = 5;
      DialogValue2 = 0x100 | model;
      DialogValue3 = firmware;
    } else {
      LiveTrackerModel = static_cast<std::int16_t>(model);
      LiveTrackerFirmware = static_cast<std::int16_t>(firmware);
    }
    window = std::make_unique<tracker2>();
    return *window;
  }
  // A BIN image: the header and a few image bytes.
  QString binFile(int model, int version, std::vector<int> further) {
    QByteArray b(268, '\0');
    b.replace(0, 8, "DAZEVUDO");
    b[8] = char(model);
    b[9] = char(version);
    b[10] = char(further.size());
    for (size_t i = 0; i < further.size() && i < 7; ++i) b[int(11 + i)] = char(further[i]);
    b += QByteArray(16, 'x');
    const QString path = dir.filePath(QStringLiteral("fw%1.bin").arg(++files));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(b);
    return path;
  }

  std::unique_ptr<tracker2> window;
  QTemporaryDir dir;
  int files = 0;
  ScriptedDialogs dialogs;
  ScopedDialogs scoped{dialogs};
};

TEST_F(ConsoleWindow, FreshCableOpensWithOnlyTheReadButtons) {
  DataModified = 0;
  GpsPort = 0;
  tracker2& w = open(1);
  EXPECT_EQ(GpsPort, 1);  // the stored port 0 offers port 1
  EXPECT_EQ(w.windowTitle(), "Direct connection via cable");
  EXPECT_EQ(w.Command1->text(), "Product ID");
  EXPECT_EQ(w.Status_Text(), "Turn on the Tracker\rand Press <Product ID>");
  EXPECT_EQ(w.TabStrip1->count(), 11);
  EXPECT_TRUE(w.Command1->isEnabled());
  EXPECT_TRUE(w.Command2->isEnabled());
  EXPECT_TRUE(w.CommPorts1->Enabled());
  EXPECT_FALSE(w.Command24->isEnabled());
  for (QWidget* page : w.Frame1) EXPECT_FALSE(page->isEnabled());
  EXPECT_TRUE(DataModified != 0);
  EXPECT_EQ(ConsoleOpen, -1);
  EXPECT_NE(w.focusWidget(), w.Command3);
  EXPECT_EQ(w.Text6->echoMode(), QLineEdit::Password);  // the SIM PIN
  EXPECT_EQ(w.Text8[2]->echoMode(), QLineEdit::Password);  // the access password
  w.Enable_Console_Controls(false, false);
  EXPECT_FALSE(w.Command1->isEnabled());
  EXPECT_FALSE(w.Command2->isEnabled());
  EXPECT_FALSE(w.CommPorts1->Enabled());
  EXPECT_TRUE(w.Command3->isEnabled());
  EXPECT_EQ(w.focusWidget(), w.Command3);
  w.Enable_Console_Controls(true, false);
  EXPECT_TRUE(w.Command24->isEnabled());
  window.reset();
  EXPECT_EQ(ConsoleOpen, 0);
}

TEST_F(ConsoleWindow, FrameLinksShowTenTabsAndSoftwareStaysPageEleven) {
  for (int link : {2, 3}) {
    tracker2& w = open(link, 7, 23);
    ASSERT_EQ(w.TabStrip1->count(), 10) << link;
    EXPECT_EQ(w.TabStrip1->tabText(9), "Software");
    w.TabStrip1->setCurrentIndex(9);
    EXPECT_EQ(w.Pages->currentWidget(), w.Frame1[10]);
    w.TabStrip1->setCurrentIndex(8);
    EXPECT_EQ(w.Pages->currentWidget(), w.Frame1[8]);
    EXPECT_EQ(w.FirmwareText, "2.3");
    EXPECT_EQ(w.Status_Text(), "KR20\rVersion 2.3");
    EXPECT_EQ(w.Command1->text(), "Configurations");
    EXPECT_FALSE(w.CommPorts1->isVisibleTo(&w));
    EXPECT_FALSE(w.Command24->isVisibleTo(&w));
    EXPECT_FALSE(w.Text16[0]->isEnabled());  // until the console is enabled
  }
  EXPECT_EQ(window->VehicleSocket, 5);
  EXPECT_EQ(window->VehicleName, "Truck");
  EXPECT_EQ(window->windowTitle(), "Web Telemetry");
}

TEST_F(ConsoleWindow, RelayInterlockAndBandTag) {
  tracker2& w = open(3);
  w.Enable_Console_Controls(true, false);
  for (QWidget* c : {static_cast<QWidget*>(w.ImageCombo1), static_cast<QWidget*>(w.Relay[0]),
                     static_cast<QWidget*>(w.Relay[1]), static_cast<QWidget*>(w.Check9)})
    EXPECT_FALSE(c->isEnabled());
  w.Check5->setChecked(true);
  EXPECT_TRUE(w.ImageCombo1->isEnabled());
  EXPECT_TRUE(w.Relay[0]->isEnabled());
  EXPECT_TRUE(w.Check9->isEnabled());
  // The band a modem or server link must not choose stays off.
  EXPECT_FALSE(w.Option6[2]->isEnabled());
  w.Option6Tag = {QStringLiteral("1"), QString()};
  w.Check1->setChecked(true);
  EXPECT_FALSE(w.Option6[0]->isEnabled());
  EXPECT_TRUE(w.Option6[1]->isEnabled());
  EXPECT_TRUE(w.Option6[2]->isEnabled());
  w.Check1->setChecked(false);
  EXPECT_FALSE(w.Option6[1]->isEnabled());
}

TEST_F(ConsoleWindow, MovementSensorTabShowsThreeBoxes) {
  tracker2& w = open(2);
  w.Enable_Console_Controls(true, false);
  w.TabStrip3->setTabData(0, "255");
  w.TabStrip3->setTabData(7, "137");  // bits 0, 3 and 7
  w.TabStrip3->setCurrentIndex(7);
  auto* grid = static_cast<QGridLayout*>(w.Frame18->layout());
  int row = -1, col = -1, rs = 0, cs = 0;
  grid->getItemPosition(grid->indexOf(w.Check10[3]), &row, &col, &rs, &cs);
  EXPECT_EQ(row, 1);  // in bit 1's place
  for (int i = 0; i < 8; ++i) EXPECT_EQ(w.Check10[size_t(i)]->isVisibleTo(w.Frame18), i == 0 || i == 3 || i == 7) << i;
  EXPECT_EQ(w.Get_Sensor_Event_Byte(), 137);
  w.TabStrip3->setCurrentIndex(1);
  for (QCheckBox* c : w.Check10) EXPECT_TRUE(c->isVisibleTo(w.Frame18));
  EXPECT_FALSE(w.Check10[2]->isEnabled());
  grid->getItemPosition(grid->indexOf(w.Check10[3]), &row, &col, &rs, &cs);
  EXPECT_EQ(row, 3);
  w.TabStrip3->setCurrentIndex(0);
  EXPECT_TRUE(w.Check10[2]->isEnabled());
  EXPECT_EQ(w.TabStrip3->tabData(7).toString(), "137");  // showing a byte leaves the tags alone
  // A click writes the byte of the shown tab.
  w.Check10[0]->setChecked(false);
  EXPECT_EQ(w.TabStrip3->tabData(0).toString(), "254");
}

TEST_F(ConsoleWindow, FirmwareChooserChecksTheModel) {
  tracker2& w = open(3, 9, 31);
  w.Enable_Console_Controls(true, false);
  EXPECT_FALSE(w.Command18->isEnabled());
  const QString fits = binFile(7, 31, {8, 9});
  EXPECT_TRUE(w.Choose_Firmware_File(fits));
  EXPECT_EQ(w.Label11->text(), "Model: KR20, KR20A, KR30");
  EXPECT_EQ(w.Label12->text(), "Software Version: 3.1");
  EXPECT_EQ(w.Text1->text(), fits);
  EXPECT_TRUE(w.Command18->isEnabled());
  w.Enable_Console_Controls(false, false);
  w.Enable_Console_Controls(true, false);
  EXPECT_TRUE(w.Command18->isEnabled());

  tracker2& other = open(3, 5, 31);
  other.Enable_Console_Controls(true, false);
  dialogs.Clear();
  EXPECT_FALSE(other.Choose_Firmware_File(fits));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, "Sofware incompatible with the Module!");
  EXPECT_TRUE(other.Text1->text().isEmpty());
  EXPECT_FALSE(other.Command18->isEnabled());
  // Eight further models do not fit a header; any other name is not an image.
  EXPECT_FALSE(other.Choose_Firmware_File(binFile(5, 31, {1, 2, 3, 4, 5, 6, 7, 8})));
  EXPECT_FALSE(other.Choose_Firmware_File(dir.filePath("notes.txt")));
  const QString dwl = dir.filePath("image.DWL");
  QFile f(dwl);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("raw");
  f.close();
  EXPECT_TRUE(other.Choose_Firmware_File(dwl));
  EXPECT_EQ(other.Label11->text(), "Model: Unknown");
  EXPECT_EQ(other.Label12->text(), "Software Version: Unknown");
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(ConsoleWindow, InputRules) {
  tracker2& w = open(2);
  w.Enable_Console_Controls(true, false);
  // The download count: above 500015 the stored count comes back.
  w.Combo1->setEditText("600000");
  EXPECT_EQ(w.Combo1->currentText(), "1000");
  EXPECT_EQ(TrackerDownloadCount, 1000);
  w.Combo1->setEditText("500015");
  EXPECT_EQ(TrackerDownloadCount, 500015);
  w.Combo1->setEditText("700");
  // Ignition and the two virtual ignitions exclude one another.
  w.Check14[0]->setChecked(true);
  w.Check14[5]->setChecked(true);
  EXPECT_FALSE(w.Check14[0]->isChecked());
  w.Check14[2]->setChecked(true);
  EXPECT_TRUE(w.Check14[5]->isChecked());
  // A report field goes in at the caret of the shown message.
  w.TabStrip2->setCurrentIndex(1);
  EXPECT_TRUE(w.Text9[1]->isVisibleTo(w.Frame17));
  EXPECT_FALSE(w.Text9[0]->isVisibleTo(w.Frame17));
  w.Text9[1]->setPlainText("ab");
  QTextCursor c = w.Text9[1]->textCursor();
  c.setPosition(1);
  w.Text9[1]->setTextCursor(c);
  const int field76 = w.Combo3->findData(76);
  ASSERT_GE(field76, 0);
  w.Insert_Report_Field(w.Combo3, field76);
  EXPECT_EQ(w.Text9[1]->toPlainText(), "a<4C>b");
  EXPECT_TRUE(w.Text9[0]->toPlainText().isEmpty());
  EXPECT_TRUE(w.Text4->toPlainText().isEmpty());
  // The filters.
  w.Text6->setText("12a3");
  EXPECT_EQ(w.Text6->text(), "123");
  w.Text7->setPlainText("123,456;789");
  EXPECT_EQ(w.Text7->toPlainText(), "123,456789");
  w.Text9[0]->setPlainText("say \"hi\"");
  EXPECT_EQ(w.Text9[0]->toPlainText(), "say hi");
  // The accelerometer preset.
  w.Option8[1]->setChecked(true);
  EXPECT_TRUE(w.Check16[1]->isChecked());
  EXPECT_EQ(w.Text2[1]->text(), "1.50");
  EXPECT_EQ(w.Text2[0]->text(), "0");
  window.reset();
  EXPECT_EQ(TrackerDownloadCount, 700);  // the unload keeps the count typed last
}

TEST_F(ConsoleWindow, RelaysByLink) {
  tracker2& cable = open(1);
  cable.Relay_Key(8);
  cable.Relay_Key(9);
  cable.Relay_Click(0);
  std::vector<QByteArray> lines = unit.lines;
  EXPECT_EQ(lines, (std::vector<QByteArray>{"AT+RELAY=4,0", "AT+RELAY=0,1"}));
  tracker2& modem = open(2);
  unit.link.port.writes.clear();
  modem.Relay_Click(0);
  modem.Relay_Key(3);
  EXPECT_EQ(serialFrames(), (std::vector<QString>{"10 03 41 00 41", "10 03 44 00 44"}));
  tracker2& server = open(3);
  serverRunning = false;
  server.Relay_Click(1);
  EXPECT_TRUE(socketSends.empty());
  serverRunning = true;
  server.Relay_Click(1);
  EXPECT_EQ(socketFrames(), (std::vector<QString>{"5: 10 03 40 00 40"}));
  // Ticking the generic box rebuilds the list without sending anything.
  server.Check5->setChecked(true);
  server.Check9->setChecked(true);
  EXPECT_EQ(server.ImageCombo1->count(), 8);
  EXPECT_EQ(server.ImageCombo1->currentText(), "Relay 1 - On");
  EXPECT_EQ(GenericRelays, -1);
  EXPECT_EQ(socketSends.size(), 1u);
  GenericRelays = 0;
}

TEST_F(ConsoleWindow, SendButtonsShowTheirMessagesAndReset) {
  tracker2& w = open(3);
  w.Enable_Console_Controls(true, false);
  w.Combo6->setEditText("1001");
  w.Command16->click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, "The value must be between 0-1000!");
  EXPECT_TRUE(socketSends.empty());
  // Reset on the server link shows "Reset!" only when the frame went out.
  serverRunning = false;
  w.Command31->click();
  EXPECT_FALSE(w.Status_Text().contains("Reset!"));
  EXPECT_TRUE(w.Command31->isEnabled());
  serverRunning = true;
  const double before = unit.now();
  w.Command31->click();
  EXPECT_TRUE(w.Status_Text().contains("Reset!"));
  EXPECT_GE(unit.now() - before, 5.0);
  EXPECT_EQ(socketFrames(), (std::vector<QString>{"5: 10 03 4F 00 4F"}));
  // Clear Memory asks first; No sends nothing.
  dialogs.Answer_Message(MsgAnswer::No);
  w.Command10->click();
  EXPECT_EQ(socketSends.size(), 1u);
}

TEST_F(ConsoleWindow, PointsOfInterestErasedOnlyAfterTheUnitSaysSo) {
  tracker2& w = open(1);
  w.ModelNumber = 7;
  w.FirmwareText = "2.3";
  w.Enable_Console_Controls(true, false);
  unit.script = [](const QByteArray& line) {
    return line == "AT+POI=0" ? std::vector<CableUnit::Answer>{{0.1, "\r\n+WPT: 0\r\n"}} : std::vector<CableUnit::Answer>{};
  };
  const double before = unit.now();
  w.Erase_Points_Of_Interest();
  EXPECT_GE(unit.now() - before, 15.0);
  EXPECT_TRUE(w.Status_Text().contains("Points of Interest Erased!"));
  EXPECT_TRUE(w.Frame1[0]->isEnabled());
  unit.script = nullptr;
  w.Label2->setText("Points of Interest: 12");
  w.Erase_Points_Of_Interest();
  EXPECT_FALSE(w.Status_Text().contains("Points of Interest Erased!"));
  // An old unit is not locked and not waited for.
  w.ModelNumber = 2;
  const double start = unit.now();
  w.Erase_Points_Of_Interest();
  EXPECT_LT(unit.now() - start, 10.0);
}

TEST_F(ConsoleWindow, ServiceEntry) {
  tracker2& w = open(2);
  w.Service_Entry("&&&;MI+TNPJZ=2");
  w.Service_Entry("&&&;MI+TNPJZ=5");
  EXPECT_EQ(serialFrames(), (std::vector<QString>{"10 03 1D 01 02 1E"}));
  unit.link.port.writes.clear();
  dialogs.Answer_Message(MsgAnswer::No);
  w.Service_Entry("&&&;KV+SMG=1234,5678");
  EXPECT_TRUE(serialFrames().empty());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains("1234,5678"));
  dialogs.Answer_Message(MsgAnswer::Yes);
  w.Service_Entry("&&&;KV+SMG=1234,5678");
  EXPECT_EQ(serialFrames(), (std::vector<QString>{"10 03 1F 08 D2 04 00 00 2E 16 00 00 F9"}));
  w.Service_Entry("&&&;KV+SMG=1234");
  EXPECT_EQ(serialFrames().size(), 1u);
}

TEST_F(ConsoleWindow, LogCodeInAnyCaseAndTheCableUnloadClosesTheLog) {
  const QByteArray home = qgetenv("QLR_HOME");
  qputenv("QLR_HOME", dir.path().toUtf8());
  ProtocolLogOn = 0;
  tracker2& w = open(1);
  w.Service_Entry("&&&;Juniper");
  EXPECT_NE(ProtocolLogOn, 0);
  EXPECT_EQ(w.Status_Text(), "Log File\rActivated");
  EXPECT_TRUE(QFile::exists(dir.filePath("~com_log.log")));
  window.reset();
  EXPECT_EQ(ProtocolLogOn, 0);
  qputenv("QLR_HOME", home);
}

TEST_F(ConsoleWindow, RtnWaitsForNoOtherLiveSource) {
  tracker2& w = open(1);
  LiveSource = 2;
  SerialReceiveMode = ReceiveMode::ModemLines;
  w.Command24_Click();
  EXPECT_EQ(LiveSource, 2);
  EXPECT_EQ(SerialReceiveMode, ReceiveMode::ModemLines);
  EXPECT_EQ(w.result(), 0);
  LiveSource = 0;
  SerialReceiveMode = ReceiveMode::Nmea;
}

}  // namespace

namespace {

// Every page for each link, saved as pictures when QLR_CONSOLE_SHOTS names a folder.
TEST_F(ConsoleWindow, ButtonsAndRelayListsShowTheirPictures) {
  tracker2& w = open(1);
  auto same = [](const QIcon& icon, int resource) {
    return !icon.isNull() && !icon.pixmap(16, 16).isNull() && icon.cacheKey() == Resource_Picture(resource).cacheKey();
  };
  const std::pair<QPushButton* tracker2::*, int> pictures[] = {
      {&tracker2::Command1, 2066},  {&tracker2::Command2, 2005},  {&tracker2::Command3, 2028},
      {&tracker2::Command24, 2045}, {&tracker2::Command4, 2064},  {&tracker2::Command14, 2064},
      {&tracker2::Command15, 2064}, {&tracker2::Command16, 2064}, {&tracker2::Command5, 2065},
      {&tracker2::Command8, 2065},  {&tracker2::Command11, 2065}, {&tracker2::Command12, 2065},
      {&tracker2::Command18, 2065}, {&tracker2::Command19, 2065}, {&tracker2::Command20, 2065},
      {&tracker2::Command22, 2065}, {&tracker2::Command25, 2065}, {&tracker2::Command26, 2065},
      {&tracker2::Command27, 2065}, {&tracker2::Command30, 2065}, {&tracker2::Command32, 2065},
      {&tracker2::Command33, 2065}, {&tracker2::Command34, 2065}, {&tracker2::Command35, 2065},
      {&tracker2::Command36, 2065}, {&tracker2::Command37, 2065}, {&tracker2::Command38, 2065},
      {&tracker2::Command41, 2065}, {&tracker2::Command43, 2065}, {&tracker2::Command7, 2067},
      {&tracker2::Command10, 2067}, {&tracker2::Command9, 2068},  {&tracker2::Command6, 2059},
      {&tracker2::Command42, 2057}, {&tracker2::Command17, 1001},
  };
  for (const auto& [member, resource] : pictures) {
    QPushButton* b = w.*member;
    EXPECT_TRUE(same(b->icon(), resource)) << resource << " " << b->text().toStdString();
  }
  EXPECT_TRUE(same(w.Relay[0]->icon(), 2053));
  EXPECT_TRUE(same(w.Relay[1]->icon(), 2054));
  for (QPushButton* b : {w.Command13, w.Command23, w.Command28, w.Command29, w.Command31, w.Command39, w.Command40})
    EXPECT_TRUE(b->icon().isNull()) << b->text().toStdString();
  EXPECT_EQ(w.Command24->toolTip(), Tracker_UIText(654));
  // The relay list's pictures follow the generic box.
  const std::vector<int> named = {2056, 2055, 2059, 2060, 2057, 2058, 2048};
  const std::vector<int> generic = {2054, 2053, 2054, 2053, 2054, 2053, 2054, 2053};
  w.Check5->setChecked(true);
  for (bool on : {true, false}) {
    w.Check9->setChecked(on);
    const std::vector<int>& want = on ? generic : named;
    ASSERT_EQ(w.ImageCombo1->count(), int(want.size()));
    for (int i = 0; i < w.ImageCombo1->count(); ++i) EXPECT_TRUE(same(w.ImageCombo1->itemIcon(i), want[size_t(i)])) << i;
  }
  GenericRelays = 0;
}

TEST_F(ConsoleWindow, PagesAsPictures) {
  const QString folder = qEnvironmentVariable("QLR_CONSOLE_SHOTS");
  if (folder.isEmpty()) GTEST_SKIP() << "QLR_CONSOLE_SHOTS not set";
  QDir().mkpath(folder);
  for (int link : {1, 2, 3}) {
    tracker2& w = open(link);
    if (link != 1) w.Enable_Console_Controls(true, false);
    w.show();
    for (int i = 0; i < w.TabStrip1->count(); ++i) {
      w.TabStrip1->setCurrentIndex(i);
      QCoreApplication::processEvents();
      w.grab().save(QStringLiteral("%1/link%2_tab%3.png").arg(folder).arg(link).arg(i + 1, 2, 10, QLatin1Char('0')));
    }
  }
}

}  // namespace

namespace {

// What a unit says of itself (its model name) shows as it stands, never as rich text with its
// pictures and links.
TEST_F(ConsoleWindow, TheUnitsWordsShowAsTheyStand) {
  const QString words = QStringLiteral("<b>x</b><img src=\"y.png\" width=\"400\" height=\"300\"><a href=\"https://example.com/\">z</a>");
  unit.script = [&](const QByteArray& line) -> std::vector<CableUnit::Answer> {
    if (line == "AT+VERSION") return {{0.05, "\r\nVERSION: 7,2.3," + words.toLatin1() + "\r\n"}};
    return {{0.05, "\r\nOK\r\n"}};
  };
  tracker2& w = open(1);
  w.show();
  w.Captura_Versao();
  EXPECT_EQ(w.Label5->textFormat(), Qt::PlainText);
  EXPECT_TRUE(w.Label5->text().startsWith(words + u'\n')) << w.Label5->text().toStdString();
  // As every status the unit's words reach.
  ASSERT_NE(Open_Tracker_Console(), nullptr);
  Open_Tracker_Console()->Set_Status_Text(words);
  EXPECT_EQ(w.Label5->text(), words);
}

}  // namespace
