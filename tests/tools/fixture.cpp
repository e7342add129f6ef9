/*
 * Builds the common ground for the tool tests: one QApplication per process, globals set to known
 * values, and helpers that append tracklogs, routes and waypoints to the 1-based data arrays.
 * Tracklog points and route points share the point arrays, with the route points last, and
 * RouteStops is indexed from the first route point. The helpers keep that order whichever way they
 * are called. SetUp must run before them, and tests also call it again to start a new case.
 */
#include "fixture.h"

#include <QApplication>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "lang/texts.h"

namespace {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps references to argc and argv for its whole life, so both must outlive this
    // call.
    static int argc = 1;
    static char name[] = "test_tools";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
};

// The initialiser registers the environment before main runs, and googletest takes ownership of
// it. The pointer itself has no further use.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

void ToolsTest::SetUp() {
  Load_English_Texts();
  WaypointCount = PointCount = TrackCount = 0;
  SelectedWaypointCount = SelectedPointCount = 0;
  Reset_Data_Arrays();
  Clear_Undo();
  // The WGS84 ellipsoid, which the expected distances rely on.
  SemiMajorAxis = 6378137;
  InverseFlattening = 298.257223563;
  CurrentGrid = 0;
  LengthUnitName = QStringLiteral("km");
  LengthUnitFactor = 1000;
  ImperialUnits = 0;
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  DataModified = 0;
  TrackListChanged = 0;
  DialogText.clear();
  DialogValue = DialogValue2 = 0;
}

void ToolsTest::Add_Track(const std::vector<std::pair<double, double>>& positions) {
  // Track points go in front of any route points.
  const std::int32_t routes = PointCount - Track_Point_Count();
  std::vector<std::int32_t> owner(static_cast<size_t>(routes));
  std::vector<double> lat(static_cast<size_t>(routes)), lon(static_cast<size_t>(routes));
  std::vector<RouteStopInfo> stops(static_cast<size_t>(routes));
  for (std::int32_t r = 0; r < routes; ++r) {
    // The route points are saved while they still sit behind the old tracklog points. With 5
    // tracklog points and 2 route points, r = 0 and 1 read points 6 and 7 and stops 1 and 2.
    const size_t i = size_t(Track_Point_Count() + 1 + r);
    owner[size_t(r)] = PointOwner[i];
    lat[size_t(r)] = PointLat[i];
    lon[size_t(r)] = PointLon[i];
    stops[size_t(r)] = RouteStops[size_t(r + 1)];
  }
  PointCount -= routes;
  ++TrackCount;
  Grow_Track_Arrays();
  TrackName[size_t(TrackCount)] = QStringLiteral("T%1").arg(TrackCount);
  TrackColour[size_t(TrackCount)] = 255 + TrackCount;
  TrackStyle[size_t(TrackCount)] = 1;
  TrackDisplayLimit[size_t(TrackCount)] = 0;
  for (const auto& [la, lo] : positions) {
    ++PointCount;
    Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = la;
    PointLon[size_t(PointCount)] = lo;
    PointOwner[size_t(PointCount)] = TrackCount;
    // Time and altitude follow from the point's index, so every point differs.
    PointTime[size_t(PointCount)] = 1000 + PointCount;
    PointAltitude[size_t(PointCount)] = float(PointCount);
  }
  const std::int32_t tracks = PointCount;
  for (std::int32_t r = 0; r < routes; ++r) {
    ++PointCount;
    Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = lat[size_t(r)];
    PointLon[size_t(PointCount)] = lon[size_t(r)];
    PointOwner[size_t(PointCount)] = owner[size_t(r)];
    // Subtracting the new number of tracklog points gives each stop its old index again, however
    // far the points moved.
    RouteStops[size_t(PointCount - tracks)] = stops[size_t(r)];
  }
  // The element behind the last point carries no owner, which ends the last item.
  PointOwner[size_t(PointCount) + 1] = 0;
}

void ToolsTest::Add_Route(const std::vector<std::pair<double, double>>& positions) {
  const std::int32_t tracks = Track_Point_Count();
  // Route points come last, so the last point's owner gives the newest route number:
  // RouteOwnerBase + 2 makes the next one 3.
  const std::int32_t route = PointCount > tracks ? PointOwner[size_t(PointCount)] - RouteOwnerBase + 1 : 1;
  for (const auto& [la, lo] : positions) {
    ++PointCount;
    Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = la;
    PointLon[size_t(PointCount)] = lo;
    PointOwner[size_t(PointCount)] = RouteOwnerBase + route;
    RouteStopInfo info;
    info.RouteName = QStringLiteral("R%1").arg(route);
    // Stop names count on over all routes: after a route of three points the next one starts at
    // P4.
    info.Name = QStringLiteral("P%1").arg(PointCount - tracks);
    RouteStops[size_t(PointCount - tracks)] = info;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
}

void ToolsTest::Add_Waypoint(double lat, double lon, const QString& name) {
  ++WaypointCount;
  Grow_Data_Arrays();
  const size_t i = size_t(WaypointCount);
  WaypointLat[i] = lat;
  WaypointLon[i] = lon;
  WaypointName[i] = name.isEmpty() ? QStringLiteral("W%1").arg(WaypointCount) : name;
  WaypointComment[i] = QString();
  WaypointIcon[i] = 48;
  WaypointAltitude[i] = 0;
  WaypointTime[i] = 0;
}

void ToolsTest::Select_Points(const std::vector<int>& points) {
  SelectedPointCount = 0;
  // Stores just the indices given, in that order and unchecked.
  for (int p : points) SelectedPoints[size_t(++SelectedPointCount)] = p;
}
