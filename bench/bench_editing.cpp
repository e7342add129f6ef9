// The editing commands on large data: the union of 10,000 tracklogs of 100 points, the
// crossings of a 1,000-segment line with 1,000,000 contour points, and a paste of 1,000,000
// points from another datum; with the peak memory against the size of the point data.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>

#include "core/data.h"
#include "core/program_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "editing/clipboard.h"
#include "editing/tracklog_commands.h"
#include "lang/texts.h"

#include "bench/run.h"

namespace {

constexpr double kBytesPerPoint = 8 + 8 + 4 + 4 + 4;
const int kTracklogs = Sized(10000, 100), kPastePoints = Sized(1000000, 20000);

void reset() {
  Load_English_Texts();
  SemiMajorAxis = 6378137;
  InverseFlattening = 298.257223563;
  WaypointCount = PointCount = TrackCount = 0;
  SelectedPointCount = SelectedWaypointCount = 0;
  Reset_Data_Arrays();
  Clear_Undo();
}

// Grows the track arrays but not the point arrays. The caller must first have made room for all
// the points and for the closing slot after them, whose owner 0 the next track's first point
// overwrites.
void addTrack(const std::vector<std::pair<double, double>>& positions) {
  TrackCount += 1;
  Grow_Track_Arrays();
  for (const auto& [lat, lon] : positions) {
    PointCount += 1;
    const size_t i = size_t(PointCount);
    PointLat[i] = lat, PointLon[i] = lon, PointOwner[i] = TrackCount;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
}

// Selects segments by their end vertex, so the first vertex of each track is left out: with tracks
// of 100 points, 2 to 100, then 102 to 200, and so on.
void selectAll() {
  if (SelectedPoints.size() < size_t(PointCount) + 2) SelectedPoints.resize(size_t(PointCount) + 2);
  SelectedPointCount = 0;
  for (std::int32_t p = 2; p <= PointCount; ++p)
    if (PointOwner[size_t(p)] == PointOwner[size_t(p - 1)]) SelectedPoints[size_t(++SelectedPointCount)] = p;
}

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void UniteTenThousandTracklogs(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    reset();
    Grow_Data_Arrays_To(0, 1000000);
    // Pairs of tracklogs meeting end to end, spread along the equator.
    for (int t = 0; t < kTracklogs; ++t) {
      std::vector<std::pair<double, double>> line;
      // Each track is 0.0099 long. Track 0 runs from 0 to 0.0099 and track 1 starts at 0.0099,
      // while track 2 starts at 0.02, which leaves a gap of 0.0002 after the pair. The latitude is
      // 0 at both ends (k = 0 and k = 99), so the ends of a pair meet.
      const double x = (t / 2) * 0.02 + (t % 2) * 0.0099;
      for (int k = 0; k < 100; ++k) line.push_back({0.001 * (k % 3), x + k * 0.0001});
      addTrack(line);
    }
    selectAll();
    state.ResumeTiming();
    Unite_Tracks();
  }
  state.counters["tracklogs after"] = TrackCount;
  state.counters["peak MB"] = peakMegabytes();
  // 10000 tracklogs of 100 points at 28 bytes come to 28 MB.
  state.counters["data MB"] = kTracklogs * 100 * kBytesPerPoint / 1e6;
}

void FragmentAcrossAMillionContourPoints(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    reset();
    // Room for the contours and the 1001 vertices of the line, since addTrack does not grow the
    // point arrays.
    Grow_Data_Arrays_To(0, 1000000 + 1001);
    std::vector<std::pair<double, double>> line;
    // A zigzag between latitudes 0.0005 and 0.0006, from longitude 0 to 10 in 1000 segments.
    for (int k = 0; k <= 1000; ++k) line.push_back({0.0005 + (k % 2) * 0.0001, k * 0.01});
    addTrack(line);
    // 10,000 contours of 100 points, each running north across the line.
    for (int c = 0; c < kTracklogs; ++c) {
      std::vector<std::pair<double, double>> contour;
      // Latitude goes from -0.05 to 0.049, passing the line between k = 50 (0) and k = 51 (0.001).
      // The extra 0.00037 keeps the contours off the line's vertices, which lie at multiples of
      // 0.01. The last contour, at 9.99937, still falls within the line.
      for (int k = 0; k < 100; ++k) contour.push_back({-0.05 + k * 0.001, c * 0.001 + 0.00037});
      addTrack(contour);
    }
    SelectedPointCount = 0;
    // The line was added first, so its segments end at points 2 to 1001; no contour is selected.
    for (std::int32_t p = 2; p <= 1001; ++p) SelectedPoints[size_t(++SelectedPointCount)] = p;
    state.ResumeTiming();
    Fragment_Tracks(true);
  }
  state.counters["vertices added"] = SelectedPointCount;
  state.counters["peak MB"] = peakMegabytes();
}

void PasteAMillionPointsAcrossDatums(benchmark::State& state) {
  ClipboardContents c;
  c.Datum = 217;
  c.Tracks.resize(10);
  // With 1000000 points the flag is set at i = 0, 100000 and so on to 900000, ten times, as many
  // as there are Tracks.
  for (int i = 0; i < kPastePoints; ++i) c.TrackPoints.push_back({-20 + i * 1e-7, -45 + i * 1e-7, i, 100, std::uint8_t(i % 100000 == 0), {}});
  for (auto _ : state) {
    state.PauseTiming();
    reset();
    // Differs from the clipboard's datum 217, so the paste has to convert the positions. The
    // contents are built once, and each iteration pastes them into an emptied store.
    CurrentDatum = 199;
    state.ResumeTiming();
    Apply_Clipboard_Contents(c);
  }
  state.counters["points"] = PointCount;
  state.counters["peak MB"] = peakMegabytes();
}

}  // namespace

BENCHMARK(UniteTenThousandTracklogs)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(FragmentAcrossAMillionContourPoints)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(PasteAMillionPointsAcrossDatums)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
