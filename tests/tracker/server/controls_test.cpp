// The server window's own controls, offscreen, with units on loopback sockets: the port
// lock, the options, the double click in the vehicle list, the register dialog's icon and
// the texts in both languages.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "core/extents.h"
#include "core/live_state.h"
#include "editing/novoway.h"
#include "lang/own_texts.h"
#include "platform/app/dialogs.h"
#include "receivers/serial_link.h"
#include "render/layers.h"
#include "render/render_state.h"
#include "support/scripted_navigation.h"
#include "window_fixture.h"
#include "support/absent_map.h"
#include "support/absent_window.h"
#include "support/wait_until.h"

namespace {

// GprsHideWindow, LiveSource and SerialReceiveMode are globals that outlive a window, so
// TearDown() puts them back before the base class cleans up; a value left over could alter how the
// next window behaves.
class ServerControls : public ServerWindow {
 protected:
  ScriptedNavigation navigation;  // following a unit starts navigation
  // No main window around the map.
  AbsentWindow window_;
  AbsentMap map_;
  void SetUp() override {
    ServerWindow::SetUp();
    GprsHideWindow = 0;
  }
  void TearDown() override {
    LiveSource = 0;
    SerialReceiveMode = ReceiveMode::Nmea;
    GprsHideWindow = 0;
    ServerWindow::TearDown();
  }
  tracker2_gprs* open() {
    auto* w = new tracker2_gprs;
    // Closing a window with connected units would otherwise put up a question that needs an
    // answer. Tests about that question switch it on again.
    w->AskBeforeClosing = false;
    w->show();
    return w;
  }
  // A unit on its own socket that identified and was answered.
  std::unique_ptr<QTcpSocket> unit(tracker2_gprs* w, std::uint32_t serial) {
    auto s = std::make_unique<QTcpSocket>();
    // Taken from the running server, because GprsPort can be 0 while the server listens on an
    // actual port.
    s->connectToHost(QHostAddress::LocalHost, w->Server()->Sockets().Port());
    EXPECT_TRUE(Wait_Until([&] { return s->state() == QAbstractSocket::ConnectedState; }));
    s->write(identification(serial));
    EXPECT_TRUE(Wait_Until([&] { return s->bytesAvailable() >= 7; }));
    // Drops the answer to the identification, so that later checks of bytesAvailable() count only
    // what the server sends afterwards.
    s->readAll();
    return s;
  }
  QTreeWidgetItem* row(tracker2_gprs* w, const QString& name) {
    Wait_Until([&] { return !w->ListView1->findItems(name, Qt::MatchExactly).isEmpty(); });
    // Looked up again after the wait: if the row never came, the caller gets null and has to check
    // for it.
    const auto found = w->ListView1->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
  }
  void doubleClick(tracker2_gprs* w, QTreeWidgetItem* item) {
    ASSERT_TRUE(item);
    // visualItemRect() is in viewport coordinates, so a row scrolled out of view would be clicked
    // outside the viewport.
    w->ListView1->scrollToItem(item);
    // What the system sends for a double click: press, release, double click, release.
    QWidget* view = w->ListView1->viewport();
    const QPoint at = w->ListView1->visualItemRect(item).center();
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    QTest::mouseDClick(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  }
  // The last field is the serial that ties a connecting unit to its entry: 70315 is listed as
  // "Truck" and 70316 as "Van". The first field is the number used with Core().Vehicle().
  void writeTwoVehicles() {
    QFile f(Keyed_List_Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[QLRTRACKER]\r\n1|Truck|0000||12|70315\r\n2|Van|0000||30|70316\r\n");
  }
};

TEST_F(ServerControls, PortIsLockedUntilCheck1AndApplyWaitsForTheClose) {
  ScriptedDialogs dialogs;
  ScopedDialogs scope(dialogs);
  tracker2_gprs* w = open();
  const quint16 listening = w->Server()->Sockets().Port();
  // Both lambdas need the three controls to agree, so a half-locked state satisfies neither.
  auto locked = [&] { return !w->Text1->isEnabled() && !w->Command9->isEnabled() && !w->Command12->isEnabled(); };
  auto unlocked = [&] { return w->Text1->isEnabled() && w->Command9->isEnabled() && w->Command12->isEnabled(); };
  EXPECT_TRUE(locked());
  w->Check1->click();
  EXPECT_TRUE(unlocked());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].message.text, UIText[1265] + " " + UIText[1266]);
  EXPECT_EQ(dialogs.shown()[0].message.icon, MsgIcon::Warning);
  w->Check1->click();
  EXPECT_TRUE(locked());
  EXPECT_EQ(dialogs.shown().size(), 1u);  // only unlocking warns
  w->Check1->click();

  // Only digits stay; Default puts 56000.
  w->Text1->setText("5a601");
  EXPECT_EQ(w->Text1->text(), "5601");
  w->Command9->click();
  EXPECT_EQ(w->Text1->text(), "56000");

  // Apply with a vehicle connected asks message 129; No keeps the server on its port.
  auto truck = unit(w, 70315);
  w->AskBeforeClosing = true;
  w->Text1->setText("56001");
  // Queued before the click, since the question is asked and answered inside click().
  dialogs.Answer_Message(MsgAnswer::No);
  w->Command12->click();
  // The third dialog: two warnings from the two unlocks, then this question.
  ASSERT_EQ(dialogs.shown().size(), 3u);
  EXPECT_EQ(dialogs.shown()[2].message.text, UIText[1320] + "\r\n" + UIText[1321]);
  EXPECT_EQ(Tracker_Server_Window(), w);
  EXPECT_EQ(GprsPort, 0);
  EXPECT_EQ(w->Server()->Sockets().Port(), listening);
  QTcpSocket late;
  late.connectToHost(QHostAddress::LocalHost, listening);
  // The truck and this late unit make two sessions, which shows that the old port still accepts
  // connections after No.
  EXPECT_TRUE(Wait_Until([&] { return w->Server()->Core().Session_Count() == 2; }));
  // Yes: the window closes and the new port is the one for the next opening.
  dialogs.Answer_Message(MsgAnswer::Yes);
  w->Command12->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(Tracker_Server_Window(), nullptr);
  EXPECT_EQ(GprsPort, 56001);
  GprsPort = 0;
}

TEST_F(ServerControls, OptionBoxesShowAndSetTheirSettings) {
  struct Case {
    // A pointer to member lets one loop body serve both boxes; w->* applies it to the window just
    // opened.
    QCheckBox* tracker2_gprs::*box;
    std::int16_t* setting;
  };
  for (const Case c : {Case{&tracker2_gprs::Check2, &GprsHideWindow}, Case{&tracker2_gprs::Check4, &GprsDeleteVehicles}}) {
    for (std::int16_t stored : {std::int16_t(-1), std::int16_t(0)}) {
      *c.setting = stored;
      // Opened after the setting is stored, because the box must show the stored value from the
      // start. On is -1 and off is 0: from -1 the first click gives 0 and the second -1 again.
      tracker2_gprs* w = open();
      QCheckBox* box = w->*c.box;
      EXPECT_EQ(box->isChecked(), stored != 0);
      box->click();
      EXPECT_EQ(*c.setting, stored != 0 ? 0 : -1);
      box->click();
      EXPECT_EQ(*c.setting, stored);
      w->close();
      QCoreApplication::processEvents();
    }
    *c.setting = 0;
  }
}

TEST_F(ServerControls, ANewlyListedVehicleShowsOrHidesTheWindow) {
  struct Case {
    std::int16_t hide;
    bool shownBefore, shownAfter;
  };
  // With hide at 0 the window ends up visible either way. With -1 a newly listed vehicle reverses
  // it: a visible window hides and a hidden one shows.
  for (const Case c : {Case{0, false, true}, Case{0, true, true}, Case{-1, true, false}, Case{-1, false, true}}) {
    GprsHideWindow = c.hide;
    tracker2_gprs* w = open();
    w->setVisible(c.shownBefore);
    auto truck = unit(w, 70315);
    // Waiting for the row makes sure that the vehicle is listed before the visibility is checked.
    ASSERT_TRUE(row(w, "Truck")) << c.hide << c.shownBefore;
    EXPECT_EQ(w->isVisible(), c.shownAfter) << c.hide << c.shownBefore;
    // A report of a listed vehicle changes nothing.
    w->setVisible(c.shownBefore);
    truck->write(report(19, 70315, -23.5, -46.6));
    // Without this wait the check below could pass simply because the server had not read the
    // report yet.
    EXPECT_TRUE(Wait_Until([&] { return w->Server()->Core().StoredReports == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->isVisible(), c.shownBefore);
    w->close();
    QCoreApplication::processEvents();
  }
}

TEST_F(ServerControls, DoubleClickCentresFollowsOrShowsTheLiveWaypoint) {
  writeTwoVehicles();
  tracker2_gprs* w = open();
  auto truck = unit(w, 70315);
  auto van = unit(w, 70316);
  TrackerServerCore& core = w->Server()->Core();
  truck->write(report(19, 70315, -23.5, -46.6));
  van->write(report(19, 70316, 10.25, 20.5));
  ASSERT_TRUE(Wait_Until([&] { return core.StoredReports == 2; }));
  QTreeWidgetItem* truckRow = row(w, "Truck");
  QTreeWidgetItem* vanRow = row(w, "Van");
  // A view one degree wide, which centredOn() rejects for its limit of 0.05; a ViewLatMin still at
  // 0 therefore shows that the double click left the view alone.
  auto setView = [] { ViewLatMin = 0, ViewLatMax = 1, ViewLonMin = 0, ViewLonMax = 1; };
  auto centredOn = [](double lat, double lon) {
    return std::fabs((ViewLatMin + ViewLatMax) / 2 - lat) < 1e-4 && std::fabs((ViewLonMin + ViewLonMax) / 2 - lon) < 1e-4 &&
           ViewLatMax - ViewLatMin < 0.05 && ViewLatMax > ViewLatMin;
  };

  // Nothing runs live: the view goes to the vehicle's live waypoint.
  setView();
  doubleClick(w, vanRow);
  EXPECT_TRUE(centredOn(10.25, 20.5)) << ViewLatMin << " " << ViewLatMax << " " << ViewLonMin << " " << ViewLonMax;
  // ... unless that waypoint no longer carries the vehicle's name.
  const std::int32_t truckWaypoint = core.Vehicle(1)->liveWaypoint;
  WaypointComment[truckWaypoint] = "renamed";
  setView();
  doubleClick(w, truckRow);
  EXPECT_EQ(ViewLatMin, 0);
  WaypointComment[truckWaypoint] = "Truck";
  // An NMEA receiver is the live source: following another source is not started.
  LiveSource = 1;
  setView();
  doubleClick(w, vanRow);
  EXPECT_FALSE(core.Vehicle(2)->following);
  EXPECT_EQ(ViewLatMin, 0);

  // The truck is followed: a double click on the van follows the van instead.
  LiveSource = 4;
  core.Vehicle(1)->following = true;
  // Empties the van's socket, so that the six bytes awaited below can only be what the double
  // click sent.
  van->readAll();
  doubleClick(w, vanRow);
  EXPECT_TRUE(core.Vehicle(2)->following);
  EXPECT_FALSE(core.Vehicle(1)->following);
  EXPECT_TRUE(Wait_Until([&] { return van->bytesAvailable() >= 6; }));
  // A frame puts five bytes around its data: here 10 03, the id 01, the length 01, then the data
  // byte 03 and a closing byte.
  EXPECT_EQ(van->readAll().toHex(), "100301010303");
  // On the followed vehicle it centres the map on the live position.
  LivePositionLat = -12.5;
  LivePositionLon = 45.25;
  setView();
  doubleClick(w, vanRow);
  EXPECT_TRUE(centredOn(-12.5, 45.25));
  core.Vehicle(2)->following = false;
  LiveSource = 0;
  w->close();
}

TEST_F(ServerControls, UnknownUnitRegisteredWithTheIconChosenInTheWaypointDialog) {
  tracker2_gprs* w = open();
  QTcpSocket stranger;
  stranger.connectToHost(QHostAddress::LocalHost, w->Server()->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return stranger.state() == QAbstractSocket::ConnectedState; }));
  stranger.write(identification(4242));
  ASSERT_TRUE(Wait_Until([&] { return w->PendingList->count() == 1; }));
  w->PendingList->setCurrentRow(0);
  int chosen = 0;
  bool sawDialog = false, sawIcons = false;
  // BindButton->click() does not return while its modal dialog is open, so the steps inside it are
  // queued first and run from the dialog's own event loop. Command8 opens the icon dialog in the
  // same way, hence the second timer set before that click.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<tracker2_vehicles*>(QApplication::activeModalWidget());
    if (!dialog) return;
    sawDialog = true;
    QTimer::singleShot(0, [&] {
      auto* icons = dynamic_cast<novoway*>(QApplication::activeModalWidget());
      if (!icons) return;
      sawIcons = true;
      QListWidgetItem* item = nullptr;
      for (int i = 2; i < icons->ListView1->count() && !item; ++i) {
        // The item's data is the icon code followed by one more character, which chopped(1)
        // removes before the conversion.
        chosen = icons->ListView1->item(i)->data(Qt::UserRole).toString().chopped(1).toInt();
        // Only an icon other than the default proves anything: with the default, the register
        // would look the same had the choice been lost.
        if (chosen != kDefaultVehicleIcon) item = icons->ListView1->item(i);
      }
      if (!item) return;
      QTest::mouseClick(icons->ListView1->viewport(), Qt::LeftButton, {}, icons->ListView1->visualItemRect(item).center());
      icons->Command2->click();
    });
    dialog->Command8->click();
    dialog->Text0->setText("Bus");
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == UIText[1079]) b->click();
  });
  w->BindButton->click();
  ASSERT_TRUE(sawDialog);
  ASSERT_TRUE(sawIcons);
  ASSERT_GT(chosen, 0);
  ASSERT_NE(chosen, kDefaultVehicleIcon);
  const std::vector<VehicleRecord> records = Read_Vehicle_Register();
  // One vehicle was registered before; the new one follows it at index 1.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].name, "Bus");
  EXPECT_EQ(records[1].icon, chosen);
  EXPECT_EQ(records[1].serial, 4242u);
  // The unit is answered and listed with that icon.
  ASSERT_TRUE(Wait_Until([&] { return stranger.bytesAvailable() >= 7; }));
  QTreeWidgetItem* bus = row(w, "Bus");
  ASSERT_TRUE(bus);
  // Takes the expected symbol through icon and pixmap at the size read from the row, so that the
  // two images can be compared pixel by pixel.
  auto picture = [](int code) { return QIcon(QPixmap::fromImage(render::Symbol_Picture(code, 16))).pixmap(16, 16).toImage(); };
  EXPECT_EQ(bus->icon(0).pixmap(16, 16).toImage(), picture(chosen));
  w->close();
}

TEST_F(ServerControls, TextsInTheChosenLanguage) {
  struct Case {
    void (*load)();
    const char* unknown;
    const char* registerUnit;
    const char* dismiss;
    const char* unnamed;
    const char* connected;  // first line of message 129
  };
  // English comes last, so it remains the loaded language when the test ends.
  const Case cases[] = {
      {Load_Portuguese_Texts, "Unidades desconhecidas", "Registrar...", "Dispensar", "Sem Nome", "Há veículos conectados!"},
      {Load_English_Texts, "Unknown units", "Register...", "Dismiss", "Unamed", "There are vehicles connected!"},
  };
  for (const Case& c : cases) {
    c.load();
    // Rewritten for each language, as Add_Vehicle() below adds a second entry to the same
    // register.
    writeRegister("1|Truck|0000||12|70315\r\n");
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    tracker2_gprs* w = open();
    EXPECT_EQ(w->PendingLabel->text(), QString::fromUtf8(c.unknown));
    EXPECT_EQ(w->BindButton->text(), QString::fromUtf8(c.registerUnit));
    EXPECT_EQ(w->DismissButton->text(), QString::fromUtf8(c.dismiss));
    EXPECT_EQ(w->Check2->text(), UIText[1228]);
    EXPECT_EQ(w->Check4->text(), UIText[1337]);
    EXPECT_EQ(w->Command9->text(), UIText[428]);
    // A vehicle added without a name.
    tracker2_vehicles dialog(4242, QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(dialog.Add_Vehicle());
    EXPECT_EQ(dialog.Text0->text(), QString::fromUtf8(c.unnamed));
    EXPECT_EQ(Read_Vehicle_Register().back().name, QString::fromUtf8(c.unnamed));
    // Closing with a vehicle connected asks in the same language.
    auto truck = unit(w, 70315);
    w->AskBeforeClosing = true;
    dialogs.Answer_Message(MsgAnswer::No);
    w->close();
    // ScriptedDialogs is created anew in each round, so the count starts from zero and the closing
    // question is the only dialog so far.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].message.text.startsWith(QString::fromUtf8(c.connected) + "\r\n"));
    EXPECT_EQ(Tracker_Server_Window(), w);
    dialogs.Answer_Message(MsgAnswer::Yes);
    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(Tracker_Server_Window(), nullptr);
  }
}

}  // namespace
