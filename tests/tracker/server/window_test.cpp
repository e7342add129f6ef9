// The server window offscreen, used as a user would: a unit connects, an unknown one waits,
// the user registers it.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTcpSocket>
#include <QThread>
#include <QTreeWidget>

#include "window_fixture.h"
#include "core/dialog_slots.h"
#include "core/map_tools_state.h"
#include "maptools/tip.h"
#include "support/absent_map.h"
#include "mainwindow/toolbars.h"
#include "render/layers.h"
#include "tracker/server/server_address.h"
#include "tracker/server/tracker2_gprs.h"
#include "tracker/server/vehicle_register.h"
#include "platform/app/dialogs.h"
#include "support/wait_until.h"

namespace {

// The register is a file another program may have written: a vehicle's name is asked about
// as it stands, never as rich text, and Yes gives the unit that vehicle.
TEST_F(ServerWindow, GivingAUnitToAVehicleAsksWithTheNameAsItStands) {
  const QString name = QStringLiteral("<b>Van</b><img src=\"/tmp/x.png\">");
  const std::int16_t key = Add_Register_Vehicle(name, QStringLiteral("12345"), QString(), kDefaultVehicleIcon, 0);
  ASSERT_NE(key, 0);
  ScriptedDialogs dialogs;
  ScopedDialogs scope(dialogs);
  tracker2_vehicles dialog(4242, QStringLiteral("127.0.0.1"));
  dialog.show();
  QTreeWidgetItem* row = nullptr;
  for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i)
    if (dialog.ListView1->topLevelItem(i)->text(0) == name) row = dialog.ListView1->topLevelItem(i);
  ASSERT_NE(row, nullptr);
  dialogs.Answer_Message(MsgAnswer::No);
  emit dialog.ListView1->itemActivated(row, 0);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.shown()[0].message.text.contains(name));
  EXPECT_EQ(dialog.ResultKey, 0);
  dialogs.Answer_Message(MsgAnswer::Yes);
  emit dialog.ListView1->itemActivated(row, 0);
  EXPECT_EQ(dialog.ResultKey, key);
  for (const VehicleRecord& v : Read_Vehicle_Register())
    if (v.key == key) {
      EXPECT_EQ(v.serial, 4242u);
    }
}

TEST_F(ServerWindow, UnitsConnectAndAnUnknownOneIsRegisteredByTheUser) {
  auto* w = new tracker2_gprs;
  w->AskBeforeClosing = false;
  w->show();
  ASSERT_TRUE(w->Server()->Running());
  EXPECT_NE(GprsServerRunning, 0);
  const quint16 port = w->Server()->Sockets().Port();
  QTcpSocket known, stranger;
  known.connectToHost(QHostAddress::LocalHost, port);
  stranger.connectToHost(QHostAddress::LocalHost, port);
  ASSERT_TRUE(Wait_Until([&] { return known.state() == QAbstractSocket::ConnectedState && stranger.state() == QAbstractSocket::ConnectedState; }));
  known.write(identification(70315));
  stranger.write(identification(4242));
  ASSERT_TRUE(Wait_Until([&] { return w->ListView1->topLevelItemCount() == 1 && w->PendingList->count() == 1; }));
  EXPECT_EQ(w->ListView1->topLevelItem(0)->text(0), "Truck");
  EXPECT_EQ(w->ListView1->topLevelItem(0)->text(1), "KR20 3.1");
  EXPECT_TRUE(w->PendingList->item(0)->text().startsWith("4242  127.0.0.1:"));
  w->grab().save(QString::fromUtf8(QLR_BIN_DIR) + "/tracker2_gprs.png");

  // Closing the register dialog by its frame admits nobody and writes nothing.
  {
    tracker2_vehicles closed(4242, QStringLiteral("127.0.0.1"));
    closed.show();
    closed.reject();
    EXPECT_EQ(closed.ResultKey, 0);
    EXPECT_EQ(Read_Vehicle_Register().size(), 1u);
  }
  // The user adds the stranger as a new vehicle in the register dialog.
  tracker2_vehicles dialog(4242, QStringLiteral("127.0.0.1"));
  dialog.show();
  EXPECT_EQ(dialog.ListView1->topLevelItemCount(), 1);
  dialog.Text0->setText("Van");
  ASSERT_TRUE(dialog.Add_Vehicle());
  dialog.grab().save(QString::fromUtf8(QLR_BIN_DIR) + "/tracker2_vehicles.png");
  w->Server()->Core().Admit_Pending(4242, dialog.ResultKey);
  ASSERT_TRUE(Wait_Until([&] { return w->ListView1->topLevelItemCount() == 2 && stranger.bytesAvailable() >= 7; }));
  EXPECT_EQ(w->PendingList->count(), 0);
  EXPECT_EQ(stranger.readAll().toHex(), "100303020a000b");

  w->close();
  QCoreApplication::processEvents();
  EXPECT_EQ(GprsServerRunning, 0);
  EXPECT_EQ(Tracker_Server_Window(), nullptr);
  EXPECT_TRUE(Wait_Until([&] { return known.state() == QAbstractSocket::UnconnectedState; }));
}

}  // namespace

namespace {

TEST_F(ServerWindow, RateListsShowTheLargestEntryNotAboveTheSetting) {
  struct Case {
    std::int16_t stored;
    const char* shown;
    std::int16_t after;
  };
  for (Case c : {Case{7, "5 s", 7}, Case{0, "3 s", 3}, Case{200, "3 s", 3}, Case{180, "180 s", 180}}) {
    GprsBroadcastRate = c.stored;
    auto w = std::make_unique<tracker2_gprs>();
    w->AskBeforeClosing = false;
    EXPECT_EQ(w->Combo1->currentText(), c.shown) << c.stored;
    EXPECT_EQ(GprsBroadcastRate, c.after) << c.stored;
    EXPECT_EQ(w->Combo1->count(), 14);
  }
  GprsBroadcastRate = 10;
}

}  // namespace

namespace {

TEST_F(ServerWindow, ToolsOpensTheConsoleOverTheVehiclesSession) {
  auto* w = new tracker2_gprs;
  w->AskBeforeClosing = false;
  w->show();
  QTcpSocket unit;
  unit.connectToHost(QHostAddress::LocalHost, w->Server()->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return unit.state() == QAbstractSocket::ConnectedState; }));
  unit.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return w->ListView1->topLevelItemCount() == 1 && unit.bytesAvailable() >= 7; }));
  unit.readAll();
  // Nothing selected: no console.
  bool opened = false;
  w->ListView1->setCurrentItem(nullptr);
  w->Command5->click();
  w->ListView1->setCurrentItem(w->ListView1->topLevelItem(0));
  DialogValue = 77;
  QString title, status;
  std::int16_t consoleVehicle = 0;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    opened = modal != nullptr;
    if (!modal) return;
    title = modal->windowTitle();
    consoleVehicle = w->Server()->Core().ConsoleVehicle;
    static_cast<QDialog*>(modal)->reject();
  });
  w->Command5->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(title, "Web Telemetry");
  EXPECT_EQ(consoleVehicle, 1);
  EXPECT_EQ(w->Server()->Core().ConsoleVehicle, 0);
  EXPECT_EQ(DialogValue, 77);  // restored
  EXPECT_EQ(DialogValue2, 0);
  w->close();
}

}  // namespace

namespace {

TEST_F(ServerWindow, FrameLogAndTheFollowedVehiclesFix) {
  auto* w = new tracker2_gprs;
  w->AskBeforeClosing = false;
  w->show();
  EXPECT_FALSE(w->txtReceber->isVisible());
  w->Command11->click();
  EXPECT_TRUE(w->txtReceber->isVisible());
  QTcpSocket unit;
  unit.connectToHost(QHostAddress::LocalHost, w->Server()->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return unit.state() == QAbstractSocket::ConnectedState; }));
  unit.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return w->ListView1->topLevelItemCount() == 1; }));
  EXPECT_EQ(w->txtReceber->toPlainText(), "1: ID=70315; Sks=2; Sk=1; Pk=0x2; L=11\n");
  // A followed vehicle's report is the live fix, its waypoint untouched.
  LiveSource = 4;
  LiveFixNew = 0;
  w->Server()->Core().Vehicle(1)->following = true;
  unit.write(report(19, 70315, -23.5, -46.6, 10));
  // The log box is written once per burst, with the window's next refresh.
  ASSERT_TRUE(Wait_Until([&] { return LiveFixNew != 0 && w->txtReceber->toPlainText().startsWith("2:"); }));
  EXPECT_NEAR(LiveFixLat, -23.5, 1e-6);
  EXPECT_NEAR(LiveFixLon, -46.6, 1e-6);
  EXPECT_NEAR(LiveSpeed, 5.144, 0.001);
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_TRUE(w->txtReceber->toPlainText().startsWith("2: ID=70315; Sks=2; Sk=1; Pk=0x13; L="));
  w->Server()->Core().Vehicle(1)->following = false;
  LiveSource = 0;
  w->close();
}

TEST_F(ServerWindow, ButtonsAndRowsShowTheirPictures) {
  auto* w = new tracker2_gprs;
  w->AskBeforeClosing = false;
  w->show();
  auto same = [](const QIcon& icon, int resource) {
    return !icon.isNull() && !icon.pixmap(16, 16).isNull() && icon.cacheKey() == Resource_Picture(resource).cacheKey();
  };
  const std::pair<QPushButton*, int> pictures[] = {
      {w->TonesButton, 2032}, {w->Command2, 2061}, {w->Command3, 2074},  {w->SmsButton, 2051}, {w->Command5, 2052},
      {w->Command6, 2005},    {w->Command7, 2045}, {w->Command11, 2062}, {w->Command14, 2041},
  };
  for (const auto& [button, resource] : pictures)
    EXPECT_TRUE(same(button->icon(), resource)) << resource << " " << button->text().toStdString();
  EXPECT_EQ(w->TonesButton->toolTip(), "Connect - Tones");
  EXPECT_EQ(w->SmsButton->toolTip(), "Connect - SMS");
  EXPECT_EQ(w->Command2->toolTip(), "Press ESC to hide");
  // Each frame flips the packets button, the log shown or not.
  QTcpSocket unit;
  unit.connectToHost(QHostAddress::LocalHost, w->Server()->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return unit.state() == QAbstractSocket::ConnectedState; }));
  unit.write(identification(70315));
  ASSERT_TRUE(Wait_Until([&] { return w->ListView1->topLevelItemCount() == 1; }));
  EXPECT_EQ(w->LoggedFrameCount, 1);
  EXPECT_TRUE(same(w->Command11->icon(), 2062));
  unit.write(report(19, 70315, -23.5, -46.6, 10));
  ASSERT_TRUE(Wait_Until([&] { return w->LoggedFrameCount == 2; }));
  EXPECT_TRUE(same(w->Command11->icon(), 2063));
  // The row shows the vehicle's symbol (12 in the register), the disconnected one (216) once
  // a disconnect is asked for.
  auto picture = [](int code) { return QIcon(QPixmap::fromImage(render::Symbol_Picture(code, 16))).pixmap(16, 16).toImage(); };
  auto rowPicture = [&] { return w->ListView1->topLevelItem(0)->icon(0).pixmap(16, 16).toImage(); };
  ASSERT_NE(picture(12), picture(216));
  EXPECT_EQ(rowPicture(), picture(12));
  w->Server()->Core().Disconnect_Vehicle(1);
  w->Refresh();
  ASSERT_EQ(w->ListView1->topLevelItemCount(), 1);
  EXPECT_EQ(rowPicture(), picture(216));
  w->close();
}

// The map area with the main window's hover tip box in it.
class MapWithTip : public AbsentMap {
 public:
  QWidget area;
  QWidget* Widget() override { return &area; }
  bool Tip_Shown() override { return Tip_Visible(); }
};

// The server's redraws wait for the map: the periodic one while the hover tip shows and
// during a drag or a drawing gesture, the fit for a vehicle that arrives during a gesture.
TEST_F(ServerWindow, TheRedrawsWaitForTheHoverTipAndAMapGesture) {
  MapWithTip mapArea;
  Reset_Map_Tools_State();
  Draw_Tip(0, 0, 0, QString(), 0);  // the map tools make their tip box, hidden
  const auto tips = mapArea.area.findChildren<QWidget*>(QStringLiteral("Dica"));
  ASSERT_EQ(tips.size(), 1);
  QWidget* tip = tips[0];
  GprsScreenRefresh = 3;
  GprsBroadcastRate = 180;  // the truck's silence limit stays out of the way
  auto* w = new tracker2_gprs;
  w->AskBeforeClosing = false;
  w->Clock()->stop();  // the test is the clock
  w->show();
  TrackerServerCore& core = w->Server()->Core();
  auto ticks = [&](int n) {
    for (int t = 0; t < n; ++t) w->Tick();
  };
  // The truck's first report creates its live waypoint while the user pans the map.
  MouseIsDown = -1;
  DragState = DragKind::Pan;
  QTcpSocket truck;
  truck.connectToHost(QHostAddress::LocalHost, w->Server()->Sockets().Port());
  ASSERT_TRUE(Wait_Until([&] { return truck.state() == QAbstractSocket::ConnectedState; }));
  truck.write(identification(70315) + report(19, 70315, -23.5, -46.6));
  ASSERT_TRUE(Wait_Until([&] { return core.StoredReports == 1; }));
  ticks(2 * GprsScreenRefresh);
  EXPECT_EQ(mapArea.redraws, 0) << "no fit under the pointer";
  MouseIsDown = 0;
  DragState = DragKind::None;
  ticks(1);
  EXPECT_EQ(mapArea.redraws, 1) << "the fit, once the pan ended";

  struct Gesture {
    const char* name;
    std::function<void(bool)> hold;
  };
  const Gesture gestures[] = {
      {"a button held", [](bool on) { MouseIsDown = on ? -1 : 0; }},
      {"a selection dragged", [](bool on) { DragState = on ? DragKind::Selection : DragKind::None; }},
      {"a line with points entered",
       [](bool on) {
         ToolArmed = on ? -1 : 0;
         CurrentTool = Tool::Line;
         ToolPointCount = on ? 2 : 0;
       }},
  };
  for (const Gesture& g : gestures) {
    SCOPED_TRACE(g.name);
    ticks(GprsScreenRefresh);  // a periodic redraw on its own
    const int before = mapArea.redraws;
    g.hold(true);
    ticks(3 * GprsScreenRefresh);
    EXPECT_EQ(mapArea.redraws, before);
    g.hold(false);
    ticks(GprsScreenRefresh);
    EXPECT_EQ(mapArea.redraws, before + 1);
  }
  // The tip holds the periodic redraw back until it has been gone a whole interval.
  const int before = mapArea.redraws;
  tip->show();
  ticks(3 * GprsScreenRefresh);
  EXPECT_EQ(mapArea.redraws, before);
  Draw_Tip(0, 0, 0, QString(), 0);
  ASSERT_TRUE(tip->isHidden());
  ticks(GprsScreenRefresh - 1);
  EXPECT_EQ(mapArea.redraws, before);
  ticks(1);
  EXPECT_EQ(mapArea.redraws, before + 1);
  Reset_Map_Tools_State();
  w->close();
}

}  // namespace
