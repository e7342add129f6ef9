// Commits of the drawing tools over 5,000,000 points in 1,000 tracklogs: a hand-free stroke
// that continues a tracklog from its last vertex, and a vertex drag that unites two
// tracklogs end to end (array shifts and the undo snapshot). Run by hand: build with
// -DQLR_BENCH=ON, then bin/bench_drawing; the peak memory is reported as a counter.

#include <sys/resource.h>

#include "core/data.h"
#include "core/map_tools_state.h"
#include "core/undo.h"
#include "core/variables.h"
#include "maptools/drawing.h"

#include <benchmark/benchmark.h>

#include "bench/run.h"

namespace {

// At full size a track has 5000 points, at the small size 50. kPoints must stay a multiple of
// kTracks, or the owners computed below would run past the last track.
const std::int32_t kPoints = Sized(5000000, 50000), kTracks = 1000, kPerTrack = kPoints / kTracks;

void makeData() {
  Reset_Data_Arrays();
  Clear_Undo();
  WaypointCount = 0;
  Grow_Data_Arrays_To(0, kPoints);
  PointCount = kPoints;
  TrackCount = 0;
  for (std::int32_t t = 1; t <= kTracks; ++t) {
    std::int32_t position = 0;
    Add_Track_Header(position);
  }
  for (std::int32_t i = 1; i <= kPoints; ++i) {
    // With 5000 points a track, point 5000 belongs to track 1 and point 5001 to track 2, so the
    // last vertex of track t is t * kPerTrack.
    PointOwner[size_t(i)] = 1 + (i - 1) / kPerTrack;
    PointLat[size_t(i)] = -30 + double(i) * 1e-6;
    PointLon[size_t(i)] = -50 + double(i % 1000) * 1e-4;
  }
  PointOwner[size_t(kPoints) + 1] = 0;
  ShowTracks = ShowRoutes = ShowWaypoints = -1;
  AskTrackUnion = 0;
  DrawOpenWindow = 0;
  ViewLonMin = -50, ViewLonMax = -49, ViewLatMin = -30, ViewLatMax = -25;
}

double peakMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

void BM_StrokeFromTrackEnd(benchmark::State& state) {
  makeData();
  for (auto _ : state) {
    state.PauseTiming();
    // The last vertex of track 500, point 2500000 at full size. Half of the points lie after it,
    // so continuing this track has to make room in the middle of the arrays.
    const std::int32_t last = 500 * kPerTrack;
    // The tool's state is set again in each iteration, so none depends on what the commit before
    // it left.
    CurrentTool = Tool::HandFree;
    ToolArmed = -1;
    ToolPointCount = 0;
    StartKind = SnapKind::TrackVertex;
    StartIndex = last;
    UnderKind = SnapKind::Free;
    UnderIndex = 0;
    StrokeCount = 100;
    StrokePoints.assign(size_t(kStrokeLimit) + 2, StrokePoint{});
    // The stroke runs due north from the vertex in steps of 0.0001 degrees, in slots 1 to 100.
    for (std::int32_t k = 1; k <= StrokeCount; ++k)
      StrokePoints[size_t(k)] = {PointLat[size_t(last)] + k * 1e-4, PointLon[size_t(last)]};
    state.ResumeTiming();
    Commit_Freehand_Stroke();
    state.PauseTiming();
    // Takes the stroke back outside the timing, so each iteration commits to the same data.
    Undo_Last_Edit();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_StrokeFromTrackEnd)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DragEndOntoEnd(benchmark::State& state) {
  makeData();
  for (auto _ : state) {
    state.PauseTiming();
    CurrentTool = Tool::Drag;
    ToolArmed = -1;
    StartKind = SnapKind::TrackVertex;
    // At full size this is point 1500000 and the target below is point 3500001. The 400 tracks
    // between them, 2000000 points, lie between the two parts to be joined.
    StartIndex = 300 * kPerTrack;  // last vertex of track 300
    UnderKind = SnapKind::TrackVertex;
    UnderIndex = 700 * kPerTrack + 1;  // first vertex of track 701
    // The drag ends exactly on the target vertex, in agreement with UnderIndex.
    EndLat = PointLat[size_t(UnderIndex)];
    EndLon = PointLon[size_t(UnderIndex)];
    state.ResumeTiming();
    Commit_Vertex_Drag();
    state.PauseTiming();
    Undo_Last_Edit();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_DragEndOntoEnd)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// There is no undo here: the point count is not meant to change, and each iteration sends the same
// vertex to the same place. The few assignments are timed with the commit.
void BM_DragOneVertex(benchmark::State& state) {
  makeData();
  for (auto _ : state) {
    CurrentTool = Tool::Drag;
    StartKind = SnapKind::TrackVertex;
    StartIndex = kPoints / 2;
    UnderKind = SnapKind::Free;
    UnderIndex = 0;
    EndLat = -27;
    EndLon = -49.5;
    Commit_Vertex_Drag();
  }
  state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_DragOneVertex)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
