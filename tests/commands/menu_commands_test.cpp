// Menu commands that keep state of their own: abort on the real serial port, the temporary
// map's file choice, the globe viewer during navigation, the language switch, hover tips.

#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QMouseEvent>
#include <QSerialPort>
#include <QToolButton>
#include <fcntl.h>
#include <unistd.h>

#include "lang/texts.h"
#include "core/live_state.h"
#include "core/map_tools_state.h"
#include "editing/novoway.h"
#include "editing/trackprop.h"
#include "editing/trackview.h"
#include "fixture.h"
#include "mainwindow/options_link.h"
#include "navigation/painel.h"
#include "receivers/serial_link.h"
#include "support/wait_until.h"


namespace {

// Each test starts from the form that start() returns after the base fixture is ready. calls_
// collects the effects under test as text lines in the order they happen, and dialogs_ holds the
// answers given to dialogs.
class MenuCommandsTest : public CommandsTest {
 protected:
  void SetUp() override {
    CommandsTest::SetUp();
    form_ = start();
  }
  MainForm* form_ = nullptr;
};

TEST_F(MenuCommandsTest, AbortTwiceEmptiesTheSerialInput) {
  // A pseudo-terminal plays the receiver: the test writes to the master end and MSComm1 opens the
  // other end by its name. O_NOCTTY keeps it from becoming the controlling terminal of the test
  // process.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  form_->MSComm1->setPortName(QString::fromLocal8Bit(ptsname(master)));
  ASSERT_TRUE(form_->MSComm1->open(QIODevice::ReadWrite));
  SerialReceiveMode = ReceiveMode::Nothing;  // the bytes wait in the port
  // The sentence is 11 characters plus CR and LF, so 13 bytes. A failed assertion in here leaves
  // only the lambda, not the test.
  auto sendAndWait = [&] {
    ASSERT_EQ(::write(master, "$GPRMC,1*00\r\n", 13), 13);
    Wait_Until([this] { return form_->MSComm1->bytesAvailable() >= 13; });
    ASSERT_GE(form_->MSComm1->bytesAvailable(), 13);
  };
  LinkAbortRequested = 0;
  sendAndWait();
  form_->Menu("navabort")->trigger();
  EXPECT_NE(LinkAbortRequested, 0);
  EXPECT_TRUE(form_->Menu("navabort")->isChecked());
  EXPECT_GE(form_->MSComm1->bytesAvailable(), 13) << "the first click keeps the input";
  // The second click takes the abort request back, and it is this step that empties the input.
  form_->Menu("navabort")->trigger();
  EXPECT_EQ(LinkAbortRequested, 0);
  EXPECT_FALSE(form_->Menu("navabort")->isChecked());
  EXPECT_EQ(form_->MSComm1->bytesAvailable(), 0);
  // In a simulation the port is left alone.
  sendAndWait();
  // The same two clicks with the simulation on: the 13 bytes must still be there after the second
  // one, which emptied the port before.
  SimulationMode = -1;
  form_->Menu("navabort")->trigger();
  form_->Menu("navabort")->trigger();
  EXPECT_GE(form_->MSComm1->bytesAvailable(), 13);
  // The port closes before the master; the other order would hang up the line under an open port.
  form_->MSComm1->close();
  ::close(master);
}

TEST_F(MenuCommandsTest, TemporaryMapTakesOnlyMapFiles) {
  // Real maps under both spellings of the extension, and a file that only ends in .map.
  QTemporaryDir maps;
  ASSERT_TRUE(maps.isValid());
  const QString seed = QStringLiteral(QLR_TEST_DATA_DIR "/fuzz-seeds/map_file/small.map");
  // The two names differ only in case and QFile::copy does not overwrite, so this needs a file
  // system that tells case apart.
  for (const char* name : {"city.map", "CITY.MaP"}) ASSERT_TRUE(QFile::copy(seed, maps.filePath(name)));
  {
    // The inner block closes the file, so its bytes are on disk before the form reads it.
    QFile broken(maps.filePath("broken.map"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a map");
  }
  const QString folder = maps.path() + QLatin1Char('/');
  // accepted is about the file name alone, opens about the content; a refused name never opens.
  struct Case {
    QString chosen;
    bool accepted, opens;
  };
  const Case cases[] = {{folder + "city.map", true, true},
                        {folder + "CITY.MaP", true, true},
                        {folder + "broken.map", true, false},
                        {"/other/city.mapx", false, false},
                        {"/other/city", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    // The start folder differs from the maps' folder, so a changed OpenFolder shows that the name
    // was accepted.
    OpenFolder = "/start/";
    LoadedMapCount = 0;
    VectorMapName.clear();
    FileDialogResult answer;
    answer.accepted = true;
    answer.files = {c.chosen};
    dialogs_.Clear();
    dialogs_.Answer_File(answer);
    calls_.clear();
    form_->Menu("mnuloadsinglemap")->trigger();
    // This reads as (opens or refused) ? 1 : 2. Only broken.map gives two dialogs, the file choice
    // and then the message.
    ASSERT_EQ(dialogs_.shown().size(), c.opens || !c.accepted ? 1u : 2u);
    EXPECT_EQ(dialogs_.shown()[0].file.folder, "/start/");
    EXPECT_EQ(dialogs_.shown()[0].file.title, UI_Text(1121));
    if (c.opens) {
      // The map is loaded and shown.
      EXPECT_EQ(calls_, QStringList({"draw 0"}));
      EXPECT_GT(LoadedMapCount, 0);
      EXPECT_FALSE(VectorMapName.isEmpty());
      EXPECT_EQ(OpenFolder, folder);
    } else if (c.accepted) {
      // A file the library cannot read: said, nothing loaded, the map as it was.
      ASSERT_EQ(calls_.size(), 1);
      EXPECT_TRUE(calls_[0].startsWith("message ")) << calls_[0].toStdString();
      EXPECT_EQ(LoadedMapCount, 0);
      // The folder is remembered although the map failed to load.
      EXPECT_EQ(OpenFolder, folder);
    } else {
      EXPECT_TRUE(calls_.isEmpty());
      EXPECT_EQ(OpenFolder, "/start/");
    }
  }
  // Cancel: nothing, silently.
  dialogs_.Clear();
  calls_.clear();
  // With no answer queued after Clear, the file dialog counts as cancelled.
  form_->Menu("mnuloadsinglemap")->trigger();
  EXPECT_TRUE(calls_.isEmpty());
}

TEST_F(MenuCommandsTest, GlobeViewerDuringNavigationFollowsTheVehicle) {
  // The real console: its follow button's moves go into the list.
  auto* console = new painel(form_);
  QToolButton* follow = console->Buttons[14];
  ASSERT_NE(follow, nullptr);
  // toggled fires only when the state changes, so each line in calls_ is a real move of the
  // button.
  QObject::connect(follow, &QToolButton::toggled, [this](bool down) {
    calls_ << QStringLiteral("console button 14 %1").arg(down ? "down" : "up");
  });
  LiveSource = 2;
  NavigationConsoleOpen = -1;
  NavArrangeEarth = -1;
  // 0 and 500 are both replaced by 3, while 60 is kept.
  for (int16_t refresh : {int16_t(0), int16_t(500), int16_t(60)}) {
    SCOPED_TRACE(refresh);
    EarthRefresh = refresh;
    EarthFollowOn = 0;
    urlOpens_ = true;
    // After the first pass the button is still down. Releasing it lets the next press fire again,
    // and since the release writes an "up" line itself, calls_ is cleared after it.
    follow->setChecked(false);
    // A link file left by the pass before would satisfy the check below.
    QFile::remove(QDir(TempFolder).filePath("link.kml"));
    calls_.clear();
    form_->Menu("mnugoogle")->trigger();
    EXPECT_EQ(EarthRefresh, refresh == 60 ? 60 : 3);
    EXPECT_NE(EarthFollowOn, 0);
    ASSERT_FALSE(calls_.isEmpty());
    EXPECT_EQ(calls_.first(), "console button 14 down");
    EXPECT_TRUE(QFile::exists(QDir(TempFolder).filePath("link.kml"))) << "the viewer's link file";
    EXPECT_EQ(WindowDrawingInProgress, 0);
  }
  EXPECT_EQ(form_->x(), 0);
  // No viewer: the follow mode ends and the console button comes up again.
  urlOpens_ = false;
  // The answer is queued before the click, because the failed opening asks within trigger().
  dialogs_.Answer_Message(MsgAnswer::Cancel);
  calls_.clear();
  form_->Menu("mnugoogle")->trigger();
  EXPECT_EQ(EarthFollowOn, 0);
  EXPECT_EQ(calls_.last(), "console button 14 up");
  EXPECT_FALSE(follow->isChecked());
  delete console;
  // These are globals and outlive the console, so they are put back by hand.
  LiveSource = 0;
  NavigationConsoleOpen = 0;
}

TEST_F(MenuCommandsTest, LanguageSwitchMarksTheChoiceForTheNextStart) {
  CurrentLanguage = 1;
  // The marks are set by hand to agree with CurrentLanguage; the entries run from 1 to 8.
  for (int i = 1; i <= 8; ++i) form_->mnulang[size_t(i)]->setChecked(i == 1);
  form_->mnulang[3]->trigger();
  EXPECT_EQ(CurrentLanguage, 3);
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(form_->mnulang[size_t(i)]->isChecked(), i == 3) << i;
  EXPECT_EQ(calls_, QStringList{"message To change the language, close the program and open it again."});
  calls_.clear();
  form_->mnulang[3]->trigger();
  EXPECT_TRUE(calls_.isEmpty()) << "the language already chosen asks nothing";
  // Triggering a checkable action flips its mark, so a second click on the chosen language would
  // clear it unless the handler sets it again.
  EXPECT_TRUE(form_->mnulang[3]->isChecked());
}

TEST_F(MenuCommandsTest, AMouseOverTheToolbarsHidesTheHoverTip) {
  QWidget* button = form_->Toolbar1->button(form_->Toolbar1->positionOf("zoomin")).widget;
  ASSERT_NE(button, nullptr);
  // The enter event goes straight to the button, so the result does not depend on where the real
  // pointer is.
  auto move = [button] {
    QEnterEvent e(QPointF(3, 3), QPointF(3, 3), button->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(button, &e);
  };
  HoverTipFlags = 4203015;  // tips on
  TipPendingSince = 5;      // a tip waits for the timer
  move();
  EXPECT_EQ(TipPendingSince, 0);
  // One less than the value above, so only the lowest bit differs; with it clear the waiting tip
  // is left alone.
  HoverTipFlags = 4203014;
  TipPendingSince = 5;
  move();
  EXPECT_EQ(TipPendingSince, 5);
  TipPendingSince = 0;
}

TEST_F(MenuCommandsTest, AClickOnTheMapOrTheTelemetryMenuClosesTheSearchLists) {
  WaypointCount = 1;
  Grow_Data_Arrays();
  WaypointName[1] = "Only";
  // A nonzero flag makes the next opening rebuild the list from WaypointName.
  WaypointListChanged = -1;
  clickKey(form_->Toolbar2, "FindData");
  ASSERT_TRUE(isOpen(form_->Combo1));
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), form_->Map->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form_->Map, &press);
  EXPECT_FALSE(isOpen(form_->Combo1));
  clickKey(form_->Toolbar2, "ChangeMap");
  ASSERT_TRUE(isOpen(form_->Combo2));
  // Emitting the signal by hand runs the handlers without putting the menu on screen.
  emit form_->MenuOf("mnuTracking")->aboutToShow();
  EXPECT_FALSE(isOpen(form_->Combo2));
}

}  // namespace

namespace {

// The options dialog's default waypoint and default tracklog style open the data dialogs.
TEST_F(MenuCommandsTest, OptionsDefaultsOpenTheWaypointAndTrackDialogs) {
  dialogs_.runWindows = true;
  DefaultWaypointSlots in;
  in.icon = 18;
  in.rotation = QStringLiteral("450");
  in.style = 2;
  std::uint8_t mode = 0;
  // The timer is set before the call that blocks: the dialog's own event loop fires it, and the
  // lambda then works the dialog from inside. If another window is active, mode stays 0 and the
  // check below fails.
  QTimer::singleShot(0, [&mode] {
    auto* w = qobject_cast<novoway*>(QApplication::activeModalWidget());
    if (!w) return;
    mode = w->model.mode();
    w->Command2_Click();
  });
  const DefaultWaypointSlots out = Main_Form_Options().Open_Default_Waypoint(form_, in);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(out.icon, 18);
  EXPECT_EQ(out.rotation, "450");
  // The style passed in was 2, so 9999 shows that the input is not simply handed back.
  EXPECT_EQ(out.style, 9999) << "the display kind was not chosen";

  bool choice = false;
  QTimer::singleShot(0, [&choice] {
    auto* w = qobject_cast<trackprop*>(QApplication::activeModalWidget());
    if (!w) return;
    choice = w->model.choiceMode;
    w->TrackView1->Command1_Click(20);
    w->Command1->click();
  });
  const DefaultTrackSlots track = Main_Form_Options().Open_Default_Track(form_, DefaultTrackSlots{});
  EXPECT_TRUE(choice);
  // Blue sits in the highest of the three colour bytes, so this value is not red.
  EXPECT_EQ(track.colour, 0xFF0000) << "blue";
  EXPECT_EQ(track.style, -9999) << "no style chosen";
}

}  // namespace
