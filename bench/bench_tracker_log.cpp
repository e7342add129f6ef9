// The build phase of a data logger download: 500,000 records (decode, datum shift, segments,
// event and stop waypoints) appended after 500,000 track points and before a route, so that
// the arrays end near 1,000,000 points. Run by hand: build with -DQLR_BENCH=ON, then
// bin/bench_tracker_log.

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <cmath>

#include "core/data.h"
#include "core/library.h"
#include "core/variables.h"
#include "lang/texts.h"
#include "tracker/transfers/log_download.h"

#include "bench/run.h"

namespace {

const int kRecords = Sized(500000, 5000);
const int kExisting = Sized(500000, 5000);

QByteArray records() {
  QByteArray all;
  all.reserve(qsizetype(kRecords) * 16);
  for (int i = 0; i < kRecords; ++i) {
    QByteArray b(16, '\0');
    const int r = kRecords - 1 - i;  // newest first, as the unit sends them
    auto put = [&](int o, std::int64_t v, int n) {
      for (int k = 0; k < n; ++k) b[o + k] = char((v >> (8 * k)) & 0xFF);
    };
    put(0, std::llround((-23.5 + r * 1e-6) * 6000000), 4);
    put(4, std::llround((-46.6 + r * 1e-6) * 6000000), 4);
    put(8, 700000000 + r * 5 + (r / 1000) * 600, 4);
    put(12, 700 + r % 50, 2);
    int event = (r % 1000 == 0) ? 0x80 : 0;
    if (r % 97 == 0) event |= 2 << 3;
    if (r % 500 == 0) event |= 0x40;
    b[14] = char(event);
    b[15] = char(r & 0xFF);
    all += b;
  }
  return all;
}

void prefill() {
  Reset_Data_Arrays();
  WaypointCount = 0;
  TrackCount = 0;
  std::int32_t pos = 0;
  Add_Track_Header(pos);
  Grow_Data_Arrays_To(0, kExisting + 10);
  PointCount = kExisting + 10;
  for (int i = 1; i <= PointCount; ++i) {
    PointLat[size_t(i)] = -20 + i * 1e-6;
    PointLon[size_t(i)] = -40;
    PointTime[size_t(i)] = 1000000 + i;
    PointOwner[size_t(i)] = i <= kExisting ? 1 : RouteOwnerBase + 1;
  }
}

void BM_LogBuild(benchmark::State& state) {
  Load_English_Texts();
  const QByteArray data = records();
  LogBuildOptions o;
  o.modelName = "M7";
  o.vehicleName = "Van";
  o.serialNumber = 1;
  o.stopPoints = true;
  o.datum = 47;
  CurrentDatum = 47;
  for (auto _ : state) {
    state.PauseTiming();
    prefill();
    state.ResumeTiming();
    QString log;
    benchmark::DoNotOptimize(Build_Log_Data(data, 51, o, log));
  }
  state.counters["points"] = double(PointCount);
  state.counters["waypoints"] = double(WaypointCount);
  state.counters["tracks"] = double(TrackCount);
}
BENCHMARK(BM_LogBuild)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
