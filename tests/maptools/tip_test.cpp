// The hover tip: the text of a point and of a waypoint by the chosen fields, the cut at 70
// characters, the arrow's steps, and the half-second delay on its own clock.

#include "editing/speeds_report.h"
#include "fixture.h"
#include "maptools/tip.h"
#include "render/map_view.h"

namespace {

// Seconds on the test's clock. Tip_Clock is a plain function pointer and can carry no captured
// state, so the time lives here.
double g_now = 100;
double fakeClock() { return g_now; }

class Tip : public MapToolsTest {
 protected:
  void TearDown() override {
    Tip_Clock = saved_;
    MapToolsTest::TearDown();
  }
  // Read when the fixture is built, before a test body can swap the clock, so TearDown puts back
  // the clock that was in force then.
  double (*saved_)() = Tip_Clock;
};

// Bit 0 is set in every mask besides the bits listed: bits({2, 3}) is 1 + 4 + 8 = 13.
std::int32_t bits(std::initializer_list<int> ns) {
  std::int32_t b = 1;
  for (int n : ns) b |= 1 << n;
  return b;
}

TEST_F(Tip, PointFieldsByTheChosenBits) {
  // Points are numbered on through all the lines: 1 to 4 are Walk, 5 and 6 Still, 7 and 8 Trip.
  // The gaps in Walk are 59 s, one day, and 90061 s (a day, an hour, a minute and a second), which
  // are the Ts texts of points 2, 3 and 4.
  Doc::track({{-23.5, -46.5, 0, 1000}, {-23.5, -46.49, 0, 1059}, {-23.5, -46.48, 0, 1059 + 86400},
              {-23.5, -46.47, 0, 1059 + 86400 + 90061}}, "Walk");
  Doc::track({{-23.6, -46.5}, {-23.6, -46.49}}, "Still");
  Doc::route({{-23.7, -46.5}, {-23.7, -46.49}}, "Trip");
  struct Case {
    std::int32_t flags;
    std::int32_t point;
    const char* text;
  };
  const Case cases[] = {
      {bits({2, 3}), 2, "Walk | T#=1"},
      {bits({3, 4, 5}), 3, "T#=1 | S#=2 | Tp=4"},
      {bits({11}), 2, "Ts=00:00:59"},
      {bits({11}), 3, "Ts=01  00:00:00"},
      {bits({11}), 4, "Ts=01  01:01:01"},
      {bits({13}), 6, "00/00/00 00:00:00"},
      {bits({14, 15}), 6, "Sdt=00/00/00 00:00:00 | Edt=00/00/00 00:00:00"},
      {bits({2, 3}), 8, "Trip | R#=1"},
      {bits({8}), 2, "Alt =0.00m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    HoverTipFlags = c.flags;
    Forget_Track_Measures();
    // Not -1 to begin with, so the -1 checked below must have been written by the call.
    double angle = 5;
    EXPECT_EQ(Element_Info(c.point, 1, angle), c.text);
    EXPECT_EQ(angle, -1) << "no arrow without bit 1";
  }
  HoverTipFlags = bits({1, 16});
  double angle = -1;
  EXPECT_EQ(Element_Info(2, 1, angle), "90.00º");
  EXPECT_NEAR(angle, 90, 0.01);
  // A date: the seconds count shifted by the offset to local time.
  HoverTipFlags = bits({13});
  UtcOffsetMinutes = 60;
  EXPECT_EQ(Element_Info(1, 1, angle), "30/Dec/1989 23:17:39");
  // Index 0, an index past the eight points and an unknown kind each give an empty text.
  EXPECT_EQ(Element_Info(0, 1, angle), "");
  EXPECT_EQ(Element_Info(99, 1, angle), "");
  EXPECT_EQ(Element_Info(1, 7, angle), "");
}

TEST_F(Tip, WaypointFieldsAndTheLengthLimit) {
  start();
  render::Map_View().Redraw(render::RedrawKind::Full);
  const std::int32_t w = Doc::waypoint("Peak", -23.5, -46.5);
  WaypointComment[size_t(w)] = "High";
  WaypointIcon[size_t(w)] = 48;
  WaypointAltitude[size_t(w)] = 1234.5f;
  HoverTipFlags = bits({22, 24, 27, 28});
  double angle = 0;
  // The new waypoint uses style 1. Its mode picks the first field, the name for 3 and the comment
  // for 0, and is itself the S field.
  WaypointStyles[1].DisplayMode = 3;
  EXPECT_EQ(Element_Info(w, 0, angle), "Peak | 1234.500 m | S=3 | I=48");
  WaypointStyles[1].DisplayMode = 0;
  EXPECT_EQ(Element_Info(w, 0, angle), "High | 1234.500 m | S=0 | I=48");
  WaypointStyleIndex[size_t(w)] = -5;  // garbled: no name field, no crash
  EXPECT_EQ(Element_Info(w, 0, angle), "1234.500 m | S=0 | I=48");
  // Past 70 characters no field is added, and the tip shows 70 and "...".
  const QString name = QString(80, 'n');
  Doc::track({{-23.5, -46.5}, {-23.5, -46.49}});
  TrackName[1] = name;
  HoverTipFlags = bits({2, 3});
  // The name alone is past the limit, so the T# field of bit 3 is left out. Element_Info still
  // returns all 80 characters; the cut shows only after Draw_Tip.
  const QString text = Element_Info(2, 1, angle);
  EXPECT_EQ(text, name);
  Draw_Tip(-1, -46.5, -23.5, text, -1);
  EXPECT_EQ(Tip_State().text, name.left(70) + "...");
}

// The result is 360 less the angle rounded to the nearest 15: 8 rounds to 15 and gives 345. North
// is 360 when reached from 7, but 0 from 353, which rounds up to 360.
TEST_F(Tip, ArrowStepsOf15Degrees) {
  const std::pair<int, int> cases[] = {{0, 360}, {7, 360}, {8, 345}, {90, 270}, {180, 180}, {270, 90}, {352, 15}, {353, 0}};
  for (auto [angle, d] : cases) EXPECT_EQ(Tip_Arrow_Direction(angle), d) << angle;
}

TEST_F(Tip, ShownHalfASecondLaterInsideTheMap) {
  MainForm* f = start();
  render::Map_View().Redraw(render::RedrawKind::Full);
  Tip_Clock = fakeClock;
  g_now = 100;
  Draw_Tip(-1, (double(ViewLonMin) + ViewLonMax) / 2, (double(ViewLatMin) + ViewLatMax) / 2, "Spring", -1);
  EXPECT_TRUE(Tip_State().pending);
  g_now = 100.4;
  Tip_Timer_Tick();
  EXPECT_FALSE(Tip_Visible());
  g_now = 100.6;
  Tip_Timer_Tick();
  EXPECT_TRUE(Tip_Visible());
  const TipState s = Tip_State();
  EXPECT_EQ(s.top, 250 - 2 * s.height) << "above the pointer";
  // Hidden at once; near the right edge it opens to the left of the pointer.
  Draw_Tip(0, 0, 0, QString(), 0);
  EXPECT_FALSE(Tip_Visible());
  EXPECT_FALSE(Tip_State().pending);
  Draw_Tip(-1, double(ViewLonMax) - 0.001, (double(ViewLatMin) + ViewLatMax) / 2, "Near the edge", 90);
  // This tip was asked for at 100.6, so 0.6 s have passed.
  g_now = 101.2;
  Tip_Timer_Tick();
  ASSERT_TRUE(Tip_Visible());
  EXPECT_LE(Tip_State().left + Tip_State().width, 700);
  // Nothing while the main toolbar is off.
  Draw_Tip(0, 0, 0, QString(), 0);
  Draw_Tip(-1, -46.5, -23.5, "Later", -1);
  f->Toolbar1->setEnabled(false);
  // Far past the delay, so only the disabled toolbar can be holding the tip back.
  g_now = 110;
  Tip_Timer_Tick();
  EXPECT_FALSE(Tip_Visible());
  f->Toolbar1->setEnabled(true);
}

}  // namespace
