#include "core/colours.h"
#include "core/data.h"
#include "store_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

class DataStore : public testing::Test {
 protected:
  void SetUp() override { Reset_Store(); }
};

TEST_F(DataStore, StepTablesAtTheirBounds) {
  struct Case { std::int32_t (*step)(std::int32_t); std::int32_t bound, want; } cases[] = {
      {Waypoint_Grow_Step, 470, 500},     {Waypoint_Grow_Step, 10000, 500},    {Waypoint_Grow_Step, 10001, 5000},
      {Waypoint_Grow_Step, 100000, 5000}, {Waypoint_Grow_Step, 100001, 50000}, {Point_Grow_Step, 25000, 1000},
      {Point_Grow_Step, 25001, 10000},    {Point_Grow_Step, 100000, 10000},    {Point_Grow_Step, 100001, 50000},
      {Point_Grow_Step, 250000, 50000},   {Point_Grow_Step, 250001, 100000},   {Point_Grow_Step, 500000, 100000},
      {Point_Grow_Step, 500001, 300000},  {Track_Grow_Step, 500, 45},          {Track_Grow_Step, 501, 100},
      {Track_Grow_Step, 1000, 100},       {Track_Grow_Step, 1001, 200},        {Track_Grow_Step, 5000, 200},
      {Track_Grow_Step, 5001, 500}};
  for (const auto& c : cases) EXPECT_EQ(c.step(c.bound), c.want) << c.bound;
}

TEST_F(DataStore, WaypointGrowthOneByOne) {
  EXPECT_EQ(WaypointLat.size(), 501u);
  for (int i = 1; i <= 470; ++i) Add_Waypoint("w", 1, 1);
  EXPECT_EQ(WaypointGrowBound, 470);
  EXPECT_EQ(WaypointName.size(), 501u);
  VisibleWaypointCount = 7;
  VisibleWaypoints[3] = 9;
  Add_Waypoint("w471", 1, 1);
  EXPECT_EQ(WaypointGrowBound, 970);
  for (const size_t s : {WaypointLat.size(), WaypointLon.size(), WaypointName.size(), WaypointComment.size(),
                         WaypointIcon.size(), WaypointTextAngle.size(), WaypointStyleIndex.size(),
                         WaypointAltitude.size(), WaypointTime.size(), SelectedWaypoints.size(), VisibleWaypoints.size()})
    EXPECT_EQ(s, 1001u);
  EXPECT_EQ(WaypointName[471], "w471");
  EXPECT_EQ(WaypointName[1], "w");  // contents kept
  EXPECT_EQ(VisibleWaypointCount, 7);  // count left, entries dropped until the next redraw
  EXPECT_EQ(VisibleWaypoints[3], 0);
  EXPECT_STORE_OK();
}

TEST_F(DataStore, PointGrowthFollowsTheBoundBeforeTheStep) {
  for (auto [bound, want] : {std::pair{24970, 25970}, std::pair{25970, 35970}}) {
    PointGrowBound = bound;
    PointCount = bound + 1;
    Grow_Data_Arrays();
    EXPECT_EQ(PointGrowBound, want);
    EXPECT_EQ(PointOwner.size(), size_t(want) + 31);
    PointCount = 0;
  }
  // Many at once: count 100000 with the bound set to count - 1.
  PointCount = 100000;
  PointGrowBound = PointCount - 1;
  Grow_Data_Arrays();
  EXPECT_EQ(PointGrowBound, 109999);
  EXPECT_EQ(PointLat.size(), 110030u);
  EXPECT_EQ(VisiblePoints.size(), 110030u);
  EXPECT_EQ(RouteStops.size(), 55001u);  // half of 109999 rounds to 55000
  PointCount = 0;
  PointOwner[1] = 0;
  EXPECT_STORE_OK();
  // The same through the grower for totals, which leaves the counts alone and never
  // shrinks arrays that already have room.
  Reset_Data_Arrays();
  Grow_Data_Arrays_To(20000, 100000);
  EXPECT_EQ(PointGrowBound, 109999);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(WaypointGrowBound, 24999);
  EXPECT_EQ(WaypointLat.size(), 25030u);
  Grow_Data_Arrays_To(10, 10);
  EXPECT_EQ(PointGrowBound, 109999);
  EXPECT_EQ(WaypointGrowBound, 24999);
  EXPECT_STORE_OK();
}

// The route records keep the size the growers give them, but take memory only where a
// record was reached; shrinking and growing again finds defaults, as a vector would.
TEST_F(DataStore, RouteRecordsTakeMemoryOnlyWhereTheyAreUsed) {
  Grow_Data_Arrays_To(0, 2000000);
  EXPECT_GE(RouteStops.size(), 1000000u);
  EXPECT_LT(RouteStops.memoryBytes(), 16u * 1024 * 1024 / 4);  // no records, only block pointers
  const ChunkedTable<RouteStopInfo>& read = RouteStops;
  EXPECT_TRUE(read[900000].RouteName.isNull());  // reading allocates nothing
  const size_t before = RouteStops.memoryBytes();
  EXPECT_EQ(read.memoryBytes(), before);
  RouteStops[5] = RouteStopInfo{"R", "a", "c", 1, 2};
  RouteStops[6] = RouteStopInfo{"R", "b", "", 3, 4};
  EXPECT_LT(RouteStops.memoryBytes() - before, 4096u * sizeof(RouteStopInfo) + 1);

  // Algorithms over the records, and shrink then grow.
  std::rotate(RouteStops.begin() + 4, RouteStops.begin() + 6, RouteStops.begin() + 7);
  EXPECT_EQ(RouteStops[4].Name, "b");
  EXPECT_EQ(RouteStops[5].Name, "");
  EXPECT_EQ(RouteStops[6].Name, "a");
  RouteStops.resize(6);
  RouteStops.resize(10);
  EXPECT_EQ(RouteStops[4].Name, "b");
  EXPECT_TRUE(RouteStops[6].Name.isEmpty());
  EXPECT_EQ(RouteStops[6].Symbol, 0);
  const ChunkedTable<RouteStopInfo> copy = RouteStops;
  EXPECT_EQ(copy[4], RouteStops[4]);
  EXPECT_EQ(copy.size(), 10u);
  Reset_Data_Arrays();
  EXPECT_STORE_OK();
}

// Pages of the list that are in memory, counted over [from, from + bytes).
size_t residentPages(const void* from, size_t bytes) {
  const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t a = (std::uintptr_t(from) + page - 1) & ~(page - 1), b = (std::uintptr_t(from) + bytes) & ~(page - 1);
  if (b <= a) return 0;
  std::vector<unsigned char> in((b - a) / page);
  EXPECT_EQ(mincore(reinterpret_cast<void*>(a), b - a, in.data()), 0);
  return size_t(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
}

TEST_F(DataStore, SelectionAndVisibleListsTakeMemoryOnlyWhereTheyAreUsed) {
  for (std::int32_t k = 1; k <= 3; ++k) SelectedPoints[size_t(k)] = 10 * k;
  SelectedPointCount = 3;
  VisiblePointCount = 2;
  VisiblePoints[1] = 4;
  SelectedWaypoints[1] = 2;
  SelectedWaypointCount = 1;
  Grow_Data_Arrays_To(600000, 4000000);
  EXPECT_EQ(SelectedPoints.size(), PointOwner.size());
  EXPECT_EQ(VisiblePoints.size(), PointOwner.size());
  EXPECT_EQ(SelectedWaypoints.size(), WaypointLat.size());
  EXPECT_EQ(SelectedPoints[3], 30);  // kept
  EXPECT_EQ(SelectedWaypoints[1], 2);
  EXPECT_EQ(VisiblePointCount, 2);  // count left, entries dropped until the next redraw
  for (size_t k : {size_t(1), size_t(4), size_t(2000000), VisiblePoints.size() - 1}) {
    EXPECT_EQ(SelectedPoints[k > 3 ? k : 4], 0);
    EXPECT_EQ(VisiblePoints[k], 0);
  }
  const size_t bytes = VisiblePoints.size() * sizeof(std::int32_t);
  EXPECT_LT(residentPages(VisiblePoints.data(), bytes), 4u);
  EXPECT_LT(residentPages(SelectedPoints.data() + 2000, bytes - 8000), 4u);
  EXPECT_LT(residentPages(VisibleWaypoints.data(), VisibleWaypoints.size() * 4), 4u);
  // Used again, the slots hold what is written.
  VisiblePoints[3000000] = 7;
  SelectedPoints[2500000] = 9;
  EXPECT_EQ(VisiblePoints[3000000], 7);
  EXPECT_EQ(SelectedPoints[2500000], 9);
  EXPECT_EQ(VisiblePoints[3000001], 0);
  SelectedPoints[2500000] = 0;
}

// Step by step, as a reader adds points, with a redraw's entries in the visible list before
// every step: each step leaves it all zeros, within its room (its pages given back from a
// MiB on) as well as past it, and its memory only where it is used.
TEST_F(DataStore, EveryGrowthStepLeavesTheVisibleListAllZeros) {
  while (PointGrowBound < 700000) {
    std::fill(VisiblePoints.begin(), VisiblePoints.end(), 5);
    VisiblePointCount = 3;
    PointCount = PointGrowBound + 1;
    Grow_Data_Arrays();
    ASSERT_EQ(VisiblePoints.size(), PointOwner.size());
    // Before it is read: a page read again is the system's zero page, counted as resident.
    if (VisiblePoints.size() >= size_t(1) << 19) {
      EXPECT_LT(residentPages(VisiblePoints.data(), VisiblePoints.size() * sizeof(std::int32_t)), 4u) << PointGrowBound;
    }
    ASSERT_TRUE(std::all_of(VisiblePoints.begin(), VisiblePoints.end(), [](std::int32_t v) { return v == 0; }))
        << PointGrowBound;
  }
  PointCount = 0;
  VisiblePointCount = 0;
}

// Room made ahead for a reader's points: the grower for that total then leaves the store as
// it leaves it alone, and dropping the room instead gives back every size and list entry.
TEST_F(DataStore, PointRoomMadeAheadGrowsAsTheGrowerOrIsGivenBack) {
  const auto prepare = [] {
    Reset_Store();
    PointCount = 3;
    SelectedPoints[1] = 2;
    SelectedPointCount = 1;
    VisiblePoints[2] = 3;
    VisiblePointCount = 1;
  };
  const auto shape = [] {
    return std::vector<size_t>{PointLat.size(),      PointLon.size(),      PointOwner.size(),     PointTime.size(),
                               PointAltitude.size(), SelectedPoints.size(), VisiblePoints.size(), size_t(PointGrowBound),
                               RouteStops.size()};
  };
  constexpr std::int32_t total = 1500000;
  prepare();
  Grow_Data_Arrays_To(WaypointCount, total);
  const std::vector<size_t> grown = shape();

  prepare();
  const std::vector<size_t> before = shape();
  PointRoomSizes sizes;
  Make_Point_Room(total, sizes);
  EXPECT_EQ(PointLat.size(), grown[0]);
  EXPECT_EQ(PointGrowBound, std::int32_t(before[7]));  // the bound waits for the grower
  Drop_Point_Room(sizes);
  EXPECT_EQ(shape(), before);
  EXPECT_EQ(SelectedPoints[1], 2);
  EXPECT_EQ(VisiblePoints[2], 3);

  prepare();
  Make_Point_Room(total, sizes);
  Grow_Data_Arrays_To(WaypointCount, total);
  EXPECT_EQ(shape(), grown);
  EXPECT_EQ(SelectedPoints[1], 2);
  // The lists' memory before they are read (a page read is counted as resident).
  const size_t bytes = VisiblePoints.size() * sizeof(std::int32_t);
  EXPECT_LT(residentPages(VisiblePoints.data(), bytes), 4u);
  EXPECT_LT(residentPages(SelectedPoints.data() + 2000, bytes - 8000), 4u);
  EXPECT_TRUE(std::all_of(VisiblePoints.begin(), VisiblePoints.end(), [](std::int32_t v) { return v == 0; }));
  EXPECT_TRUE(std::all_of(PointLat.begin() + 1, PointLat.end(), [](double v) { return v == 0; }));
  PointCount = 0;
  SelectedPointCount = VisiblePointCount = 0;
}

TEST_F(DataStore, HeaderImageAndCatalogGrowth) {
  for (int i = 0; i < 45; ++i) {
    std::int32_t p = 0;
    Add_Track_Header(p);
  }
  EXPECT_EQ(TrackName.size(), 51u);
  std::int32_t p = 0;
  Add_Track_Header(p);
  EXPECT_EQ(TrackGrowBound, 90);
  EXPECT_EQ(TrackStyle.size(), 96u);

  EXPECT_EQ(ImageWest.size(), 11u);
  ImageCount = 10;
  Grow_Image_Arrays();
  EXPECT_EQ(ImageWest.size(), 11u);
  ImageCount = 11;
  Grow_Image_Arrays();
  EXPECT_EQ(ImageCapacity, 20);
  EXPECT_EQ(ImagePicture.size(), 24u);
  EXPECT_EQ(ImageFileName.size(), 24u);

  EXPECT_EQ(CatalogFilePath.size(), 31u);
  CatalogCount = 26;
  Grow_Catalog_Arrays();
  EXPECT_EQ(CatalogCapacity, 50);
  EXPECT_EQ(CatalogHeight.size(), 56u);
}

TEST_F(DataStore, TrackHeadersAddInsertDelete) {
  for (int i = 0; i < 3; ++i) {
    std::int32_t p = 0;
    Add_Track_Header(p);
  }
  EXPECT_EQ(TrackName[3], "Track 0003");
  EXPECT_EQ(TrackColour[3], Palette_Colour(TrackColourTable[3]));
  EXPECT_EQ(TrackStyle[3], 1);
  std::int32_t far = 99;
  Add_Track_Header(far);
  EXPECT_EQ(far, 3);
  EXPECT_EQ(TrackCount, 4);
  EXPECT_EQ(TrackName[4], "Track 0004");
  std::int32_t p = 0;
  Add_Track_Header(p);  // five tracks
  DefaultTrackStyle = 7;
  DefaultTrackColor = Rgb(1, 2, 3);
  std::int32_t two = 2;
  Add_Track_Header(two);
  EXPECT_EQ(TrackCount, 6);
  EXPECT_EQ(TrackName[2], "Track 0006");  // numbered by the new count
  EXPECT_EQ(TrackStyle[2], 7);
  EXPECT_EQ(TrackColour[2], Rgb(1, 2, 3));
  EXPECT_EQ(TrackName[3], "Track 0002");
  EXPECT_EQ(TrackName[6], "Track 0005");

  for (int t = 1; t <= 6; ++t) TrackName[size_t(t)] = QString("T%1").arg(t);
  p = 0;
  Add_Track_Header(p);
  p = 0;
  Add_Track_Header(p);
  for (int t = 7; t <= 8; ++t) TrackName[size_t(t)] = QString("T%1").arg(t);
  Delete_Track_Header(4, 7);
  EXPECT_EQ(TrackCount, 7);
  EXPECT_EQ(TrackName[4], "T7");
  EXPECT_EQ(TrackName[7], "T8");
  EXPECT_EQ(TrackName[8], "");
  Delete_Track_Header(4, 0);
  EXPECT_EQ(TrackCount, 6);
  EXPECT_EQ(TrackName[4], "T5");
  Delete_Track_Header(40, 0);  // no such header: nothing happens
  EXPECT_EQ(TrackCount, 6);
  AlwaysNameTracks = 0;
  p = 0;
  Add_Track_Header(p);
  EXPECT_EQ(TrackName[7], "");
}

TEST_F(DataStore, BuildersKeepTheInvariants) {
  Add_Track(5, 10);
  EXPECT_STORE_OK();
  Add_Route(3, "R1");
  EXPECT_STORE_OK();
  Add_Track(4, 20);  // goes in front of the route
  EXPECT_STORE_OK();
  Add_Route(2, "R2");
  EXPECT_STORE_OK();
  EXPECT_EQ(Track_Point_Count(), 9);
  EXPECT_EQ(PointOwner[10], RouteOwnerBase + 1);
  EXPECT_EQ(PointOwner[14], RouteOwnerBase + 2);
  // The checker catches the faults it is there for.
  std::swap(PointOwner[9], PointOwner[10]);
  EXPECT_FALSE(Store_Invariants());
  std::swap(PointOwner[9], PointOwner[10]);
  PointOwner[15] = 7;
  EXPECT_FALSE(Store_Invariants());
  PointOwner[15] = 0;
  SelectedPointCount = 2;
  SelectedPoints[1] = 5;
  SelectedPoints[2] = 3;
  EXPECT_FALSE(Store_Invariants());
}

}  // namespace
