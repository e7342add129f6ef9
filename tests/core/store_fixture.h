/*
 * Fills the global arrays that hold waypoints, tracks and routes, counted from index 1.
 * Reset_Store comes first; the builders then raise a count, make room and write the new entries.
 * Track points and route points share one set of arrays, with the tracks in front, and are told
 * apart by their owner number. After adding points, a builder sets the owner behind the last point
 * to 0 as an end mark.
 */
#pragma once
// A small synthetic data store for the data-core tests, and the invariant checker that
// every test runs after each change.

#include "core/data.h"
#include "core/program_state.h"
#include "core/store_check.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"

#include <gtest/gtest.h>

#include <QApplication>

inline void Ensure_App() {
  // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must be
  // static.
  static int argc = 1;
  static char name[] = "test_core";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

inline void Reset_Store() {
  Ensure_App();
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  AlwaysNameTracks = -1;
  DefaultTrackStyle = 1;
  DefaultTrackColor = 0;
  // Set ahead of Create_Default_Styles, which takes the face of the default styles from it.
  DefaultFontName = QStringLiteral("DejaVu Sans");
  WaypointCount = PointCount = TrackCount = 0;
  SelectedWaypointCount = SelectedPointCount = VisibleWaypointCount = VisiblePointCount = 0;
  ImageCount = CurrentImage = 0;
  ImageFileName.assign(11, QString());
  Reset_Image_Arrays(10);
  VisiblePoints.assign(1001, 0);
  Reset_Data_Arrays();
  CatalogCount = 0;
  Reset_Catalog_Arrays();
  Clear_Undo();
  Create_Default_Styles();
  for (size_t i = 0; i < TrackColourTable.size(); ++i) TrackColourTable[i] = std::uint8_t(i + 1);
}

// Store_Check returns an empty text for an intact store; otherwise its text becomes the failure
// message.
inline testing::AssertionResult Store_Invariants() {
  const QString broken = Store_Check();
  if (broken.isEmpty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << broken.toStdString();
}

// A macro, so that a failure is reported at the line of the test that used it.
#define EXPECT_STORE_OK() EXPECT_TRUE(Store_Invariants())

// Builders following the callers' protocol.
inline std::int32_t Add_Waypoint(const QString& name, double lat, double lon) {
  // The count rises before the arrays grow, so that they have room for the new index.
  WaypointCount += 1;
  Grow_Data_Arrays();
  const size_t i = size_t(WaypointCount);
  WaypointName[i] = name;
  WaypointComment[i] = name + " comment";
  WaypointLat[i] = lat;
  WaypointLon[i] = lon;
  // Values follow from the index, which makes a misplaced entry easy to spot: waypoint 3 gets time
  // 300, icon 3 and altitude 4.5.
  WaypointTime[i] = std::int32_t(i) * 100;
  WaypointIcon[i] = std::int16_t(i);
  WaypointAltitude[i] = float(i) * 1.5f;
  WaypointStyleIndex[i] = 1;
  return WaypointCount;
}

// Appends a track of n points; tracks go in front of any route points.
inline std::int32_t Add_Track(int n, double lat0) {
  std::int32_t pos = 0;
  Add_Track_Header(pos);
  const std::int32_t t = TrackCount;
  const std::int32_t trackPoints = Track_Point_Count();
  const std::int32_t routePoints = PointCount - trackPoints;
  const std::int32_t old = PointCount;
  Grow_Data_Arrays_To(WaypointCount, old + n);
  PointCount = old + n;
  // Runs from the top down so that no point is overwritten before it has moved. With 3 track
  // points, 5 route points and n = 2, point 8 goes to 10 first and point 4 to 6 last.
  for (std::int32_t i = old; i > trackPoints; --i) {  // move the route points up
    const size_t a = size_t(i + n), b = size_t(i);
    PointLat[a] = PointLat[b];
    PointLon[a] = PointLon[b];
    PointTime[a] = PointTime[b];
    PointAltitude[a] = PointAltitude[b];
    PointOwner[a] = PointOwner[b];
  }
  (void)routePoints;
  for (int k = 1; k <= n; ++k) {
    const size_t i = size_t(trackPoints + k);
    PointLat[i] = lat0 + k * 0.001;
    PointLon[i] = -45 + k * 0.001;
    PointTime[i] = 1000 * k;
    PointAltitude[i] = float(10 * k);
    PointOwner[i] = t;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
  return t;
}

// Appends a route of n points at the end.
inline std::int32_t Add_Route(int n, const QString& name) {
  std::int32_t routes = 0;
  // A route counts once, at the point where the owner changes. Two routes already present make the
  // new owner RouteOwnerBase + 3.
  for (std::int32_t i = 1; i <= PointCount; ++i)
    if (Is_Route_Owner(PointOwner[size_t(i)]) && PointOwner[size_t(i)] != PointOwner[size_t(i - 1)]) ++routes;
  const std::int32_t owner = RouteOwnerBase + routes + 1;
  const std::int32_t trackPoints = Track_Point_Count();
  for (int k = 1; k <= n; ++k) {
    PointCount += 1;
    Grow_Data_Arrays();
    const size_t i = size_t(PointCount);
    PointLat[i] = -10 - k * 0.01;
    PointLon[i] = -50 - routes;
    PointTime[i] = 500 * k;
    PointAltitude[i] = float(k);
    PointOwner[i] = owner;
    // Route stops are numbered from the first route point: after 1200 track points, point 1201 has
    // stop 1. The array grows with some entries to spare.
    const size_t r = size_t(PointCount - trackPoints);
    if (r >= RouteStops.size()) RouteStops.resize(r + 30);
    RouteStops[r] = RouteStopInfo{name, QString("%1-%2").arg(name).arg(k), QString(), std::int16_t(k), 0};
  }
  PointOwner[size_t(PointCount) + 1] = 0;
  return owner;
}
