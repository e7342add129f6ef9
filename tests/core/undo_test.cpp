/*
 * Checks that an undo restores waypoints, tracks, routes and images, and that the next undo brings
 * the edit back. A test first takes a snapshot with one of the Save calls, then changes the global
 * store directly, then undoes. The snapshot has to come first, because it copies what the edit
 * will overwrite. Undoing swaps saved and current data, so repeated undos alternate between two
 * states. The first argument of the Save calls selects the kind of edit, which decides what is
 * saved and how it is put back.
 */
#include "core/undo.h"
#include "store_fixture.h"
#include "support/absent_window.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Every undo is followed by the invariant check.
void undo() {
  Undo_Last_Edit();
  EXPECT_STORE_OK();
}

// The layout the tests count on: waypoints W1 to W6, track points 1-5 and 6-9, and route points
// 10-12 and 13-16. Route point 10 therefore belongs to stop record 1.
class Undo : public testing::Test {
 protected:
  void SetUp() override {
    Reset_Store();
    for (int i = 1; i <= 6; ++i) Add_Waypoint(QString("W%1").arg(i), i, -i);
    Add_Track(5, 10);
    Add_Track(4, 20);
    Add_Route(3, "R1");
    Add_Route(4, "R2");
    EXPECT_STORE_OK();
  }

  static QStringList waypointNames() {
    QStringList n;
    for (int i = 1; i <= WaypointCount; ++i) n << WaypointName[size_t(i)];
    return n;
  }

  // What a delete command does after its snapshot: removes the selected waypoints.
  static void deleteSelectedWaypoints() {
    // The last two arguments are positions in the selection, not waypoint numbers. This must run
    // before the loop below, which overwrites the selected records.
    Save_Waypoint_Undo(1, 1, SelectedWaypointCount);
    // One flag per waypoint, numbered from 1, so the selection may be in any order.
    std::vector<bool> gone(size_t(WaypointCount) + 1);
    for (int k = 1; k <= SelectedWaypointCount; ++k) gone[size_t(SelectedWaypoints[size_t(k)])] = true;
    int out = 0;
    for (int i = 1; i <= WaypointCount; ++i) {
      if (gone[size_t(i)]) continue;
      ++out;
      // out never exceeds i, so a record is read before its slot is reused. Only the name and
      // position move; the other fields stay in their old slots.
      WaypointName[size_t(out)] = WaypointName[size_t(i)];
      WaypointLat[size_t(out)] = WaypointLat[size_t(i)];
      WaypointLon[size_t(out)] = WaypointLon[size_t(i)];
    }
    WaypointCount = out;
    SelectedWaypointCount = 0;
  }
};

TEST_F(Undo, DeletedWaypointsComeBackAtTheEndAndGoAgain) {
  SelectedWaypointCount = 3;
  SelectedWaypoints[1] = 2;
  SelectedWaypoints[2] = 4;
  SelectedWaypoints[3] = 5;
  deleteSelectedWaypoints();
  EXPECT_EQ(waypointNames(), QStringList({"W1", "W3", "W6"}));
  undo();
  EXPECT_EQ(waypointNames(), QStringList({"W1", "W3", "W6", "W2", "W4", "W5"}));
  // The deletion never moved the times, so slot 4 would still show W4's own; 200 is W2's time and
  // comes from the snapshot.
  EXPECT_EQ(WaypointTime[4], 200);  // all fields back
  EXPECT_EQ(DataModified, -1);
  // The second undo takes the three appended records off the end again and keeps them for the
  // third.
  undo();
  EXPECT_EQ(waypointNames(), QStringList({"W1", "W3", "W6"}));
  undo();
  EXPECT_EQ(waypointNames(), QStringList({"W1", "W3", "W6", "W2", "W4", "W5"}));
  EXPECT_STORE_OK();
}

TEST_F(Undo, RestoringRemovedWaypointsGrowsTheArraysWhenNeeded) {
  SelectedWaypointCount = 2;
  SelectedWaypoints[1] = 1;
  SelectedWaypoints[2] = 2;
  deleteSelectedWaypoints();
  // Something appends up to the bound without a snapshot of its own.
  WaypointCount = WaypointGrowBound + 30;  // up to the last slot, past the bound
  undo();
  // W1 and W2 are appended behind a list that already fills its arrays, so the arrays must grow
  // before the records are written.
  EXPECT_EQ(WaypointName[size_t(WaypointCount)], "W2");
  EXPECT_STORE_OK();
}

TEST_F(Undo, ChangedWaypointsSwapBackAndForth) {
  SelectedWaypointCount = 2;
  SelectedWaypoints[1] = 3;
  SelectedWaypoints[2] = 6;
  // Positions 1 to 2 of the selection, meaning waypoints 3 and 6. This kind swaps records in place
  // and leaves the count alone.
  Save_Waypoint_Undo(2, 1, 2);
  WaypointName[3] = "changed3";
  WaypointLat[6] = 66;
  undo();
  EXPECT_EQ(WaypointName[3], "W3");
  EXPECT_EQ(WaypointLat[6], 6);
  undo();
  EXPECT_EQ(WaypointName[3], "changed3");
  EXPECT_EQ(WaypointLat[6], 66);
  EXPECT_EQ(WaypointComment[3], "W3 comment");
}

TEST_F(Undo, HiddenWaypointsWaitForTheView) {
  SelectedWaypointCount = 1;
  SelectedWaypoints[1] = 1;
  Save_Waypoint_Undo(2, 1, 1);
  WaypointName[1] = "x";
  ShowWaypoints = 0;
  // While waypoints are hidden the undo must change nothing and keep its snapshot, so that it
  // still works once they are shown.
  undo();
  EXPECT_EQ(WaypointName[1], "x");
  EXPECT_EQ(UndoState, 1);
  ShowWaypoints = -1;
  undo();
  EXPECT_EQ(WaypointName[1], "W1");
}

TEST_F(Undo, RangeAndAppendedWaypoints) {
  // Here 2 and 4 are waypoint numbers, not positions in the selection.
  Save_Waypoint_Undo(3, 2, 4);
  for (int i = 2; i <= 4; ++i) WaypointName[size_t(i)] = "r";
  WaypointCount = 4;
  undo();
  // W5 and W6 lie outside the saved range. They return because lowering the count never touched
  // their slots, and the snapshot restores the count.
  EXPECT_EQ(WaypointCount, 6);
  EXPECT_EQ(waypointNames(), QStringList({"W1", "W2", "W3", "W4", "W5", "W6"}));
  undo();
  EXPECT_EQ(WaypointCount, 4);
  EXPECT_EQ(WaypointName[2], "r");

  Reset_Store();
  Add_Waypoint("A", 1, 1);
  // Taken before an append: undoing cuts the list back to one waypoint, and the next undo brings B
  // and C back.
  Save_Waypoint_Undo(4, 0, 0);
  Add_Waypoint("B", 2, 2);
  Add_Waypoint("C", 3, 3);
  undo();
  EXPECT_EQ(WaypointCount, 1);
  undo();
  EXPECT_EQ(waypointNames(), QStringList({"A", "B", "C"}));
}

TEST_F(Undo, MovedRoutePointRestoresItsRecordAndTheRouteName) {
  const int p = 11;  // second point of R1 (9 track points)
  ASSERT_EQ(PointOwner[size_t(p)], RouteOwnerBase + 1);
  const double lat = PointLat[size_t(p)];
  const auto time = PointTime[size_t(p)];
  Save_Track_Undo(3, p, 0);
  PointLat[size_t(p)] = 1;
  PointAltitude[size_t(p)] = 999;
  PointTime[size_t(p)] = 7;
  RouteStops[2].Name = "moved";
  // The route name is repeated in every stop of the route. Only point 11 was saved, yet the undo
  // must give all three stops their old name and leave the stops of R2 alone.
  for (int r = 1; r <= 3; ++r) RouteStops[size_t(r)].RouteName = "renamed";
  undo();
  EXPECT_EQ(PointLat[size_t(p)], lat);
  EXPECT_EQ(PointTime[size_t(p)], time);
  EXPECT_EQ(PointAltitude[size_t(p)], 2.0f);
  EXPECT_EQ(RouteStops[2].Name, "R1-2");
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(RouteStops[size_t(r)].RouteName, "R1") << r;
  EXPECT_EQ(RouteStops[4].RouteName, "R2");
  EXPECT_STORE_OK();
  undo();
  EXPECT_EQ(PointLat[size_t(p)], 1);
  EXPECT_EQ(RouteStops[2].Name, "moved");
}

TEST_F(Undo, TrackPointAndHeaderKinds) {
  // Kind 3 on a track point: the point pair and the track header.
  Save_Track_Undo(3, 7, 0);
  PointLat[7] = 0;
  PointLat[6] = 0;
  TrackName[2] = "new name";
  undo();
  EXPECT_NE(PointLat[7], 0);
  EXPECT_NE(PointLat[6], 0);
  EXPECT_EQ(TrackName[2], "Track 0002");
  // Kind 1: selected points and the points before them.
  SelectedPointCount = 2;
  SelectedPoints[1] = 2;
  SelectedPoints[2] = 3;
  Save_Track_Undo(1, 0, 0);
  // Point 2 is both selected and the predecessor of point 3, so four candidates give three
  // records.
  EXPECT_EQ(UndoPointFirst, 3);  // points 1, 2, 3 once each
  EXPECT_STORE_OK();             // the marks are gone
  PointLat[1] = PointLat[2] = PointLat[3] = 0;
  undo();
  EXPECT_DOUBLE_EQ(PointLat[1], 10.001);
  EXPECT_DOUBLE_EQ(PointLat[3], 10.003);
  // Kind 6: a run of headers; kind 2: headers of selected tracks.
  Save_Track_Undo(6, 1, 2);
  TrackName[1] = TrackName[2] = "x";
  undo();
  EXPECT_EQ(TrackName[1], "Track 0001");
  EXPECT_EQ(TrackName[2], "Track 0002");
  SelectedPointCount = 1;
  SelectedPoints[1] = 8;
  // Point 8 lies in track 2, so that track's header is the one saved.
  Save_Track_Undo(2, 1, 0);
  TrackColour[2] = 12345;
  undo();
  EXPECT_NE(TrackColour[2], 12345);
  undo();
  EXPECT_EQ(TrackColour[2], 12345);
  EXPECT_STORE_OK();
}

TEST_F(Undo, OwnersAndNamesKind) {
  // Saves owners and headers for the range. The join below alters nothing else, so no coordinates
  // need to come back.
  Save_Track_Undo(5, 1, PointCount);
  // Join the two tracks into one.
  for (int i = 6; i <= 9; ++i) PointOwner[size_t(i)] = 1;
  TrackName[1] = "joined";
  TrackCount = 1;
  EXPECT_STORE_OK();
  undo();
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(PointOwner[6], 2);
  EXPECT_EQ(TrackName[1], "Track 0001");
  EXPECT_STORE_OK();
  undo();
  EXPECT_EQ(TrackCount, 1);
  EXPECT_EQ(TrackName[1], "joined");
  EXPECT_STORE_OK();
}

TEST_F(Undo, AllPointsSnapshotThenAppendedPoints) {
  const std::int32_t before = PointCount;  // 16
  Save_Track_Undo(4, 1, PointCount);
  // A reader appends a track (in front of the routes) and a route.
  Add_Track(6, 30);
  Add_Route(2, "R3");
  const std::int32_t after = PointCount;
  EXPECT_STORE_OK();
  undo();
  EXPECT_EQ(PointCount, before);
  EXPECT_EQ(TrackCount, 2);
  // The slot after the last point must read 0, or a scan over owners would run on into the removed
  // points.
  EXPECT_EQ(PointOwner[size_t(before) + 1], 0);
  EXPECT_EQ(RouteStops[1].RouteName, "R1");
  EXPECT_EQ(RouteStops[4].RouteName, "R2");
  EXPECT_EQ(RouteStops[7].RouteName, "R2");
  EXPECT_STORE_OK();
  undo();  // redo brings them back with their headers
  EXPECT_EQ(PointCount, after);
  EXPECT_EQ(TrackCount, 3);
  EXPECT_EQ(TrackName[3], "Track 0003");
  EXPECT_EQ(PointOwner[10], 3);
  // The old routes have 3 + 4 = 7 stops, so the first stop of R3 is record 8.
  EXPECT_EQ(RouteStops[8].RouteName, "R3");
  EXPECT_STORE_OK();
  undo();
  EXPECT_EQ(PointCount, before);
  EXPECT_STORE_OK();
}

TEST_F(Undo, AppendedRouteAfterRoutesKeepsTheEarlierRecords) {
  // Points appended after a last point that is a route point: the snapshot starts inside the routes.
  Save_Track_Undo(4, PointCount + 1, PointCount);
  Add_Route(3, "R3");
  undo();
  EXPECT_EQ(PointCount, 16);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(RouteStops[size_t(r)].RouteName, "R1") << r;
  for (int r = 4; r <= 7; ++r) EXPECT_EQ(RouteStops[size_t(r)].RouteName, "R2") << r;
  EXPECT_STORE_OK();
  undo();
  EXPECT_EQ(PointCount, 19);
  EXPECT_EQ(RouteStops[7].RouteName, "R2");
  EXPECT_EQ(RouteStops[8].RouteName, "R3");
  EXPECT_EQ(RouteStops[10].Name, "R3-3");
  EXPECT_STORE_OK();
}

TEST_F(Undo, SaveAllUndoesEverything) {
  Save_All_Undo();
  // A waypoint snapshot alone gives state 1. State 3 covers waypoints and points together, and it
  // must survive the undo so that the next one swaps both again.
  EXPECT_EQ(UndoState, 3);
  WaypointCount = 0;
  PointCount = 0;
  TrackCount = 0;
  // In an empty store slot 1 is the one after the last point, which has to hold 0.
  PointOwner[1] = 0;
  undo();
  EXPECT_EQ(WaypointCount, 6);
  EXPECT_EQ(PointCount, 16);
  EXPECT_EQ(TrackCount, 2);
  EXPECT_EQ(UndoState, 3);
  EXPECT_STORE_OK();
  undo();
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_STORE_OK();
}

TEST_F(Undo, ClearUndoLeavesNothingToUndo) {
  Save_Track_Undo(6, 1, 2);
  Clear_Undo();
  DataModified = 0;
  TrackName[1] = "kept";
  undo();
  EXPECT_EQ(TrackName[1], "kept");
  // Even with nothing to restore, the call marks the data as modified.
  EXPECT_EQ(DataModified, -1);
  EXPECT_EQ(UndoState, 0);
  // With no data at all, a whole-data snapshot leaves nothing older behind either.
  Save_Track_Undo(6, 1, 2);
  WaypointCount = PointCount = 0;
  Save_All_Undo();
  EXPECT_EQ(UndoState, 0);
}

// Each image lives twice, as a picture in memory and as a working copy on disk, and an undo has to
// keep the two in step. The images are filled with red 50, 100 and 150, so one pixel tells which
// image a slot holds.
class ImageUndo : public testing::Test {
 protected:
  AbsentWindow absentWindow_;  // undoing an image switches the window's image button
  QTemporaryDir dir;
  void SetUp() override {
    Reset_Store();
    TempFolder = dir.path() + "/";
    TempMapPath = dir.path() + "/tmp_map";
    for (int i = 1; i <= 3; ++i) {
      // The count is raised before the grow call, which takes no argument that could tell it the
      // size.
      ImageCount = std::int16_t(i);
      Grow_Image_Arrays();
      QImage img(4, 4, QImage::Format_RGB32);
      img.fill(QColor(i * 50, 0, 0));
      ASSERT_TRUE(img.save(Image_Working_Copy(i), "PNG"));
      ImagePicture[size_t(i)] = img;
      ImageFileName[size_t(i)] = QString("image%1.png").arg(i);
      ImageWest[size_t(i)] = float(i);
    }
  }
  // The directory is deleted with the fixture, after this runs, so the global paths must not go on
  // pointing into it.
  void TearDown() override { TempFolder.clear(), TempMapPath.clear(); }
  // Reads the file on disk, not ImagePicture; tests that care about the memory copy check it
  // separately.
  static int redOf(int i) { return QImage(Image_Working_Copy(i)).pixelColor(0, 0).red(); }

  // What the image command does after its snapshot: removes image 2.
  static void removeImage(int idx) {
    // The snapshot must also move the working copy out of the way: QFile::rename does not
    // overwrite an existing file, so the first rename below would fail otherwise.
    Save_Image_Undo(2, std::int16_t(idx));
    for (int n = idx; n < ImageCount; ++n) {
      ImageFileName[size_t(n)] = ImageFileName[size_t(n + 1)];
      ImageWest[size_t(n)] = ImageWest[size_t(n + 1)];
      ImagePicture[size_t(n)] = ImagePicture[size_t(n + 1)];
      QFile::rename(Image_Working_Copy(n + 1), Image_Working_Copy(n));
    }
    ImageCount = std::int16_t(ImageCount - 1);
  }
};

TEST_F(ImageUndo, RemovedImageComesBackInItsPlace) {
  removeImage(2);
  EXPECT_EQ(ImageCount, 2);
  // Image 3, with red 150, has moved down into slot 2.
  EXPECT_EQ(redOf(2), 150);
  EXPECT_TRUE(QFile::exists(Image_Backup_Name()));
  undo();
  EXPECT_EQ(ImageCount, 3);
  EXPECT_EQ(ImageFileName[2], "image2.png");
  EXPECT_EQ(ImageWest[2], 2.0f);
  EXPECT_EQ(ImageFileName[3], "image3.png");
  EXPECT_EQ(redOf(2), 100);
  EXPECT_EQ(redOf(3), 150);
  EXPECT_EQ(ImagePicture[2].pixelColor(0, 0).red(), 100);
  // The backup has gone back to being the working copy of image 2, after image 3 made room for it.
  EXPECT_FALSE(QFile::exists(Image_Backup_Name()));
  // This has to close the gap on disk as well, leaving no working copy 3 behind.
  undo();  // removed again
  EXPECT_EQ(ImageCount, 2);
  EXPECT_EQ(ImageFileName[2], "image3.png");
  EXPECT_EQ(redOf(2), 150);
  EXPECT_FALSE(QFile::exists(Image_Working_Copy(3)));
  undo();
  EXPECT_EQ(ImageCount, 3);
  EXPECT_EQ(redOf(2), 100);
}

TEST_F(ImageUndo, ChangedPictureAndMovedEdgesSwap) {
  Save_Image_Undo(3, 1);
  QImage other(4, 4, QImage::Format_RGB32);
  other.fill(QColor(7, 0, 0));
  // Only the file is replaced here, not the picture in memory; the undo must bring both to red 50.
  other.save(Image_Working_Copy(1), "PNG");
  ImageWest[1] = 99;
  undo();
  EXPECT_EQ(redOf(1), 50);
  EXPECT_EQ(ImagePicture[1].pixelColor(0, 0).red(), 50);
  EXPECT_EQ(ImageWest[1], 1.0f);
  undo();
  EXPECT_EQ(redOf(1), 7);
  EXPECT_EQ(ImageWest[1], 99.0f);

  // This kind is for moved edges, so no picture is involved.
  Save_Image_Undo(4, 3);
  ImageWest[3] = -5;
  undo();
  EXPECT_EQ(ImageWest[3], 3.0f);

  // Taken before an image is added: undoing lowers the count to 3 and the next undo raises it to 4
  // again.
  Save_Image_Undo(1, 0);
  ImageCount = 4;
  Grow_Image_Arrays();
  undo();
  EXPECT_EQ(ImageCount, 3);
  undo();
  EXPECT_EQ(ImageCount, 4);
}

}  // namespace

namespace {

TEST(UndoArrays, GrowForCallersThatFillThemDirectly) {
  Reset_Store();
  EXPECT_EQ(UndoPointLat.upper(), 0);
  // Callers set the number of points in use first and then grow; even a count of 1 allocates a
  // whole block of 1000.
  UndoPointFirst = 1;
  Grow_Undo_Arrays();
  EXPECT_EQ(UndoPointLat.upper(), 1000);
  EXPECT_EQ(UndoPointOwner.upper(), 1000);
  EXPECT_EQ(UndoRouteStops.upper(), 500);
  UndoPointLat[970] = 5;
  // Growth comes before the block is full: 971 of 1000 already adds another 1000, and values
  // stored earlier must survive it.
  UndoPointFirst = 971;
  Grow_Undo_Arrays();
  EXPECT_EQ(UndoPointLat.upper(), 2000);
  EXPECT_EQ(UndoPointLat[970], 5);
  UndoWaypointFirst = 1;
  Grow_Undo_Arrays();
  EXPECT_EQ(UndoWaypointName.upper(), 500);
  // Clearing also releases the arrays, so their upper bound returns to 0 instead of staying at
  // 2000.
  Clear_Undo();
  EXPECT_EQ(UndoPointLat.upper(), 0);
}

}  // namespace
