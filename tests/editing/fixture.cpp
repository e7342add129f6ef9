/*
 * Puts the global data arrays, settings and dialog slots at known values before each editing test,
 * and appends waypoints, tracks and routes to those arrays on request. Numbering starts at 1 and
 * the points of all tracks stand before those of the routes, so a test has to add its tracks
 * first. An adder raises the count, grows the arrays and then fills the new slot. The point adders
 * finish with a zero owner behind the last point.
 */
#include "fixture.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include "core/data.h"
#include "core/dialog_slots.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "lang/texts.h"

namespace {

class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps references to argc and argv for as long as it lives, so they are static
    // and not locals of this call.
    static int argc = 1;
    static char name[] = "test_editing";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QApplication(argc, argv);
  }
};

// The initialiser registers the environment before the tests run, and googletest takes ownership
// of the object.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

void EditingTest::SetUp() {
  Load_English_Texts();
  WaypointCount = PointCount = TrackCount = 0;
  SelectedWaypointCount = SelectedPointCount = 0;
  Reset_Data_Arrays();
  Clear_Undo();
  DefaultFontName = QStringLiteral("DejaVu Sans");
  Create_Default_Styles();
  CoordinateFormat = QStringLiteral("dd.ddddd");
  CurrentGrid = 0;
  AltitudeUnitName = QStringLiteral("m");
  LengthUnitName = QStringLiteral("km");
  LengthUnitFactor = 1000;
  ImperialUnits = 0;
  BearingFormat = 0;
  UtcOffsetMinutes = 0;
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  WaypointIconSet = 1;
  DefaultWaypointIcon = 48;
  DefaultWaypointRotation = 0;
  DefaultWaypointDisplay = 3;
  DefaultTrackStyle = 1;
  DefaultTrackColor = 255;
  DefaultTrackLock = 0;
  AlwaysNameTracks = 0;
  DataModified = 0;
  ViewLatMin = -1, ViewLatMax = 1, ViewLonMin = -1, ViewLonMax = 1;
  MapBackColor = 0xFFFFFF;
  for (int i = 1; i <= 12; ++i) TrackColourTable[size_t(i)] = std::uint8_t(i);
  DialogText.clear();
  DialogName.clear();
  DialogComment.clear();
  DialogValue = DialogValue2 = DialogIndex = 0;
  DialogStyle = 0;
  DialogAltitude = 0;
  DialogMode = 0;
  DialogReal = {0, 0};
  scoped = std::make_unique<ScopedDialogs>(dialogs);
}

void EditingTest::TearDown() {
  scoped.reset();
}

void EditingTest::Add_Waypoint(double lat, double lon, int symbol, int style, const QString& name) {
  WaypointCount += 1;
  Grow_Data_Arrays();
  const size_t i = size_t(WaypointCount);
  WaypointLat[i] = lat;
  WaypointLon[i] = lon;
  WaypointIcon[i] = std::int16_t(symbol);
  WaypointStyleIndex[i] = std::int16_t(style);
  WaypointName[i] = name.isEmpty() ? QStringLiteral("W%1").arg(i) : name;
}

void EditingTest::Add_Track(const std::vector<std::pair<double, double>>& positions, int style, int colour) {
  const std::int32_t tracks = Track_Point_Count();
  const std::int32_t routes = PointCount - tracks;
  // Track points appended behind route points would break the order of the point list. The
  // assertion leaves this helper before anything is written.
  ASSERT_EQ(routes, 0) << "tracks before routes";
  TrackCount += 1;
  Grow_Track_Arrays();
  TrackStyle[size_t(TrackCount)] = std::int16_t(style);
  TrackColour[size_t(TrackCount)] = colour;
  TrackName[size_t(TrackCount)] = QStringLiteral("T%1").arg(TrackCount);
  for (const auto& [lat, lon] : positions) {
    PointCount += 1;
    Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = lat;
    PointLon[size_t(PointCount)] = lon;
    PointOwner[size_t(PointCount)] = TrackCount;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
}

void EditingTest::Add_Route(const std::vector<std::pair<double, double>>& positions) {
  const std::int32_t last = PointCount > 0 ? PointOwner[size_t(PointCount)] : 0;
  // Owners above RouteOwnerBase mark routes. After a track, or in empty data, the first route gets
  // RouteOwnerBase + 1 and the one after it RouteOwnerBase + 2.
  const std::int32_t owner = last > RouteOwnerBase ? last + 1 : RouteOwnerBase + 1;
  for (const auto& [lat, lon] : positions) {
    PointCount += 1;
    Grow_Data_Arrays();
    PointLat[size_t(PointCount)] = lat;
    PointLon[size_t(PointCount)] = lon;
    PointOwner[size_t(PointCount)] = owner;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
}

QStringList EditingTest::Messages() {
  QStringList texts;
  // The position is kept between calls, so a second call returns just the newer messages. Other
  // kinds of dialog are stepped over but count as seen.
  for (; seen < dialogs.shown().size(); ++seen)
    if (dialogs.shown()[seen].kind == ScriptedDialogs::Shown::Kind::Message) texts << dialogs.shown()[seen].message.text;
  return texts;
}

void EditingTest::Shot(QWidget& window, const QString& name) {
  const QString folder = qEnvironmentVariable("QLR_SHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  window.show();
  // Lets the window lay itself out and paint before it is grabbed.
  QApplication::processEvents();
  const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
  window.grab().save(folder + u'/' + name + QStringLiteral("@") + scale + QStringLiteral(".png"));
}
