// Growth of the point arrays by single appends, and one whole-range undo snapshot and
// restore. Run by hand: build with -DQLR_BENCH=ON, then bin/bench_datastore.

#include "core/data.h"
#include "core/undo.h"
#include "core/variables.h"

#include <benchmark/benchmark.h>

#include "bench/run.h"

#include <sys/resource.h>

namespace {

// The benchmarks start from this empty store, with the undo cleared too, so nothing saved by an
// earlier run is restored or measured.
void resetStore() {
  PointCount = WaypointCount = TrackCount = 0;
  VisiblePoints.assign(1001, 0);
  Reset_Data_Arrays();
  Clear_Undo();
  ShowTracks = ShowRoutes = ShowWaypoints = -1;
}

double peakRssBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  // Linux gives ru_maxrss in kilobytes. It is the highest value since the process started and
  // never falls.
  return double(u.ru_maxrss) * 1024.0;
}

// Uses capacity and not size, so the slack left by growth counts as well. The element widths are
// written by hand and must follow the arrays' types.
size_t pointArrayBytes() {
  return PointLat.capacity() * 8 + PointLon.capacity() * 8 + PointTime.capacity() * 4 + PointOwner.capacity() * 4 +
         PointAltitude.capacity() * 4 + SelectedPoints.capacity() * 4 + VisiblePoints.capacity() * 4 +
         RouteStops.memoryBytes();
}

void BM_AppendPoints(benchmark::State& state) {
  const auto n = std::int32_t(state.range(0));
  for (auto _ : state) {
    resetStore();
    std::int32_t pos = 0;
    Add_Track_Header(pos);
    for (std::int32_t i = 1; i <= n; ++i) {
      PointCount += 1;
      // The count goes up first, because the arrays are filled from index 1 and the slot written
      // next is PointCount itself.
      Grow_Data_Arrays();
      const size_t k = size_t(PointCount);
      PointLat[k] = 1e-6 * i;
      PointLon[k] = -1e-6 * i;
      PointTime[k] = i;
      PointAltitude[k] = 1.0f;
      PointOwner[k] = 1;
    }
    benchmark::DoNotOptimize(PointLat.data());
  }
  state.counters["points"] = n;
  state.counters["bytes_per_point"] = double(pointArrayBytes()) / n;
  state.counters["peak_rss_bytes_per_point"] = peakRssBytes() / n;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AppendPoints)->Arg(Sized(5000000, 20000))->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void fillPoints(std::int32_t n) {
  resetStore();
  const std::int32_t tracks = 100;
  for (std::int32_t t = 0; t < tracks; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
  }
  // The count jumps to n in one step instead of by single appends, so the growth bound is set by
  // hand to n - 1, just below the count, before the arrays grow.
  PointCount = n;
  PointGrowBound = n - 1;
  Grow_Data_Arrays();
  for (std::int32_t i = 1; i <= n; ++i) {
    PointLat[size_t(i)] = 1e-6 * i;
    // With n = 1000000 each track gets 10000 points: point 10000 belongs to track 1, point 10001
    // to track 2 and the last to track 100.
    PointOwner[size_t(i)] = 1 + (i - 1) / (n / tracks);
  }
  PointOwner[size_t(n) + 1] = 0;
}

void BM_UndoSnapshotAndRestore(benchmark::State& state) {
  const auto n = std::int32_t(state.range(0));
  fillPoints(n);
  // Read after the filling, so the growth reported shows only what the snapshot and restore add
  // above that peak.
  const double before = peakRssBytes();
  for (auto _ : state) {
    Save_Track_Undo(4, 1, PointCount);
    PointCount = 0;  // the command: everything deleted
    Undo_Last_Edit();
    benchmark::DoNotOptimize(PointCount);
  }
  // The loop zeroes just the count, so this check proves that the count came back; it does not
  // compare coordinates.
  if (PointCount != n) state.SkipWithError("undo did not restore the points");
  const double copies = double(UndoPointLat.memoryBytes() * 2 + UndoPointOwner.memoryBytes() * 2 +
                               UndoPointAltitude.memoryBytes());
  state.counters["points"] = n;
  state.counters["snapshot_bytes_per_point"] = copies / n;
  state.counters["peak_rss_growth_bytes_per_point"] = (peakRssBytes() - before) / n;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_UndoSnapshotAndRestore)->Arg(Sized(1000000, 20000))->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
