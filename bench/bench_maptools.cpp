// The element under the pointer over a million visible segments and a hundred thousand
// waypoints with nothing hit, the hover tip of a point of a million-point track, and the
// delete of a hundred thousand scattered segments of five million points.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <random>

#include "core/data.h"
#include "core/map_tools_state.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "editing/delete.h"
#include "editing/speeds_report.h"
#include "lang/texts.h"
#include "maptools/finder.h"
#include "maptools/tip.h"

#include "bench/run.h"

namespace {

// The second sizes must keep the arithmetic below valid too: kTipTrack stays above 1000 for the
// modulo in the tip row, kBig is at least the 1000 tracks it is split into, and 49 * kScattered
// stays under kBig - 2 so that no segment is picked twice.
const std::int32_t kVisible = Sized(1000000, 20000), kWaypoints = Sized(100000, 2000), kTipTrack = Sized(1000000, 20000),
                   kBig = Sized(5000000, 50000), kScattered = Sized(100000, 1000);

// Replaces the store with n random points in a one-degree square, split into equal runs per track.
// The fixed seed gives the same points on every call. Needs n >= tracks, or per is 0 and the
// division fails.
void Points(std::int32_t n, std::int32_t tracks) {
  Reset_Data_Arrays();
  PointCount = n;
  PointGrowBound = n - 1;
  Grow_Data_Arrays();
  std::mt19937 r(3);
  std::uniform_real_distribution<double> u(0, 1);
  const std::int32_t per = n / tracks;
  for (std::int32_t t = 1; t <= tracks; ++t) {
    std::int32_t at = 0;
    Add_Track_Header(at);
  }
  for (std::int32_t i = 1; i <= n; ++i) {
    PointLat[size_t(i)] = -24 + u(r);
    PointLon[size_t(i)] = -47 + u(r);
    PointTime[size_t(i)] = 1000 + i;
    PointAltitude[size_t(i)] = float(u(r) * 100);
    // With 5,000,000 points in 1000 tracks per is 5000: point 5000 goes to track 1 and point 5001
    // to track 2. The min gives the remainder of an uneven split to the last track.
    PointOwner[size_t(i)] = std::min(tracks, (i - 1) / per + 1);
  }
  PointOwner[size_t(n) + 1] = 0;
}

// The view is the same square that Points fills, so all its points lie inside.
void Setup_View() {
  Load_English_Texts();
  ViewLonMin = -47;
  ViewLonMax = -46;
  ViewLatMin = -24;
  ViewLatMax = -23;
  ShowRoutes = ShowTracks = -1;
  HoverTipFlags = 0;
  MapSnap = 0;
  Reset_Map_Tools_State();
  SnapMode = -1;
}

void BM_FindElementNoHit(benchmark::State& state) {
  Setup_View();
  Create_Default_Styles();
  // Short east-west segments on a grid of rows, none near the pointer.
  const std::int32_t n = kVisible;
  Reset_Data_Arrays();
  PointCount = n;
  PointGrowBound = n - 1;
  Grow_Data_Arrays();
  std::int32_t at = 0;
  Add_Track_Header(at);
  for (std::int32_t i = 1; i <= n; ++i) {
    PointLat[size_t(i)] = -23.9 + 0.1 * ((i / 1000) % 5);
    PointLon[size_t(i)] = -47 + 0.001 * (i % 1000);
    PointOwner[size_t(i)] = 1;
  }
  VisiblePoints.resize(size_t(n) + 2);
  // A segment goes by the number of its end point, so the list starts at point 2 and holds n - 1
  // entries.
  for (std::int32_t i = 2; i <= n; ++i) VisiblePoints[size_t(i - 1)] = i;
  VisiblePointCount = n - 1;
  WaypointCount = kWaypoints;
  WaypointGrowBound = WaypointCount - 1;
  Grow_Data_Arrays();
  VisibleWaypoints.resize(size_t(WaypointCount) + 2);
  for (std::int32_t w = 1; w <= WaypointCount; ++w) {
    WaypointLat[size_t(w)] = -23.85;
    WaypointLon[size_t(w)] = -47 + 0.00001 * w;
    WaypointStyleIndex[size_t(w)] = 1;
    VisibleWaypoints[size_t(w)] = w;
  }
  VisibleWaypointCount = WaypointCount;
  for (auto _ : state) {
    // The pointer's latitude is 0.45 degrees above the highest row, -23.5, so every pass is a full
    // miss.
    Find_Element(0, -46.5f, -23.05f, -46.5, -23.05);
    benchmark::DoNotOptimize(SegmentUnder);
  }
}
BENCHMARK(BM_FindElementNoHit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TipOfAMillionPointTrack(benchmark::State& state) {
  Setup_View();
  Points(kTipTrack, 1);
  // Must follow Setup_View, which clears the flags.
  HoverTipFlags = -1;
  Forget_Track_Measures();
  double angle = 0;
  benchmark::DoNotOptimize(Element_Info(kTipTrack / 2, 1, angle));  // the first tip measures the track
  std::int32_t p = 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Element_Info(p, 1, angle));
    // Steps 2, 1002, 2002 up to 999002, then back to 1002, never past the track's last point.
    p = p % (kTipTrack - 1000) + 1000;
  }
}
BENCHMARK(BM_TipOfAMillionPointTrack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeleteScatteredSegments(benchmark::State& state) {
  Setup_View();
  for (auto _ : state) {
    // The delete consumes the points, so each pass rebuilds them off the clock.
    state.PauseTiming();
    Points(kBig, 1000);
    SelectedPointCount = 0;
    for (std::int32_t k = 1; k <= kScattered; ++k) {
      const std::int32_t p = 2 + (k * 49) % (kBig - 2);
      // The first point of a track ends no segment: k = 2551 gives p = 125001, which opens track
      // 26, and is skipped.
      if (PointOwner[size_t(p) - 1] != PointOwner[size_t(p)]) continue;
      SelectedPoints[size_t(++SelectedPointCount)] = p;
    }
    state.ResumeTiming();
    Delete_Selected(true, false);
    benchmark::DoNotOptimize(PointCount);
  }
}
BENCHMARK(BM_DeleteScatteredSegments)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Qt reads the platform when the application object is constructed, so this has to come first;
  // no display is needed then.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return Run_Benchmarks(argc, argv);
}
