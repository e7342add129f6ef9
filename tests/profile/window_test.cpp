// The profile window offscreen: the chart's pixels, the keys and buttons, the export to the
// map as a placeable metafile checked by outside readers.

#include <QCheckBox>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <cstdio>
#include <set>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QStyle>
#include <QScreen>
#include <QFrame>

#include "core/undo.h"
#include "mainwindow/toolbars.h"
#include "maptools/fixture.h"
#include "platform/app/picture.h"
#include "profile/profile_data.h"
#include "profile/profile_window.h"
#include "render/surface.h"
#include "support/wait_until.h"

namespace {

class ProfileWindowTest : public MapToolsTest {
 protected:
  void SetUp() override {
    MapToolsTest::SetUp();
    ProfileColor = 0xFF0000;  // blue
    ProfileWaypointDistance = 3000;
    ProfileMaximized = 1;
    ProfileWidth = 600 * 15, ProfileHeight = 450 * 15;
    GridColor = 0x808080;
    // A hill: up 100 m and down again over about 2.2 km.
    Doc::track({{0, 0, 100, 1000}, {0, 0.01, 200, 1300}, {0, 0.02, 100, 1600}}, "Hill");
    Doc::selectPoints({2});
    TempMapPath = temp.filePath("tmp_map");
  }
  void TearDown() override {
    delete Open_Profile_Window();
    // The main window goes before its surface: what the export drew on it is ended first.
    if (auto* s = dynamic_cast<render::PainterSurface*>(render::MapSurface)) s->flush();
    MapToolsTest::TearDown();
  }
  ProfileWindow* open() {
    Show_Profile_Window(nullptr);
    ProfileWindow* w = Open_Profile_Window();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    return w;
  }
  QRgb at(ProfileWindow* w, double distance, double altitude) {
    const QImage& c = w->Chart_Image();
    const double kx = c.width() / (ProfileViewRight - ProfileViewLeft), ky = c.height() / (ProfileViewTop - ProfileViewBottom);
    return c.pixel(int(std::lround((distance - ProfileViewLeft) * kx)), int(std::lround((ProfileViewTop - altitude) * ky))) & 0xFFFFFF;
  }
  QTemporaryDir temp;
};

// A window never sized opens wide over the lower part of the map, clear of the main window's
// menus and toolbars; a stored size is kept and placed alike.
TEST_F(ProfileWindowTest, OpensOverTheMapClearOfTheMenus) {
  MainForm* form = start();
  struct Case {
    std::int32_t width, height;  // stored, twips
    bool useful;                 // grown to a useful size
  };
  const Case cases[] = {{4870, 3760, true}, {500 * 15, 400 * 15, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    delete Open_Profile_Window();
    ProfileWidth = c.width, ProfileHeight = c.height;
    ProfileMaximized = 0;
    Show_Profile_Window(form);
    ProfileWindow* w = Open_Profile_Window();
    ASSERT_TRUE(w);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QWidget* map = form->centralWidget();
    const QRect mapArea(map->mapToGlobal(QPoint(0, 0)), map->size());
    const QRect menus(form->menuBar()->mapToGlobal(QPoint(0, 0)), form->menuBar()->size());
    EXPECT_GE(w->frameGeometry().top(), mapArea.top());
    EXPECT_FALSE(w->frameGeometry().intersects(menus));
    EXPECT_GE(w->geometry().bottom(), mapArea.center().y()) << "over the lower part of the map";
    if (c.useful) {
      EXPECT_GE(w->width(), mapArea.width() * 3 / 5);
      EXPECT_GE(w->height(), mapArea.height() * 2 / 5);
    } else {
      EXPECT_EQ(w->size(), QSize(500, 400));
    }
    const QString file = qEnvironmentVariable("QLR_SCREENSHOT");
    if (!file.isEmpty() && c.useful) {
      QImage shot = form->grab().toImage();
      QPainter p(&shot);
      p.drawPixmap(w->geometry().topLeft() - form->geometry().topLeft(), w->grab());
      p.end();
      EXPECT_TRUE(shot.save(file));
    }
  }
}

// On a fresh account the window is widened over the map and raised to its least height with
// the panel shown: the chart, its bars and the panel are laid out for that size, every button
// of the panel lies inside it, and the frame stays on the screen.
// A distance label that would run past the chart's right edge is left out rather than cut:
// right of the last line, the labels add no pixel to the chart.
TEST_F(ProfileWindowTest, NoDistanceLabelIsCutAtTheRightEdge) {
  ProfileWindow* w = open();
  ASSERT_TRUE(w);
  const int W = ProfileChartWidth, H = ProfileChartHeight;
  ASSERT_GT(W, 200);
  // The line of 2 km 10 pixels inside the right edge, the lines 0.2 km apart.
  const double lf = LengthUnitFactor;
  auto chart = [&](bool grid) {
    ProfileGridOn = grid;
    ProfileViewLeft = 0;
    ProfileViewRight = 2.0 * lf * W / (W - 10);
    w->Redraw_Profile(true);
    return w->Chart_Image().copy();
  };
  const QImage with = chart(true), without = chart(false);
  ProfileGridOn = -1;
  const int x = W - 10;
  int added = 0;
  for (int y = H - 14; y < H; ++y) {
    bool across = false;  // a dotted altitude line runs through the whole row
    for (int c = x - 20; c < x - 5; ++c) across = across || with.pixel(c, y) != without.pixel(c, y);
    if (across) continue;
    for (int c = x + 2; c < W; ++c) added += with.pixel(c, y) != without.pixel(c, y);
  }
  EXPECT_EQ(added, 0);
}

// On a desktop with a window manager, the window as it opens is the active one: Alt+F4 then
// closes it, not the main window and with it the program.
TEST(ProfileOnADisplay, ANewWindowTakesTheFocus) {
  if (!Have_Display_Tools() || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
    GTEST_SKIP() << "Xvfb, xdotool, openbox or xprop missing";
  toolsApp();
  Run_Child_On_Xvfb("QLR_X11_PROFILE_CHILD", "ProfileFocusChild.*", true);
}

class ProfileFocusChild : public ProfileWindowTest {};

TEST_F(ProfileFocusChild, AltF4ClosesTheNewWindow) {
  if (qEnvironmentVariableIsEmpty("QLR_X11_PROFILE_CHILD")) GTEST_SKIP() << "runs as the child of ProfileOnADisplay";
  MainForm* form = start();
  form->Hide_Splash();
  form->raise();
  form->activateWindow();
  Wait_Until([form] { return form->isActiveWindow(); });
  Show_Profile_Window(form);
  QPointer<ProfileWindow> w = Open_Profile_Window();
  ASSERT_TRUE(w);
  // Active for the program and for the window manager, whose key Alt+F4 is and which
  // closes the window it names active. Each change of what is active is printed, for the
  // log of a run that hangs.
  QString seen;
  auto note = [&seen](const QString& now) {
    if (now != seen) std::printf("%s\n", qPrintable(now)), std::fflush(stdout);
    seen = now;
  };
  Wait_Until([&] {
    const bool program = w && w->isActiveWindow();
    const unsigned long long manager = Display_Tool("xdotool", {"getactivewindow"}).trimmed().toULongLong();
    note(QStringLiteral("program: %1, manager: 0x%2 (profile 0x%3, main 0x%4)")
             .arg(program ? "active" : "not active").arg(manager, 0, 16).arg(w ? w->winId() : 0, 0, 16).arg(form->winId(), 0, 16));
    return program && manager == w->winId();
  }, 50);
  xdo({QStringLiteral("key"), QStringLiteral("alt+F4")});
  note(QStringLiteral("Alt+F4 typed"));
  Wait_Until([w] { return !w || !w->isVisible(); });
  QApplication::processEvents();
  EXPECT_TRUE(form->isVisible());
}

TEST_F(ProfileWindowTest, ControlsFillTheWindowItOpensAt) {
  MainForm* form = start();
  ProfileWidth = 4870, ProfileHeight = 3760;  // never sized by the user
  ProfileMaximized = 1;
  Show_Profile_Window(form);
  ProfileWindow* w = Open_Profile_Window();
  ASSERT_TRUE(w);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_GE(w->height(), (2055 + 3110) / 15);
  EXPECT_GE(w->width(), form->centralWidget()->width() * 3 / 5);
  EXPECT_EQ(w->Chart_Image().size(), QSize(w->HScroll1->width(), w->HScroll1->y())) << "the chart above its bar";
  EXPECT_GE(w->VScroll2->geometry().right(), w->width() - 3) << "the chart and its bars span the window";
  EXPECT_LE(w->VScroll2->geometry().right(), w->width() - 1);
  EXPECT_GE(w->Frame1->geometry().bottom(), w->height() - 3) << "the panel reaches the bottom";
  EXPECT_LE(w->Frame1->geometry().bottom(), w->height() - 1);
  for (QToolButton* b : w->Command2) EXPECT_LE(b->geometry().right(), w->Frame1->width() - 1);
  // The smallest window still holds the panel's row of buttons.
  w->resize(1, 1);
  QApplication::processEvents();
  for (QToolButton* b : w->Command2) EXPECT_LE(b->geometry().right(), w->Frame1->width() - 1);
  EXPECT_EQ(w->Chart_Image().size(), QSize(w->HScroll1->width(), w->HScroll1->y())) << "the chart above its bar";

  // Placed over an owner at the foot of the screen, the window and its title bar end on it.
  delete Open_Profile_Window();
  QWidget owner;
  const QRect room = owner.screen()->availableGeometry();
  owner.setGeometry(room.left(), room.bottom() - 200, 400, 150);
  ProfileWidth = 600 * 15, ProfileHeight = 450 * 15;
  auto* placed = new ProfileWindow(&owner);
  Place_Profile_Window(placed, &owner);
  const int title = placed->style()->pixelMetric(QStyle::PM_TitleBarHeight);
  EXPECT_LE(placed->y() + title + placed->height(), room.bottom() + 1);
  EXPECT_GE(placed->y(), room.top());
  delete placed;
}

TEST_F(ProfileWindowTest, ChartFillsTheCurveUnderItsOutline) {
  ProfileWindow* w = open();
  ASSERT_TRUE(w);
  EXPECT_EQ(ProfileWindowOpen, -1);
  EXPECT_EQ(w->windowTitle(), "Hill");
  ASSERT_EQ(ProfilePointCount, 3);
  const double mid = ProfileDistance[2];
  EXPECT_EQ(at(w, mid, 150), 0x0000FFu);     // inside the curve: the curve colour
  EXPECT_NE(at(w, mid, 240), 0x0000FFu);     // above it
  EXPECT_EQ(at(w, mid / 2, 40), 0x0000FFu);  // down to altitude 0
  // G takes the grid off, F4 gives the general view back, Escape closes.
  w->Form_KeyDown(Qt::Key_G, false);
  EXPECT_FALSE(ProfileGridOn);
  ProfileViewLeft = 100, ProfileViewRight = 300;
  w->Form_KeyDown(Qt::Key_F4, false);
  EXPECT_LT(ProfileViewLeft, 0);
  // Shift+Right zooms by the bar, which the redraw puts back to rest.
  const double width = ProfileViewRight - ProfileViewLeft;
  w->Form_KeyDown(Qt::Key_Right, true);
  EXPECT_LT(ProfileViewRight - ProfileViewLeft, width);
  EXPECT_EQ(w->HScroll2->value(), 16383);
  w->Form_KeyDown(Qt::Key_Escape, false);
  QApplication::processEvents();
  EXPECT_EQ(ProfileWindowOpen, 0);
}

TEST_F(ProfileWindowTest, ReadoutMarksAWaypoint) {
  ProfileWindow* w = open();
  Record_Profile_Scale();
  const double x = (ProfileDistance[2] / 2 - ProfileViewLeft) / ProfileMetresPerPixelX;
  w->Show_Profile_Readout(x);
  EXPECT_TRUE(w->windowTitle().startsWith("Horizontal Distance = "));
  ASSERT_TRUE(w->Mark_Icon_Visible());
  w->Command2_Click(10);
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointName[1], "WAY2");
  EXPECT_EQ(ProfileMarkCount, 1);  // the new waypoint shows on the chart
  // Without a read-out point the command says so.
  w->Hide_Readout_Lines();
  w->Redraw_Profile(true);
  dialogs_.Clear();
  w->Command2_Click(10);
  EXPECT_EQ(WaypointCount, 1);
  ASSERT_EQ(dialogs_.shown().size(), 1u);
  EXPECT_TRUE(dialogs_.shown()[0].message.text.startsWith("Click with the left mouse button"));
}

TEST_F(ProfileWindowTest, SendProfileToTheMainMapTwice) {
  start();
  ProfileWindow* w = open();
  const int W = ProfileChartWidth, H = ProfileChartHeight;
  ViewLatMin = -23.2f, ViewLatMax = -23.0f;
  const double hd = double(ViewLatMax) - ViewLatMin, north = ViewLatMax;
  const int mapH = render::MapSurface->pixelHeight();
  w->Command2_Click(5);
  ASSERT_EQ(ImageCount, 1);
  EXPECT_FLOAT_EQ(ImageHeight[1], float(hd * H / mapH));
  EXPECT_NEAR(ImageNorth[1] - ImageHeight[1] / 2, north - hd / 2, 1e-5);
  w->Command2_Click(5);
  ASSERT_EQ(ImageCount, 2);
  EXPECT_EQ(ShowMapImages, -1);
  for (int n = 1; n <= 2; ++n) {
    EXPECT_EQ(ImageFileName[size_t(n)], QStringLiteral("Altitude Profile") + QChar(0) + "profile.wmf");
    EXPECT_EQ(ImagePicture[size_t(n)].kind(), Map_Picture::Metafile);
  }
  QFile f(Image_Working_Copy(2));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray b = f.readAll();
  auto u16 = [&](int i) { return int(std::uint8_t(b[i]) | (std::uint8_t(b[i + 1]) << 8)); };
  ASSERT_GT(b.size(), 40);
  EXPECT_EQ(b.left(4), QByteArray("\xD7\xCD\xC6\x9A", 4));
  EXPECT_EQ(u16(6), 0);
  EXPECT_EQ(u16(8), 0);
  EXPECT_EQ(u16(10), W + 1);
  EXPECT_EQ(u16(12), H + 1);
  EXPECT_EQ(u16(14), 1000);
  int sum = 0;
  for (int i = 0; i < 10; ++i) sum ^= u16(2 * i);
  EXPECT_EQ(sum, u16(20));
  if (!QStandardPaths::findExecutable("file").isEmpty()) {
    QProcess p;
    p.start("file", {f.fileName()});
    p.waitForFinished(-1);
    EXPECT_TRUE(p.readAllStandardOutput().contains("Windows metafile"));
  }
  if (QStandardPaths::findExecutable("wmf2svg").isEmpty()) GTEST_SKIP() << "wmf2svg is not installed";
  QProcess p;
  const QString svg = temp.filePath("profile.svg");
  p.start("wmf2svg", {"-o", svg, f.fileName()});
  ASSERT_TRUE(p.waitForFinished(-1));
  QFile s(svg);
  ASSERT_TRUE(s.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(s.readAll());
  EXPECT_TRUE(text.contains("<polygon")) << text.left(400).toStdString();
  EXPECT_TRUE(text.contains("fill:blue")) << text.left(400).toStdString();
}

TEST_F(ProfileWindowTest, ReverseTwiceAndLiveLeavesItCleared) {
  ProfileWindow* w = open();
  const std::vector<float> before(ProfileAltitude.begin() + 1, ProfileAltitude.begin() + 4);
  w->Check1->setChecked(true);
  w->Check1_Click();
  w->Check1->setChecked(false);
  w->Check1_Click();
  EXPECT_EQ(std::vector<float>(ProfileAltitude.begin() + 1, ProfileAltitude.begin() + 4), before);
  LiveSource = 2;
  w->Check1->setChecked(true);
  w->Check1_Click();
  EXPECT_FALSE(w->Check1->isChecked());
  LiveSource = 0;
}

}  // namespace

namespace {

// The keys of the chart, each from the general view: what changes and what stays.
TEST_F(ProfileWindowTest, KeyTable) {
  ProfileWindow* w = open();
  struct Key {
    int key;
    bool shift;
    const char* effect;  // "wider", "narrower", "left", "right", "up", "down", "grid", "marks", "none"
  };
  const Key keys[] = {
      {Qt::Key_PageUp, false, "wider"},  {Qt::Key_Minus, false, "wider"},   {Qt::Key_F3, false, "wider"},
      {Qt::Key_PageDown, false, "narrower"}, {Qt::Key_Plus, false, "narrower"}, {Qt::Key_F2, false, "narrower"},
      {Qt::Key_Left, false, "left"},     {Qt::Key_Right, false, "right"},   {Qt::Key_Up, false, "up"},
      {Qt::Key_Down, false, "down"},     {Qt::Key_G, false, "grid"},        {Qt::Key_W, false, "marks"},
      {Qt::Key_Right, true, "narrower"}, {Qt::Key_A, false, "none"},
  };
  for (const Key& k : keys) {
    Fit_Profile_View();
    w->Redraw_Profile(true);
    // A view inside the data, so that every pan has room.
    ProfileViewLeft = 500, ProfileViewRight = 1500, ProfileViewBottom = 50, ProfileViewTop = 150;
    Record_Profile_Zoom_Reference();
    const double l = ProfileViewLeft, r = ProfileViewRight, b = ProfileViewBottom, t = ProfileViewTop;
    const bool grid = ProfileGridOn, marks = ProfileMarksOn;
    w->Form_KeyDown(k.key, k.shift);
    const std::string e = k.effect;
    const double width = ProfileViewRight - ProfileViewLeft;
    if (e == "wider") { EXPECT_GT(width, r - l) << k.key; }
    if (e == "narrower") { EXPECT_LT(width, r - l) << k.key; }
    if (e == "left") { EXPECT_LT(ProfileViewLeft, l) << k.key; }
    if (e == "right") { EXPECT_GT(ProfileViewLeft, l) << k.key; }
    if (e == "up") { EXPECT_GT(ProfileViewBottom, b) << k.key; }
    if (e == "down") { EXPECT_LT(ProfileViewBottom, b) << k.key; }
    EXPECT_EQ(ProfileGridOn, e == "grid" ? !grid : grid) << k.key;
    EXPECT_EQ(ProfileMarksOn, e == "marks" ? !marks : marks) << k.key;
    if (e == "none" || e == "grid" || e == "marks") {
      EXPECT_TRUE(ProfileViewLeft == l && ProfileViewRight == r && ProfileViewBottom == b && ProfileViewTop == t) << k.key;
    }
  }
}

}  // namespace

namespace {

// The window takes the keys before the control with the focus: an arrow on a pan bar pans.
TEST_F(ProfileWindowTest, KeysReachTheWindowFromItsControls) {
  ProfileWindow* w = open();
  ProfileViewLeft = 500, ProfileViewRight = 1500, ProfileViewBottom = 50, ProfileViewTop = 150;
  QTest::keyClick(w->VScroll1, Qt::Key_Right);
  EXPECT_DOUBLE_EQ(ProfileViewLeft, 600);
  QTest::keyClick(w->Command2[0], Qt::Key_G);
  EXPECT_FALSE(ProfileGridOn);
}

}  // namespace

namespace {

// The screen's fast curve against one polygon and one outline a chunk: the same pixels, for
// series of every shape, in the general view and in views that cut chunks, pan by parts of a
// pixel or run off the chart.
TEST_F(ProfileWindowTest, FastCurveDrawsTheSamePixels) {
  ProfileWindow* w = open();
  ASSERT_TRUE(w);
  ProfileGridOn = false;  // the curve alone
  ProfileMarkCount = 0;
  struct Series {
    const char* name;
    int points;
    double (*distance)(int i);
    double (*altitude)(int i);
  };
  const Series table[] = {
      {"flat", 5000, [](int i) { return i * 2.0; }, [](int) { return 300.0; }},
      {"spikes", 60000, [](int i) { return i * 0.5; },
       [](int i) { return i % 997 == 0 ? 900.0 : i % 331 == 0 ? -200.0 : 100 + 30 * std::sin(i * 0.01); }},
      {"gaps and no altitude", 20000, [](int i) { return i < 8000 ? i * 1.0 : i < 9000 ? 8000.0 : 8000 + (i - 9000) * 3.0; },
       [](int i) { return (i / 1500) % 3 == 1 ? 0.0 : 50 + 40 * std::sin(i * 0.003) + (i % 7); }},
      {"below zero", 30000, [](int i) { return i * 1.3; }, [](int i) { return -50 + 120 * std::sin(i * 7e-4) + 15 * std::sin(i * 0.05); }},
      {"two points", 2, [](int i) { return i * 400.0; }, [](int i) { return 100.0 * i; }},
      {"very few", 7, [](int i) { return i * i * 37.0; }, [](int i) { return i % 2 ? 20.0 : 80.0; }},
      {"random walk", 200000, [](int i) { return i * 0.25 + 40.0 * (i / 13); },
       [](int i) { return 400 + 300 * std::sin(i * 2.1e-5) + 60 * std::sin(i * 0.37) * std::sin(i * 1.3e-3); }},
      {"one chunk and one", 251, [](int i) { return i * 10.0; }, [](int i) { return 200 + (i % 25) * 4.0; }},
  };
  for (const Series& s : table) {
    ProfilePointCount = s.points;
    ProfileDistance.assign(size_t(s.points) + 6, 0);
    ProfileAltitude.assign(size_t(s.points) + 6, 0);
    for (int i = 1; i <= s.points; ++i) {
      ProfileDistance[size_t(i)] = float(s.distance(i - 1));
      ProfileAltitude[size_t(i)] = float(s.altitude(i - 1));
    }
    Fit_Profile_View();
    const double L = ProfileViewLeft, R = ProfileViewRight, B = ProfileViewBottom, T = ProfileViewTop;
    const double views[][4] = {{0, 1, 0, 1}, {0.013, 0.997, 0, 1}, {0.4, 0.55, 0.1, 0.8}, {0.7, 1.3, -0.2, 0.9}};
    for (const auto& v : views) {
      ProfileViewLeft = L + (R - L) * v[0], ProfileViewRight = L + (R - L) * v[1];
      ProfileViewBottom = B + (T - B) * v[2], ProfileViewTop = B + (T - B) * v[3];
      ProfileFastCurve = false;
      w->Redraw_Profile(false);
      const QImage plain = w->Chart_Image().copy();
      ProfileFastCurve = true;
      w->Redraw_Profile(false);
      const QImage fast = w->Chart_Image();
      ASSERT_EQ(plain.size(), fast.size());
      int differ = 0, fx = -1, fy = -1;
      for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
          if (plain.pixel(x, y) != fast.pixel(x, y) && differ++ == 0) fx = x, fy = y;
      EXPECT_EQ(differ, 0) << s.name << " view " << v[0] << ".." << v[1] << ": first at " << fx << "," << fy;
    }
    // The curve was drawn at all.
    EXPECT_NE(w->Chart_Image().pixel(0, 0), 0u);
  }
}

}  // namespace

namespace {

// Every command shows a picture of its own under its tool tip; the corner button's picture
// tells whether the panel is shown.
TEST_F(ProfileWindowTest, ButtonsShowPicturesUnderTheirTips) {
  ProfileWindow* w = open();
  auto face = [](QAbstractButton* b) {
    const QImage i = b->icon().pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char*>(i.constBits()), int(i.sizeInBytes()));
  };
  const std::pair<QAbstractButton*, const char*> table[] = {
      {w->Command2[0], "General View"}, {w->Command2[1], "Zoom in"}, {w->Command2[2], "Zoom out"},
      {w->Command2[3], "Grid"}, {w->Command2[4], "Copy to Report Window"}, {w->Command2[5], "Send Profile to Main Map"},
      {w->Command2[6], "Recalculate"}, {w->Command2[7], "Search Tracks/Routes"}, {w->Command2[8], "Exit"},
      {w->Command2[9], "Show Nearest Waypoints"}, {w->Command2[10], "Mark Waypoint"}, {w->Check1, "Reverse Profile"},
  };
  std::set<QByteArray> faces;
  for (const auto& [button, tip] : table) {
    EXPECT_FALSE(button->icon().isNull()) << tip;
    EXPECT_TRUE(button->text().isEmpty()) << tip;
    EXPECT_EQ(button->toolTip(), tip);
    faces.insert(face(button));
  }
  EXPECT_EQ(faces.size(), std::size(table));  // no two alike
  EXPECT_TRUE(w->Check1->isCheckable());
  ASSERT_FALSE(w->Command1->icon().isNull());
  const QByteArray shown = face(w->Command1);
  w->Command1->click();
  EXPECT_EQ(ProfileMaximized, 0);
  EXPECT_NE(face(w->Command1), shown);
  w->Command1->click();
  EXPECT_EQ(face(w->Command1), shown);
}

}  // namespace
