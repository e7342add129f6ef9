// The profile series, its waypoint marks, the live feed, the statistics and the view rules.

#include <QProcess>
#include <QStandardPaths>

#include "maptools/fixture.h"
#include "profile/profile_data.h"
#include "profile/profile_statistics.h"

namespace {

// Checks the profile code through the global state it shares: document builders fill the point and
// waypoint arrays, Build_Profile_Points turns the track or route holding ProfileFirstPoint into a
// distance and altitude series, and marks, statistics, view and read-out are then checked against
// that series. Series and marks count from 1, so index 0 is skipped throughout. Because the state
// is global, set-up resets the profile and fixes colour, waypoint reach and chart size, on which
// the expected numbers depend. Some tests skip the document and write the series arrays directly
// or feed points one at a time.
class ProfileSeries : public MapToolsTest {
 protected:
  void SetUp() override {
    MapToolsTest::SetUp();
    Reset_Profile();
    ProfileColor = 0;
    ProfileWaypointDistance = 3000;
    ProfileChartWidth = 400, ProfileChartHeight = 200;
  }
  void TearDown() override {
    // Two tests end with a source still set, and a running source makes Build_Profile_Points
    // return an empty series, so it goes back to 0 here.
    LiveSource = 0;
    Reset_Profile();
    MapToolsTest::TearDown();
  }
};

// Asks the external GeodSolve tool for the inverse geodesic and takes the third output field, the
// distance in metres. Output without exactly three fields gives -1. Closing the write channel is
// what lets the tool see the end of its input and exit; otherwise the unlimited wait for its end
// would hang.
double geodSolve(double lat1, double lon1, double lat2, double lon2) {
  QProcess p;
  p.start("GeodSolve", {"-i", "-p", "9"});
  p.waitForStarted(-1);
  p.write(QString("%1 %2 %3 %4\n").arg(lat1, 0, 'f', 12).arg(lon1, 0, 'f', 12).arg(lat2, 0, 'f', 12).arg(lon2, 0, 'f', 12).toLatin1());
  p.closeWriteChannel();
  p.waitForFinished(-1);
  const QStringList f = QString::fromLatin1(p.readAllStandardOutput()).split(' ', Qt::SkipEmptyParts);
  return f.size() == 3 ? f[2].toDouble() : -1;
}

TEST_F(ProfileSeries, AMiddlePointProfilesTheWholeTrack) {
  Doc::track({{-23.5, -46.5}, {-23.6, -46.6}});
  const Pt pts[] = {{-23.50, -46.50, 700, 0}, {-23.51, -46.50, 720, 1000}, {-23.51, -46.50, 730, 1060}, {-23.52, -46.49, -9999, 1300}};
  Doc::track({pts[0], pts[1], pts[2], pts[3]});
  // Point 4 is the second point of the second track, whose points are 3 to 6. The build has to
  // walk back to 3 and store that in ProfileFirstPoint.
  ProfileFirstPoint = 4;
  Build_Profile_Points();
  ASSERT_EQ(ProfilePointCount, 4);
  EXPECT_EQ(ProfileFirstPoint, 3);
  EXPECT_TRUE(ProfileFromPoints);
  EXPECT_EQ(ProfileDistance[1], 0);
  EXPECT_EQ(ProfileDistance[3], ProfileDistance[2]);  // identical points add nothing
  EXPECT_EQ(ProfileAltitude[4], -9999);
  // The times run 0, 1000, 1060, 1300, so the span is 1300 - 1000 = 300; counting the zero would
  // give 1300.
  EXPECT_EQ(ProfileTimeSpan, 300);  // the untimed first point is left out
  EXPECT_EQ(ProfileCurveColour, 0xE0E0E0);  // the track's colour 0 and no setting
  if (QStandardPaths::findExecutable("GeodSolve").isEmpty()) GTEST_SKIP() << "GeodSolve is not installed";
  double sum = 0;
  for (int i = 0; i < 3; ++i) {
    sum += geodSolve(pts[i].lat, pts[i].lon, pts[i + 1].lat, pts[i + 1].lon);
    // Leg i ends at series point i + 2, since the series counts from 1 and its first point has
    // distance 0. The tolerance is one millionth of the running sum plus 1 cm.
    EXPECT_NEAR(ProfileDistance[size_t(i) + 2], sum, sum * 1e-6 + 0.01) << i;
  }
}

TEST_F(ProfileSeries, RoutesOnePointAndColours) {
  TrackColourTable[1] = 12;
  Doc::route({{-23.5, -46.5, 5, 100}, {-23.51, -46.5, 6, 900}}, "Trip");
  ProfileFirstPoint = 2;
  Build_Profile_Points();
  EXPECT_EQ(ProfilePointCount, 2);
  // The route's points carry times 100 and 900, yet no span of 800 may come out: times count for
  // tracks only.
  EXPECT_EQ(ProfileTimeSpan, 0);
  EXPECT_EQ(ProfileCurveColour, std::int32_t(render::Table_Colour(1)));
  EXPECT_NE(ProfileCurveColour, 0);
  // A colour setting other than 0 wins over the colour of the route itself.
  ProfileColor = 0x123456;
  Build_Profile_Points();
  EXPECT_EQ(ProfileCurveColour, 0x123456);
  Doc::clear();
  Doc::track({{-23.5, -46.5, 5}});
  ProfileFirstPoint = 9;  // beyond the points: the last one
  Build_Profile_Points();
  EXPECT_EQ(ProfilePointCount, 1);
  EXPECT_EQ(ProfileDistance[1], 0);
  // A running source gives an empty series; a receiver window (6) runs none.
  LiveSource = 2;
  Build_Profile_Points();
  EXPECT_EQ(ProfilePointCount, 0);
  LiveSource = 6;
  Build_Profile_Points();
  EXPECT_EQ(ProfilePointCount, 1);
}

TEST_F(ProfileSeries, WaypointMarksStandOnTheirSegment) {
  // A straight track east along the equator, 0.01 degree a segment.
  Doc::track({{0, 0, 100}, {0, 0.01, 200}, {0, 0.02, 300}, {0, 0.03, 300}});
  // About 110 m north of the line, well within the 3000 m reach. Its foot halves the segment from
  // 0.01 to 0.02 degree, so the mark's altitude lies halfway between 200 and 300, at 250.
  Doc::waypoint("beside", 0.001, 0.015);    // beside the middle of segment 2
  Doc::waypoint("far off", 0.5, 0.015);     // outside the reach
  Doc::waypoint("before", 0.0, -0.2);       // its foot outside every segment, far from the ends
  WaypointStyles[size_t(WaypointStyleIndex[1])].DisplayMode = 0;
  ProfileFirstPoint = 1;
  Build_Profile_Points();
  ASSERT_EQ(ProfileMarkCount, 1);
  EXPECT_NEAR(ProfileMarkDistance[1], (ProfileDistance[2] + ProfileDistance[3]) / 2, 1);
  EXPECT_NEAR(ProfileMarkAltitude[1], 250, 0.5);
  EXPECT_EQ(ProfileMarkLabel[1], "beside");
  // Near the series' end, within the reach: marked at the end point.
  Doc::waypoint("at the end", 0.0, 0.0302);
  Build_Profile_Points();
  ASSERT_EQ(ProfileMarkCount, 2);
  EXPECT_NEAR(ProfileMarkDistance[2], ProfileDistance[4], 0.01);
  // A reach of 0 switches the marks off, and the rebuild must also drop the two found before.
  ProfileWaypointDistance = 0;
  Build_Profile_Points();
  EXPECT_EQ(ProfileMarkCount, 0);
}

TEST_F(ProfileSeries, LiveFeed) {
  Zera_Matriz();
  EXPECT_EQ(ProfileDistance.size(), 501u);
  Acrescenta_Ponto(-12.5f, 100, 0xFF0000);
  // The first fed point makes two: the cleared series already starts with a point at distance 0,
  // and that point takes the fed altitude too.
  ASSERT_EQ(ProfilePointCount, 2);
  EXPECT_EQ(ProfileDistance[2], 12.5f);  // the absolute value of the increment
  EXPECT_EQ(ProfileAltitude[1], 100);
  EXPECT_EQ(ProfileCurveColour, 0xFF0000);
  Acrescenta_Ponto(1, -60000, 0);
  // Altitudes are held at a floor of -50000, so -60000 is not stored as it came.
  EXPECT_EQ(ProfileAltitude[3], -50000);
  while (ProfilePointCount < 495) Acrescenta_Ponto(1, 10, 0);
  // Read before the next feed and compared after it: growing the arrays must keep the values
  // already in them.
  const float kept = ProfileDistance[300];
  Acrescenta_Ponto(1, 10, 0);
  EXPECT_EQ(ProfileDistance.size(), 546u);  // upper bound 545
  EXPECT_EQ(ProfileDistance[300], kept);
  // While a redraw runs the feed changes the data only.
  int redraws = 0;
  // Static, so that the hook's lambda can reach it without a capture; a lambda with captures would
  // not convert to a plain function pointer.
  static int* counter = nullptr;
  counter = &redraws;
  Profile_Redraw_Hook = [](bool) { ++*counter; };
  ProfileDrawing = true;
  Acrescenta_Ponto(1, 10, 0);
  Zera_Matriz();
  EXPECT_EQ(redraws, 0);
  ProfileDrawing = false;
  Acrescenta_Ponto(1, 10, 0);
  EXPECT_EQ(redraws, 1);
  // The counter points to a local variable, so the hook must be gone before this test returns.
  Profile_Redraw_Hook = nullptr;
}

TEST_F(ProfileSeries, GeneralViewOfAnEmptyLiveChart) {
  LiveSource = 2;
  Build_Profile_Points();
  Fit_Profile_View();
  // The empty chart shows 0 to 50 across with 5 added on each side, and 0 to 10 upwards with 2
  // added on each side.
  EXPECT_DOUBLE_EQ(ProfileViewLeft, -5);
  EXPECT_DOUBLE_EQ(ProfileViewRight, 55);
  EXPECT_DOUBLE_EQ(ProfileViewBottom, -2);
  EXPECT_DOUBLE_EQ(ProfileViewTop, 12);
  Doc::waypoint("w", 0, 0);
  Reset_Profile();
  Build_Profile_Points();
  Fit_Profile_View();
  EXPECT_DOUBLE_EQ(ProfileViewLeft, -5);
  EXPECT_DOUBLE_EQ(ProfileViewRight, 55);
  // With a waypoint in the document the view keeps its height of 14 but is centred on altitude 0
  // instead of 5.
  EXPECT_DOUBLE_EQ(ProfileViewBottom, -7);
  EXPECT_DOUBLE_EQ(ProfileViewTop, 7);
}

// A series of n points over the given length, altitudes 100..200.
void series(int n, float length) {
  ProfilePointCount = n;
  ProfileDistance.assign(size_t(n) + 6, 0);
  ProfileAltitude.assign(size_t(n) + 6, 0);
  for (int i = 1; i <= n; ++i) {
    // Points are evenly spaced: 251 points over 10000 m lie 40 m apart. The max keeps a one-point
    // series from dividing by zero.
    ProfileDistance[size_t(i)] = length * float(i - 1) / float(std::max(1, n - 1));
    // A sawtooth with a period of seven points: point 1 has about 114.3, point 6 about 185.7 and
    // point 7 is back at 100.
    ProfileAltitude[size_t(i)] = 100 + 100 * float(i % 7) / 7;
  }
  Fit_Profile_View();
}

TEST_F(ProfileSeries, CurveChunks) {
  series(251, 10000);
  const double kx = ProfileChartWidth / (ProfileViewRight - ProfileViewLeft), ky = ProfileChartHeight / (ProfileViewTop - ProfileViewBottom);
  std::vector<std::int32_t> xy;
  std::int32_t start = 1;
  // The start index is passed by reference and comes back as the last point used, so the caller
  // adds 1 before asking for the next chunk.
  Build_Profile_Polygon(start, ky, kx, xy);
  EXPECT_EQ(start, 250);  // a full chunk of points 1..250
  // The vector holds x and y in turn, so this is the x of the last vertex. The next chunk must
  // begin at the same x, or a gap would show between the two.
  const std::int32_t jointX = xy[xy.size() - 2];
  start += 1;
  Build_Profile_Polygon(start, ky, kx, xy);
  EXPECT_GE(start, 251);  // the last chunk
  EXPECT_EQ(xy[0], jointX);  // it starts at the joint point 250
  // Exactly one chunk's worth of points: the boundary case that must not leave a second, empty
  // chunk to draw.
  series(250, 10000);
  start = 1;
  Build_Profile_Polygon(start, ky, kx, xy);
  EXPECT_GE(start, 250);  // one chunk
  // 10,000 points in 300 pixels: a few hundred vertices a chunk at most.
  series(10000, 10000);
  ProfileChartWidth = 300;
  const double kx2 = 300 / (ProfileViewRight - ProfileViewLeft), ky2 = ProfileChartHeight / (ProfileViewTop - ProfileViewBottom);
  start = 1;
  int chunks = 0;
  while (true) {
    const int n = Build_Profile_Polygon(start, ky2, kx2, xy);
    ++chunks;
    EXPECT_LE(n, 253);  // 250 points, the joint and the two baseline ends
    // The check for an empty result also ends the loop if the start index stops advancing.
    if (start >= 10000 || n == 0) break;
    start += 1;
  }
  // 10000 points at 250 a chunk make 40 chunks.
  EXPECT_EQ(chunks, 40);
}

TEST_F(ProfileSeries, AxisStepsZoomAndPan) {
  EXPECT_DOUBLE_EQ(Profile_Base_Step(1), 0.01);  // a 1 km view
  EXPECT_DOUBLE_EQ(Profile_Base_Step(250), 10);
  EXPECT_DOUBLE_EQ(Profile_Base_Step(2e10), 0);
  series(100, 1000);
  struct Case {
    const char* name;
    double left, right, bottom, top;
    void (*run)();
    bool changes;
  };
  // Each refused row breaks one limit. In the last, the left edge is at 950 of 1000 m of data, and
  // a step of a tenth of the width would move it to 1050, past the last point.
  const Case cases[] = {
      {"zoom in", 0, 1000, 0, 300, [] { Zoom_Profile_In(); }, true},
      {"zoom in below 50 m", 0, 55, 0, 300, [] { Zoom_Profile_In(); }, false},
      {"zoom in below 10 m", 0, 1000, 100, 111, [] { Zoom_Profile_In(); }, false},
      {"zoom in past the data", 5000, 6000, 0, 300, [] { Zoom_Profile_In(); }, false},
      {"zoom out", 0, 1000, 0, 300, [] { Zoom_Profile_Out(true); }, true},
      {"zoom out past a tenth", -5000, 6000, -1000, 1300, [] { Zoom_Profile_Out(true); }, false},
      {"pan right", 0, 1000, 0, 300, [] { int h = 16383, v = 16383; Pan_Profile_By_Key(1, h, v); }, true},
      {"pan right past the data", 950, 1950, 0, 300, [] { int h = 16383, v = 16383; Pan_Profile_By_Key(1, h, v); }, false},
  };
  for (const Case& c : cases) {
    ProfileViewLeft = c.left, ProfileViewRight = c.right, ProfileViewBottom = c.bottom, ProfileViewTop = c.top;
    c.run();
    // Exact comparison is meant: a refused command must leave all four edges untouched, not merely
    // close.
    const bool changed = ProfileViewLeft != c.left || ProfileViewRight != c.right || ProfileViewBottom != c.bottom || ProfileViewTop != c.top;
    EXPECT_EQ(changed, c.changes) << c.name;
  }
  // Shift+Right nudges the horizontal zoom bar; the bar's value narrows the view.
  int h = 16383, v = 16383;
  Pan_Profile_By_Key(6, h, v);
  EXPECT_EQ(h, 17383);
  ProfileViewLeft = 0, ProfileViewRight = 1000;
  // The stretch is measured from the recorded view, so the reference has to be taken after the
  // edges are set and before the bar's value is applied.
  Record_Profile_Zoom_Reference();
  Stretch_Profile_By_Scrollbar(true, h);
  EXPECT_LT(ProfileViewRight - ProfileViewLeft, 1000);
}

TEST_F(ProfileSeries, ReadoutReverseAndCaption) {
  series(3, 2000);
  // The helper fills only the arrays, so the flag that Build_Profile_Points would set is set by
  // hand.
  ProfileFromPoints = true;
  ProfileViewLeft = 0, ProfileViewRight = 4000;
  Record_Profile_Scale();  // 10 m a pixel
  double d, a;
  bool markable;
  ASSERT_TRUE(Profile_Readout(125, false, d, a, markable));
  EXPECT_DOUBLE_EQ(d, 1250);
  EXPECT_TRUE(markable);
  EXPECT_FALSE(Profile_Readout(125, true, d, a, markable) && markable);
  // Pixel 1000 would be 10000 m; the read-out is held at the last point, 2000 m, and no waypoint
  // can be marked there.
  Profile_Readout(1000, false, d, a, markable);  // right of the last point
  EXPECT_DOUBLE_EQ(d, 2000);
  EXPECT_FALSE(markable);
  EXPECT_EQ(Profile_Readout_Caption(1250, 812.4), "Horizontal Distance = 1.250 km   Altitude =  812.400m");
  const std::vector<float> before(ProfileDistance.begin(), ProfileDistance.begin() + 4);
  Reverse_Profile_Series();
  EXPECT_FLOAT_EQ(ProfileDistance[1], 0);
  // Point 3's altitude, about 142.86, has moved to point 1, while distances still rise from 0.
  EXPECT_FLOAT_EQ(ProfileAltitude[1], 100 + 100 * 3.0f / 7);
  Reverse_Profile_Series();
  EXPECT_EQ(std::vector<float>(ProfileDistance.begin(), ProfileDistance.begin() + 4), before);
}

TEST_F(ProfileSeries, Statistics) {
  // A fall of 30 m in 10 s between two track points.
  Doc::track({{0, 0, 130, 1000}, {0, 0.001, 100, 1010}, {0, 0.002, 100, 1070}}, "Walk");
  ProfileFirstPoint = 1;
  Build_Profile_Points();
  QStringList t2 = ProfileText2.split("\r\n");
  ASSERT_EQ(t2.size(), 6);
  // -30 m in 10 s is -3 m/s, times 60 is -180 m/min. A descent keeps its sign, and the level
  // second segment does not hide it.
  EXPECT_EQ(t2[4], "Maximum vertical speed: -180 m/min");
  EXPECT_EQ(ProfileText1.split("\r\n")[1], "Total Time: 00:01:10");
  struct Unit {
    bool imperial;
    const char* length;
    const char* expected;
  };
  // 10 m/s of descent: 100 m in 10 s (a slope of 100 m along, 0 up is level: use the fall).
  const Unit units[] = {{true, "nmi", "19.44 kt"}, {true, "mi", "22.37 mi/h"}, {false, "km", "36 km/h"}};
  Doc::clear();
  // Both points share one position, so the horizontal distance is 0 and the speed can come only
  // from the fall: 10 m/s, or 36 km/h.
  Doc::track({{0, 0, 100, 1000}, {0, 0.0, 0, 1010}}, "Drop");  // 100 m straight down in 10 s
  for (const Unit& u : units) {
    ImperialUnits = u.imperial ? -1 : 0;
    LengthUnitName = QString::fromLatin1(u.length);
    // The texts are composed during the build with the units then in force, so each change of unit
    // needs a new build.
    Build_Profile_Points();
    EXPECT_EQ(ProfileText2.split("\r\n")[3], QStringLiteral("Average descent speed: ") + u.expected) << u.length;
  }
  ImperialUnits = 0, LengthUnitName = "km";
  AltitudeUnitName = "ft";
  Build_Profile_Points();
  EXPECT_EQ(ProfileText1.split("\r\n")[3], "Maximum elevation: 328.084 ft");
  AltitudeUnitName = "m";
  LiveSource = 2;
  Calc_Profile_Statistics();
  EXPECT_EQ(ProfileText2.split("\r\n")[2], "Average ascent speed: 0  (Unavailable)");
  LiveSource = 0;
  const struct {
    std::int32_t seconds;
    const char* text;
  } times[] = {{3661, "01:01:01"}, {86400, "01  00:00:00"}, {86400 + 3661, "01  01:01:01"}, {30 * 86400, "30  00:00:00"}};
  // The day part appears only from 86400 seconds on: 90061 seconds gives one day, then 01:01:01.
  for (const auto& t : times) EXPECT_EQ(Profile_Time_Text(t.seconds), t.text);
}

TEST_F(ProfileSeries, ReportSectionsStandNewestFirst) {
  Doc::track({{0, 0, 100, 1000}, {0, 0.001, 110, 1100}}, "Hill");
  ProfileFirstPoint = 1;
  Build_Profile_Points();
  ReportText = "older\r\n";
  ASSERT_TRUE(Copy_Profile_To_Report());
  const QString once = ReportText;
  EXPECT_TRUE(once.startsWith("**  Hill **\r\n" + ProfileText1 + "\r\n" + ProfileText2 + "\r\n\r\nolder\r\n"));
  ASSERT_TRUE(Copy_Profile_To_Report());
  // The second copy goes above the whole earlier text, so the first section and the older lines
  // stay unchanged below it.
  EXPECT_EQ(ReportText, "**  Hill **\r\n" + ProfileText1 + "\r\n" + ProfileText2 + "\r\n\r\n" + once);
}

TEST_F(ProfileSeries, MarkWaypointNamesAndComments) {
  Doc::track({{0, 0, 100}, {0, 0.01, 200}});
  ProfileFirstPoint = 1;
  Build_Profile_Points();
  struct Case {
    std::int32_t existing;
    const char* name;
  };
  // The number is one more than the new waypoint's index: after 5 waypoints the sixth is WAY7. The
  // prefix shortens as the number grows, so WP1001 and W10001 both stay at six characters.
  for (const Case c : {Case{5, "WAY7"}, Case{999, "WP1001"}, Case{9999, "W10001"}}) {
    WaypointCount = 0;
    Grow_Data_Arrays_To(c.existing + 1, PointCount);
    WaypointCount = c.existing;
    ProfileReadoutDistance = ProfileDistance[2] / 2;
    ProfileReadoutAltitude = 123.45f;
    // Cleared in each round, so that the -1 checked below can come only from this marking.
    DataModified = 0;
    ASSERT_TRUE(Mark_Profile_Waypoint());
    EXPECT_EQ(WaypointName[size_t(WaypointCount)], c.name);
    EXPECT_EQ(WaypointComment[size_t(WaypointCount)], "Altitude  123.45m");
    EXPECT_NEAR(WaypointLon[size_t(WaypointCount)], 0.005, 1e-9);
    EXPECT_EQ(DataModified, -1);
  }
  AltitudeUnitName = "ft";
  ProfileReadoutAltitude = 1000;
  ASSERT_TRUE(Mark_Profile_Waypoint());
  // The read-out altitude is in the display unit, but the waypoint stores metres: 1000 ft becomes
  // 304.8, while its comment keeps the feet.
  EXPECT_NEAR(WaypointAltitude[size_t(WaypointCount)], 304.8, 1e-3);
  EXPECT_TRUE(WaypointComment[size_t(WaypointCount)].endsWith("1000ft"));
  AltitudeUnitName = "m";
}

TEST_F(ProfileSeries, ChooserListsTracksAndRoutes) {
  Doc::track({{0, 0}, {0, 0.01}}, "  Walk ");
  Doc::track({{1, 0}, {1, 0.01}}, "");
  Doc::route({{2, 0}, {2, 0.01}}, "");
  const std::vector<ProfileTrackEntry> list = Fill_Profile_Track_List();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].text, "Walk");
  EXPECT_EQ(list[1].text, "<Unamed>");
  EXPECT_EQ(list[2].text, "(Route)");
  // The two tracks hold two points each, so the route begins at point 5.
  EXPECT_EQ(list[2].firstPoint, 5);
}

}  // namespace

namespace {

// The runs' boxes leave out only segments that cannot take a waypoint: the marks are those of
// the plain loop over every segment, also for waypoints by the ends and by run boundaries.
TEST_F(ProfileSeries, RunBoxesGiveThePlainLoopsMarks) {
  Doc::clear();
  std::int32_t t = 0;
  Add_Track_Header(t);
  const int n = 3000;
  for (int i = 1; i <= n; ++i) {
    ++PointCount;
    Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = 0.02 * std::sin(i * 0.01);
    PointLon[size_t(PointCount)] = i * 2e-4;
    PointAltitude[size_t(PointCount)] = float(i % 50);
    PointOwner[size_t(PointCount)] = t;
  }
  // A zero owner after the last point ends the track there.
  PointOwner[size_t(PointCount) + 1] = 0;
  for (int w = 0; w < 400; ++w) {
    // Steps of 37 spread the waypoints over the whole track: number 81 is near point 2998, and
    // number 82 wraps round to point 35.
    const int near = (w * 37) % n + 1;
    const double off = ((w % 9) - 4) * 0.006;  // from on the line to about 27 km off
    Doc::waypoint("w", PointLat[size_t(near)] + off, PointLon[size_t(near)] + (w % 5 == 0 ? 0.01 : 0));
  }
  Doc::waypoint("before the start", PointLat[1], PointLon[1] - 0.02);
  Doc::waypoint("after the end", PointLat[size_t(n)], PointLon[size_t(n)] + 0.02);
  ProfileFirstPoint = 1;
  for (float reach : {500.0f, 3000.0f, 10000.0f}) {
    ProfileWaypointDistance = reach;
    Build_Profile_Points();
    // Copied before the second search, which writes its marks into the same arrays. The extra
    // element is for the unused index 0.
    const std::vector<float> d(ProfileMarkDistance.begin(), ProfileMarkDistance.begin() + ProfileMarkCount + 1);
    const std::vector<float> a(ProfileMarkAltitude.begin(), ProfileMarkAltitude.begin() + ProfileMarkCount + 1);
    const std::int32_t count = ProfileMarkCount;
    // Ensures there are marks to compare; two empty lists would agree without proving anything.
    EXPECT_GT(count, 20) << reach;
    // False selects the plain loop over every segment. Its marks must equal the copies bit for
    // bit, in the same order.
    Find_Profile_Waypoints(1, n, false);
    EXPECT_EQ(ProfileMarkCount, count) << reach;
    EXPECT_EQ(std::vector<float>(ProfileMarkDistance.begin(), ProfileMarkDistance.begin() + ProfileMarkCount + 1), d) << reach;
    EXPECT_EQ(std::vector<float>(ProfileMarkAltitude.begin(), ProfileMarkAltitude.begin() + ProfileMarkCount + 1), a) << reach;
  }
}

}  // namespace
