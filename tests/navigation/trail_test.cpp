// The live trail: what the tick records and how a commit puts it into the point arrays.

#include "core/colours.h"
#include "core/geodesic.h"
#include "nav_fixture.h"
#include "navigation/live_trail.h"

#include <QTimeZone>

namespace {

// Feeds one fix per tick into a running navigation and checks which positions reach the live trail
// and how a commit moves them into the point arrays. SetUp starts navigation with an interval of
// 0, so each tick that brings a new position can record it. A commit comes from Stop_Navigation,
// from the tick itself on a jump, a full track or a switched-off register, or from a direct call.
// The first two fixes of a test serve the start of navigation, which is why many tests repeat
// their opening position.
class TrailTest : public NavTest {
 protected:
  std::int32_t t0 = Gps(QDateTime(QDate(2024, 3, 23), QTime(12, 0), QTimeZone::utc()));

  void SetUp() override {
    NavTest::SetUp();
    LiveSource = 2;
    NavTrackMode = 3;
    NavInterval = 0;
    Start_Navigation();
  }
  // One fix from the source and one tick.
  void Fix(double lat, double lon, std::int32_t time = 0) {
    LiveFixLat = lat;
    LiveFixLon = lon;
    // A time of 0 stands for the default, which starts at t0 and rises one second per tick, in
    // step with the clock.
    LiveFixTime = time ? time : t0 + ticks_;
    LiveFixNew = -1;
    ++ticks_;
    clock.now += 1;
    Run_Navigation_Tick();
  }
  void Add_Point(double lat, double lon, std::int32_t owner) {
    // The point arrays count from 1, so the count goes up first and the arrays grow to hold that
    // index before it is written.
    ++PointCount;
    Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = lat;
    PointLon[size_t(PointCount)] = lon;
    PointOwner[size_t(PointCount)] = owner;
    PointTime[size_t(PointCount)] = 77;
  }
  std::vector<std::int32_t> Owners() const {
    std::vector<std::int32_t> v;
    for (std::int32_t i = 1; i <= PointCount; ++i) v.push_back(PointOwner[size_t(i)]);
    return v;
  }
  int ticks_ = 0;
};

TEST_F(TrailTest, StandingStillThenMovingGivesOneTrackOfDistinctPoints) {
  Fix(10, 20);
  Fix(10, 20);
  Fix(10, 20);
  Fix(10, 20.0000000001);  // equal as single precision: a repeat
  Fix(10.001, 20);
  Fix(10.002, 20);
  Stop_Navigation();
  ASSERT_EQ(PointCount, 3);
  EXPECT_EQ(Owners(), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(PointLat[1], 10);
  EXPECT_EQ(PointLat[2], 10.001);
  EXPECT_EQ(PointLat[3], 10.002);
  ASSERT_EQ(TrackCount, 1);
  EXPECT_EQ(TrackStyle[1], 2);
  EXPECT_EQ(TrackColour[1], Palette_Colour(TrackColourTable[1]));
  EXPECT_EQ(TrackDisplayLimit[1], 0);
}

TEST_F(TrailTest, LivePointsGoBeforeTheRoutesInUtc) {
  UtcOffsetMinutes = 180;
  Add_Point(1, 1, 1);
  Add_Point(1, 2, 1);
  TrackCount = 1;
  // Owners from 2500001 up are routes, and they must stay behind all track points. The three live
  // points take places 3 to 5, so the route points move from 3, 4 and 5 to 6, 7 and 8.
  Add_Point(5, 5, 2500001);
  Add_Point(5, 6, 2500001);
  Add_Point(6, 6, 2500002);
  const std::int32_t local = t0;  // 12:00 local
  Fix(10, 20, local);
  Fix(10, 20, local);
  Fix(10.001, 20, local + 1);
  Fix(10.002, 20, local + 2);
  Stop_Navigation();
  EXPECT_EQ(Owners(), (std::vector<std::int32_t>{1, 1, 2, 2, 2, 2500001, 2500001, 2500002}));
  // The offset is added to local time: 180 minutes are 10800 s, which takes 12:00 to 15:00.
  EXPECT_EQ(PointTime[3], local + 180 * 60);  // 15:00 UTC
  EXPECT_EQ(PointLat[6], 5);
  EXPECT_EQ(PointLon[7], 6);
  EXPECT_EQ(PointLat[8], 6);
  EXPECT_EQ(TrackCount, 2);
}

TEST_F(TrailTest, TheUsersLoneLastPointStaysAndTheLiveTrackTakesTheNextNumber) {
  struct Case {
    std::vector<std::int32_t> owners;
    std::int32_t number;
  } cases[] = {{{}, 1}, {{1, 1, 2, 2, 3, 3, 3}, 4}, {{1, 1, 2, 2, 3, 3, 4}, 5}, {{2500001, 2500001}, 1}};
  for (const Case& c : cases) {
    Reset_Data_Arrays();
    PointCount = WaypointCount = TrackCount = 0;
    for (std::int32_t o : c.owners) Add_Point(1, 1, o);
    const std::int32_t before = PointCount;
    EXPECT_EQ(First_Live_Track_Number(), c.number);
    EXPECT_EQ(PointCount, before);
  }
}

TEST_F(TrailTest, AJumpCutsTheTrackAndRecordsNothingThatTick) {
  Fix(10, 20);
  Fix(10, 20);
  Fix(10.001, 20);
  Fix(10.002, 20);
  Fix(10.002, -170);  // 190 degrees away
  // The jump commits the trail within the tick, without a stop, and leaves one entry: the new
  // position, from which track 2 grows.
  EXPECT_EQ(Owners(), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(LiveTrackNumber, 2);
  EXPECT_EQ(LiveTrailCount, 1);
  Fix(10.003, -170);
  Fix(10.004, -170);
  Stop_Navigation();
  // The new track starts at the position of the jump.
  EXPECT_EQ(Owners(), (std::vector<std::int32_t>{1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(PointLon[4], -170);
  EXPECT_EQ(TrackCount, 2);
}

TEST_F(TrailTest, EdgesOfTheWorldAreRecordedExceptLongitudeMinus180) {
  struct Case {
    double lat, lon;
    bool recorded;
  } cases[] = {{90, 10, true}, {10, 180, true}, {10, -180, false}, {-90, 10, true}};
  for (const Case& c : cases) {
    SetUp();
    // The opening fixes lie 0.001 degrees west so that the third is a new position. At -180 that
    // would give -180.001, outside the longitude range, so this case opens on the edge itself.
    Fix(c.lat, c.lon + (c.lon == -180 ? 0 : -0.001));
    Fix(c.lat, c.lon + (c.lon == -180 ? 0 : -0.001));
    const int before = LiveTrailCount;
    Fix(c.lat, c.lon);
    EXPECT_EQ(LiveTrailCount - before, c.recorded ? 1 : 0) << c.lat << " " << c.lon;
    Stop_Navigation();
  }
}

TEST_F(TrailTest, ThePointLimitCutsTracksOfAtMostThatManyPoints) {
  NavTrackPointLimit = 50;
  Fix(0, 0);
  for (int i = 0; i < 260; ++i) Fix(0.0001 * (i + 1), 0);
  Stop_Navigation();
  std::map<std::int32_t, int> sizes;
  for (std::int32_t o : Owners()) ++sizes[o];
  ASSERT_GE(sizes.size(), 5u);
  for (const auto& [owner, n] : sizes) EXPECT_LE(n, 50) << owner;
  // The map is sorted by owner, so its first entry is the first track, which must be filled to the
  // limit exactly.
  EXPECT_EQ(sizes.begin()->second, 50);
  // Every fix once, and each later track starting where the one before ended.
  EXPECT_EQ(PointCount, 261 + int(sizes.size()) - 1);
  for (std::int32_t i = 2; i <= PointCount; ++i)
    if (PointOwner[size_t(i)] == PointOwner[size_t(i - 1)]) {
      EXPECT_GT(PointLat[size_t(i)], PointLat[size_t(i - 1)]) << i;
    }
}

TEST_F(TrailTest, SwitchingTheRegisterOffFlushesAndStartsANewNumber) {
  Fix(0, 0);
  Fix(0, 0);
  Fix(0.001, 0);
  Fix(0.002, 0);
  NavTrackMode = 0;
  Fix(0.003, 0);
  // The tick that finds the register off commits the three earlier points; its own position,
  // 0.003, is not among them.
  EXPECT_EQ(Owners(), (std::vector<std::int32_t>{1, 1, 1}));
  EXPECT_EQ(LiveTrackNumber, 2);
  EXPECT_EQ(LiveTrailCount, 1);
  // Nothing more recorded, and no empty numbers pile up.
  Fix(0.004, 0);
  Fix(0.005, 0);
  EXPECT_EQ(PointCount, 3);
  EXPECT_EQ(LiveTrackNumber, 2);
}

TEST_F(TrailTest, ASeedOnlyTrailCommitsNothing) {
  NavInterval = 10;
  Fix(3, 4);
  Fix(3, 4);
  EXPECT_EQ(LiveTrailCount, 2);
  // Both entries hold the same position, so there is no track to store; the trail shrinks to that
  // one position, which stays in slot 1 as the next start.
  EXPECT_EQ(Commit_Live_Trail(), 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(LiveTrailCount, 1);
  EXPECT_EQ(LiveTrailPoints[1].lat, 3);
}

TEST_F(TrailTest, SimulationAlongASelectionNeverCommits) {
  SimulationMode = -1;
  SelectedPointCount = 3;
  LiveTrailCount = 5;
  EXPECT_EQ(Commit_Live_Trail(), 0);
  // Here the trail is left whole, not cut down to one entry as after other commits.
  EXPECT_EQ(LiveTrailCount, 5);
}

TEST_F(TrailTest, ZoomUsesTheHighestImageHoldingThePosition) {
  ShowMapImages = -1;
  ImageCount = 2;
  Grow_Image_Arrays_To(2);
  ImageWest[1] = 0, ImageNorth[1] = 10, ImageWidth[1] = 10, ImageHeight[1] = 10;
  ImageWest[2] = 4, ImageNorth[2] = 6, ImageWidth[2] = 4, ImageHeight[2] = 4;
  LivePositionLat = 5, LivePositionLon = 5;
  Zoom_On_Position(true);
  // Image 1 spans 0 to 10 both ways, image 2 latitudes 2 to 6 and longitudes 4 to 8. Both hold (5,
  // 5), the higher index wins, and the view is half its side: 4 / 2 = 2.
  EXPECT_FLOAT_EQ(ViewLatMax - ViewLatMin, 2);
  LivePositionLat = 9, LivePositionLon = 1;
  Zoom_On_Position(true);
  // Only image 1 holds (9, 1), so the view is 10 / 2 = 5 high.
  EXPECT_FLOAT_EQ(ViewLatMax - ViewLatMin, 5);
  LivePositionLat = 20;
  Zoom_On_Position(true);
  // Latitude 20 lies outside both images, which leaves the fixed height of 0.02 degrees.
  EXPECT_NEAR(ViewLatMax - ViewLatMin, 0.02, 1e-6);
  ShowMapImages = 0;
  ImageCount = 0;
}

}  // namespace
