// The live side: committing 100 live points into large data (with and without routes after
// the tracks), one navigation tick without a redraw, and the NMEA parser over many lines.
// Run by hand: build with -DQLR_BENCH=ON, then bin/bench_navigation.

#include <benchmark/benchmark.h>

#include "core/data.h"
#include "core/program_state.h"
#include "lang/texts.h"
#include "navigation/live_state.h"
#include "navigation/live_trail.h"
#include "navigation/navigation.h"
#include "navigation/nmea_parser.h"
#include "settings/variables.h"

namespace {

void Fill(std::int32_t points, std::int32_t routePoints) {
  PointCount = WaypointCount = TrackCount = 0;
  Reset_Data_Arrays();
  Grow_Data_Arrays_To(0, points + routePoints);
  std::int32_t pos = 0;
  Add_Track_Header(pos);
  for (std::int32_t i = 1; i <= points + routePoints; ++i) {
    PointLat[size_t(i)] = 10 + i * 1e-6;
    PointLon[size_t(i)] = 20;
    PointOwner[size_t(i)] = i <= points ? 1 : 2500001;
  }
  PointCount = points + routePoints;
}

void BM_Commit100(benchmark::State& state) {
  Fill(std::int32_t(state.range(0)), std::int32_t(state.range(1)));
  NavTrackMode = 3;
  LiveTrackNumber = 2;
  LiveTrackPointsCommitted = 0;
  LiveShownTime = 1000;
  for (auto _ : state) {
    LiveTrailCount = 101;
    for (int j = 1; j <= 101; ++j) LiveTrailPoints[size_t(j)] = {1 + j * 1e-4, 2, 1000 + j, 0};
    LivePositionLat = LiveTrailPoints[101].lat;
    LivePositionLon = 2;
    PreviousLiveLat = LivePositionLat, PreviousLiveLon = 2;
    benchmark::DoNotOptimize(Commit_Live_Trail());
  }
}
BENCHMARK(BM_Commit100)->Args({1000000, 0})->Args({1000000, 100000})->Args({5000000, 0})->Args({5000000, 100000})
    ->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_TickWithoutRedraw(benchmark::State& state) {
  Fill(1000, 0);
  if (UIText.size() < 1100) Load_English_Texts();
  CoordinateFormat = QStringLiteral("dd.ddddd");
  SemiMajorAxis = 6378137.0;
  InverseFlattening = 298.257223563;
  LiveSource = 2;
  NavTrackMode = 3;
  NavInterval = 5;
  ViewLatMin = -10, ViewLatMax = 30, ViewLonMin = 0, ViewLonMax = 40;
  Start_Navigation();
  int i = 0;
  for (auto _ : state) {
    LiveFixLat = 10 + (i % 2000) * 1e-5;
    LiveFixLon = 20;
    LiveFixTime = 1000 + i++;
    LiveFixNew = -1;
    Run_Navigation_Tick();
  }
  Stop_Navigation();
}
BENCHMARK(BM_TickWithoutRedraw)->Unit(benchmark::kMicrosecond);

void BM_ParseNmea(benchmark::State& state) {
  const QByteArray lines[] = {"GPGGA,165007.000,4143.6058,N,08338.0778,W,1,06,1.5,204.3,M,-33.7,M,,0000*67",
                              "GPRMC,165007.000,A,4143.6058,N,08338.0778,W,0.55,36.58,180710,,,A*4F",
                              "GPGSA,A,3,31,16,29,23,20,32,,,,,,,2.8,1.5,2.4*36",
                              "GPGSV,3,1,10,16,74,173,27,23,42,310,21,31,40,066,23,32,39,218,22*7F"};
  std::size_t n = 0;
  for (auto _ : state) {
    Parse_NMEA_Line(lines[n++ % 4]);
    LiveFixNew = 0;
  }
  state.SetItemsProcessed(std::int64_t(n));
}
BENCHMARK(BM_ParseNmea);

}  // namespace

BENCHMARK_MAIN();
