// The altitude profile: the redraw of a 1,000,000-point series during a drag (the screen's
// fast curve against one polygon and one outline a chunk, the same pixels), and the
// waypoint marks of 1,000,000 points and 10,000 waypoints with the runs' boxes against the
// plain loop over every segment (the same marks). Run by hand.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>

#include "core/data.h"
#include "core/styles.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "profile/profile_data.h"
#include "profile/profile_window.h"

#include "bench/run.h"

namespace {

const std::int32_t kPoints = Sized(1000000, 20000), kWaypoints = Sized(10000, 200), kFewWaypoints = Sized(200, 20);
ProfileWindow* g_window = nullptr;

void Prepare() {
  static bool done = false;
  if (done) return;
  done = true;
  static int argc = 1;
  static char name[] = "bench_profile";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  Load_English_Texts();
  WaypointCount = PointCount = TrackCount = 0;
  Reset_Data_Arrays();
  Create_Default_Styles();
  DefaultFontName = QStringLiteral("DejaVu Sans");
  SemiMajorAxis = 6378137;
  ProfileWaypointDistance = 3000;
  ProfileWidth = 900 * 15, ProfileHeight = 600 * 15;
  g_window = new ProfileWindow(nullptr);  // empty: the series is put in below
  // A winding track of about 1,100 km, a point every 1.1 m, climbing and falling.
  std::int32_t t = 0;
  Add_Track_Header(t);
  Grow_Data_Arrays_To(kWaypoints, kPoints);
  PointCount = kPoints;
  ProfileDistance.assign(size_t(kPoints) + 6, 0);
  ProfileAltitude.assign(size_t(kPoints) + 6, 0);
  for (std::int32_t i = 1; i <= kPoints; ++i) {
    PointLon[size_t(i)] = i * 1e-5;
    PointLat[size_t(i)] = 0.05 * std::sin(i * 1e-4);
    PointOwner[size_t(i)] = t;
    ProfileDistance[size_t(i)] = float((i - 1) * 1.1);
    ProfileAltitude[size_t(i)] = float(500 + 300 * std::sin(i * 3e-5) + 20 * std::sin(i * 1e-2));
  }
  PointOwner[size_t(kPoints) + 1] = 0;
  ProfilePointCount = kPoints;
  ProfileFirstPoint = 1;
  ProfileFromPoints = true;
  ProfileCurveColour = 0xFF0000;
  WaypointCount = kWaypoints;
  for (std::int32_t w = 1; w <= kWaypoints; ++w) {
    const std::int32_t near = (w * 97) % kPoints + 1;
    WaypointLat[size_t(w)] = PointLat[size_t(near)] + ((w % 3) - 1) * 0.005;
    WaypointLon[size_t(w)] = PointLon[size_t(near)];
    WaypointName[size_t(w)] = QStringLiteral("W%1").arg(w);
    WaypointStyleIndex[size_t(w)] = 1;
  }
  Fit_Profile_View();
}

// Arguments: the view's width in metres, 0 for the general view (the whole series); the fast
// curve (1) or the plain one (0).
void BM_DragFrame(benchmark::State& state) {
  Prepare();
  ProfileFastCurve = state.range(1) != 0;
  ProfileMarkCount = 0;
  Fit_Profile_View();
  const double middle = (kPoints - 1) * 1.1 / 2;
  if (state.range(0) > 0) ProfileViewLeft = middle, ProfileViewRight = middle + double(state.range(0));
  double shift = 0;
  for (auto _ : state) {
    shift = shift > 1000 ? 0 : shift + 37;
    ProfileViewLeft += shift, ProfileViewRight += shift;
    g_window->Redraw_Profile(false);
    ProfileViewLeft -= shift, ProfileViewRight -= shift;
  }
  ProfileFastCurve = true;
}
BENCHMARK(BM_DragFrame)->Args({10000, 1})->Args({0, 1})->Args({10000, 0})->Args({0, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// Arguments: runs' boxes (1) or the plain loop (0); the number of waypoints looked at. The
// plain loop over all 10,000 waypoints takes minutes: its per-waypoint cost comes from fewer.
void BM_WaypointMarks(benchmark::State& state) {
  Prepare();
  const bool runs = state.range(0) != 0;
  WaypointCount = std::int32_t(state.range(1));
  for (auto _ : state) {
    Find_Profile_Waypoints(1, kPoints, runs);
    benchmark::DoNotOptimize(ProfileMarkCount);
  }
  state.counters["marks"] = ProfileMarkCount;
  state.counters["ms_per_waypoint"] = benchmark::Counter(double(state.range(1)), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert) ;
  WaypointCount = kWaypoints;
}
BENCHMARK(BM_WaypointMarks)
    ->Args({1, kWaypoints})
    ->Args({1, kFewWaypoints})
    ->Args({0, kFewWaypoints})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
