// The data table on large data: filling 30,000 waypoint rows and the 30,001 rows of one
// tracklog, and the undo snapshot the opening takes of 5,000,000 points, with the peak
// memory beside the size of the point data.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "core/data.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "lang/texts.h"
#include "core/variables.h"
#include "core/trackops.h"
#include "table/columns.h"
#include "table/table_rows.h"

#include "bench/run.h"

namespace {

// Latitude and longitude take 8 bytes each and three further values 4 each: 28 bytes a point, or
// 140 MB for 5,000,000 points.
constexpr double kBytesPerPoint = 8 + 8 + 4 + 4 + 4;
// Both pairs of kBigPoints and kBigTracks give 500 points a tracklog (5000000 / 10000 and 50000 /
// 100). The blank runs below count on that 500 when they compute their indices.
const std::int32_t kRows = Sized(30000, 500), kBigPoints = Sized(5000000, 50000), kBigTracks = Sized(10000, 100);

// Fixes the ellipsoid, the units and the coordinate format as well as emptying the data, so the
// text of the cells does not depend on which benchmark ran before.
void reset() {
  Load_English_Texts();
  SemiMajorAxis = 6378137;
  InverseFlattening = 298.257223563;
  CoordinateFormat = QStringLiteral("dd.ddddd");
  AltitudeUnitName = QStringLiteral("m");
  LengthUnitName = QStringLiteral("km");
  LengthUnitFactor = 1000;
  for (std::int32_t& m : TableColumnMasks) m = 0xFFFF;
  WaypointCount = PointCount = TrackCount = 0;
  Reset_Data_Arrays();
  Clear_Undo();
  Create_Default_Styles();
  Reset_Table_State();
}

// Kilobytes on Linux, divided down to megabytes. The figure is the highest of the whole process,
// so it includes what benchmarks run earlier have used.
double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void FillWaypointRows(benchmark::State& state) {
  reset();
  Grow_Data_Arrays_To(kRows, 0);
  for (std::int32_t i = 1; i <= kRows; ++i) {
    WaypointCount = i;
    const size_t k = size_t(i);
    WaypointLat[k] = -22.9 + i * 1e-5;
    WaypointLon[k] = -43.2 - i * 1e-5;
    WaypointName[k] = QStringLiteral("WPT%1").arg(i);
    WaypointComment[k] = QStringLiteral("comment %1").arg(i);
    WaypointAltitude[k] = float(i % 1000);
    WaypointTime[k] = 500000000 + i;
    WaypointIcon[k] = 18;
    WaypointStyleIndex[k] = 1;
  }
  // The sheet is made once outside the loop, so later iterations fill a sheet that already holds
  // rows.
  TableSheet sheet;
  TableView = 0;
  for (auto _ : state) {
    Fill_Waypoint_Rows(sheet);
    benchmark::DoNotOptimize(sheet.grid.Rows());
  }
  // One is taken off for the heading row.
  state.counters["rows"] = sheet.grid.Rows() - 1;
  state.counters["peak MB"] = peakMegabytes();
}

void FillTrackPointRows(benchmark::State& state) {
  reset();
  Grow_Data_Arrays_To(0, kRows + 1);
  TrackCount = 1;
  Grow_Track_Arrays();
  // One point more than kRows, so 30,001 points at full size, all owned by track 1.
  for (std::int32_t i = 1; i <= kRows + 1; ++i) {
    PointCount = i;
    const size_t k = size_t(i);
    PointLat[k] = -22.9 + i * 1e-5;
    PointLon[k] = -43.2 + (i % 7) * 1e-5;
    PointAltitude[k] = float(i % 300);
    PointTime[k] = 500000000 + 5 * i;
    PointOwner[k] = 1;
  }
  // The points end at kRows + 1, so this is the slot just after them; owner 0 belongs to no track
  // and closes the last one.
  PointOwner[size_t(kRows) + 2] = 0;
  TableSheet sheet;
  TableView = 1;
  for (auto _ : state) {
    Fill_Point_Rows(sheet, 1);
    benchmark::DoNotOptimize(sheet.grid.Rows());
  }
  state.counters["rows"] = sheet.grid.Rows() - 1;
  state.counters["peak MB"] = peakMegabytes();
}

void OpeningSnapshotOfFiveMillionPoints(benchmark::State& state) {
  reset();
  const std::int32_t n = kBigPoints;
  Grow_Data_Arrays_To(0, n);
  for (std::int32_t i = 1; i <= n; ++i) {
    const size_t k = size_t(i);
    PointLat[k] = -22.9 + i * 1e-7;
    PointLon[k] = -43.2;
    // Integer division makes the first track one point short: points 1 to 999 get owner 1, point
    // 1000 gets 2, and point 5000000 gets 5001. That is why TrackCount is n / 1000 + 1.
    PointOwner[k] = 1 + i / 1000;
  }
  PointCount = n;
  TrackCount = n / 1000 + 1;
  Grow_Track_Arrays();
  for (auto _ : state) {
    Save_Track_Undo(4, 1, PointCount);
    state.PauseTiming();
    // Dropped outside the timing, so that each iteration times the taking of one snapshot and not
    // the release of the one before.
    Clear_Undo();
    state.ResumeTiming();
  }
  state.counters["points"] = n;
  state.counters["peak MB"] = peakMegabytes();
  state.counters["data MB"] = n * kBytesPerPoint / 1e6;
}

// 5,000,000 points in 10,000 tracklogs of 500 points, then a route; every tracklog's row
// selected in the tracklog general view.
void fiveMillionInTenThousandTracklogs() {
  reset();
  const std::int32_t n = kBigPoints, tracks = kBigTracks;
  Grow_Data_Arrays_To(0, n + 2);
  TrackCount = tracks;
  Grow_Track_Arrays();
  for (std::int32_t i = 1; i <= n; ++i) {
    const size_t k = size_t(i);
    PointLat[k] = -22.9 + i * 1e-7;
    PointLon[k] = -43.2;
    // Points 1 to 500 get owner 1, point 501 gets 2 and point 5000000 gets 10000.
    PointOwner[k] = 1 + (i - 1) / (n / tracks);
  }
  PointCount = n + 2;
  // The route's two points follow the tracklogs in the same arrays. Their owner lies above
  // RouteOwnerBase, and TrackCount leaves them out.
  for (std::int32_t i = n + 1; i <= n + 2; ++i) {
    PointLat[size_t(i)] = PointLon[size_t(i)] = 1;
    PointOwner[size_t(i)] = RouteOwnerBase + 1;
  }
  PointOwner[size_t(n) + 3] = 0;
}

void DeleteRowsOfTenThousandTracklogs(benchmark::State& state) {
  std::vector<std::int32_t> rows;
  for (std::int32_t t = 1; t <= kBigTracks; ++t) rows.push_back(t);
  for (auto _ : state) {
    state.PauseTiming();
    // The deletion uses up the data, so it is built again for each iteration, untimed.
    fiveMillionInTenThousandTracklogs();
    state.ResumeTiming();
    Remove_Whole_Tracks(rows, false);
    benchmark::DoNotOptimize(PointCount);
  }
  state.counters["points left"] = PointCount;
  state.counters["tracklogs left"] = TrackCount;
}

// Closing the sheet: 10,000 runs of three points without a position among 5,000,000.
void ClosingWithTenThousandBlankRuns(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fiveMillionInTenThousandTracklogs();
    // Each run lies inside one tracklog: points 101 to 103 for t = 0, 601 to 603 for t = 1. So
    // every tracklog has positions on both sides of its gap, and -9999 in both coordinates marks a
    // point without one.
    for (std::int32_t t = 0; t < kBigTracks; ++t)
      for (std::int32_t k = 1; k <= 3; ++k) PointLat[size_t(t * 500 + 100 + k)] = PointLon[size_t(t * 500 + 100 + k)] = -9999;
    state.ResumeTiming();
    Remove_Invalid_Points();
    benchmark::DoNotOptimize(PointCount);
  }
  state.counters["points left"] = PointCount;
}

}  // namespace

BENCHMARK(DeleteRowsOfTenThousandTracklogs)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ClosingWithTenThousandBlankRuns)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(FillWaypointRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(FillTrackPointRows)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(OpeningSnapshotOfFiveMillionPoints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
