/*
 * Builds the known starting state the table tests work from, with helpers that append data to it.
 * One application is created before the tests run; SetUp then puts the program's shared arrays,
 * counts and settings back to fixed values, since they are globals that outlive a single test. The
 * add helpers grow those arrays and write into them from index 1, and Row_Cells reads a filled
 * grid back as text.
 */
#include "fixture.h"

#include <QApplication>
#include <cstdlib>

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "lang/texts.h"

namespace {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps a reference to argc and uses argv for its whole life, so these outlive
    // SetUp.
    static int argc = 1;
    static char name[] = "test_table";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
};

// Registered during static initialisation, before the tests run; GoogleTest takes ownership of the
// object.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

void TableTest::SetUp() {
  // The grid conversions come from the program's library beside the tests.
  setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
  Load_English_Texts();
  WaypointCount = PointCount = TrackCount = 0;
  SelectedWaypointCount = SelectedPointCount = 0;
  Reset_Data_Arrays();
  Clear_Undo();
  Create_Default_Styles();
  SemiMajorAxis = 6378137;
  InverseFlattening = 298.257223563;
  CurrentGrid = 0;
  // WGS 84 and UTM in the library, as the settings give them at start.
  qlrlib::LoadSystemVars(0, 217);
  qlrlib::LoadSystemVars(10, 0);
  CoordinateFormat = QStringLiteral("dd.ddddd");
  AltitudeUnitName = QStringLiteral("m");
  LengthUnitName = QStringLiteral("km");
  LengthUnitFactor = 1000;
  ImperialUnits = 0;
  UtcOffsetMinutes = 0;
  BearingFormat = 0;
  TableAddressDistance = 100;
  for (std::int32_t& m : TableColumnMasks) m = 0xFFFF;
  TableWidth = 9400;
  TableHeight = 5100;
  TableMaximized = 0;
  WheelZoom = 0;
  DataModified = 0;
  Reset_Table_State();
}

void TableTest::Add_Points(std::int32_t owner, const std::vector<TestPoint>& points, const QString& name) {
  const std::int32_t tracks = Track_Point_Count();
  if (owner <= RouteOwnerBase) {
    // Headers are made up to the owner's number: owner 3 with no tracklogs yet gives T1, T2 and
    // T3, and then only the third takes the given name.
    while (TrackCount < owner) {
      ++TrackCount;
      Grow_Track_Arrays();
      TrackName[size_t(TrackCount)] = QStringLiteral("T%1").arg(TrackCount);
      TrackStyle[size_t(TrackCount)] = 1;
      TrackColour[size_t(TrackCount)] = 255;
      TrackDisplayLimit[size_t(TrackCount)] = 0;
    }
    TrackName[size_t(owner)] = name;
  }
  for (const TestPoint& p : points) {
    ++PointCount;
    Grow_Data_Arrays();
    const size_t i = size_t(PointCount);
    PointLat[i] = p.lat;
    PointLon[i] = p.lon;
    PointAltitude[i] = p.altitude;
    PointTime[i] = p.time;
    PointOwner[i] = owner;
    if (owner > RouteOwnerBase) {
      RouteStopInfo info;
      info.RouteName = name;
      info.Name = QStringLiteral("P%1").arg(PointCount);
      info.Symbol = 7;
      info.Display = 1;
      // Stops are numbered from the first route point: after 5 tracklog points, point 6 fills stop
      // 1.
      RouteStops[size_t(PointCount - tracks)] = info;
    }
  }
  // Owner 0 follows the last point, also when no points were passed.
  PointOwner[size_t(PointCount) + 1] = 0;
}

void TableTest::Add_Waypoint(double lat, double lon, const QString& name) {
  ++WaypointCount;
  Grow_Data_Arrays();
  const size_t i = size_t(WaypointCount);
  WaypointLat[i] = lat;
  WaypointLon[i] = lon;
  WaypointName[i] = name;
  WaypointComment[i] = QStringLiteral("c");
  WaypointIcon[i] = 48;
  WaypointAltitude[i] = 0;
  WaypointTime[i] = 0;
  WaypointStyleIndex[i] = 1;
  WaypointTextAngle[i] = 0;
}

QStringList TableTest::Row_Cells(const FlexGridModel& g, std::int32_t row) {
  QStringList cells;
  for (std::int32_t c = 0; c < g.Cols(); ++c) cells << g.TextMatrix(row, c);
  while (!cells.isEmpty() && cells.last().isEmpty()) cells.removeLast();
  return cells;
}
