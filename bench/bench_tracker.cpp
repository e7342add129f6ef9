// Taking and decoding a 10 MB stream of chained tracker position reports with 10 % garbage
// between them, and the cost of splitting a chained reply as it grows (it must stay linear).
// Run by hand: build with -DQLR_BENCH=ON, then bin/bench_tracker.

#include <QByteArray>
#include <benchmark/benchmark.h>
#include <random>

#include "lang/texts.h"
#include "tracker/protocol/frame.h"
#include "tracker/protocol/records.h"

#include "bench/run.h"

namespace {

// A message 41 report with eight satellite pairs.
QByteArray reportFrame(std::mt19937& random) {
  QByteArray data;
  auto put = [&](std::int64_t v, int n) {
    for (int i = 0; i < n; ++i) data.append(char((v >> (8 * i)) & 0xFF));
  };
  put(1234, 4);
  put(std::int32_t(random() % 1000000000) - 500000000, 4);
  put(std::int32_t(random() % 2000000000) - 1000000000, 4);
  put(random() % 600000000, 4);
  put(random() % 3000, 2);
  put(random() % 120, 2);
  put(random() & 0xFF, 1);
  put(0, 1);
  put(random() % 32, 1);
  put(random() % 50, 1);
  for (int s = 1; s <= 8; ++s) {
    put(s, 1);
    put(random() % 60, 1);
  }
  return Make_Tracker_Frame(41, data);
}

// Frames back to back, one garbage byte (never 0x10) per nine bytes of frames.
QByteArray stream(qsizetype bytes, std::int64_t& frames) {
  std::mt19937 random(6);
  QByteArray s;
  s.reserve(bytes + 64);
  frames = 0;
  qsizetype frameBytes = 0;
  while (s.size() < bytes) {
    const QByteArray f = reportFrame(random);
    s.append(f);
    frameBytes += f.size();
    ++frames;
    while (s.size() * 9 < frameBytes * 10) {
      char g = char(random());
      if (g == '\x10') g = '\x11';
      s.append(g);
    }
  }
  return s;
}

void BM_TakeAndDecodeStream(benchmark::State& state) {
  Load_English_Texts();
  std::int64_t frames = 0;
  const QByteArray input = stream(Sized(10 * 1024 * 1024, 200 * 1024), frames);
  std::int64_t decoded = 0;
  for (auto _ : state) {
    QByteArray reply = input;
    reply.detach();
    QByteArray data;
    std::uint8_t id = 0;
    TrackerReadings live;
    double lat, lon;
    std::int32_t a, e;
    float b;
    std::int16_t c, d;
    bool more = true;
    while (more) {
      more = Take_Tracker_Packet(reply, data, id);
      if (id == 0) break;
      if (Decode_Tracker_Record(id, data, lat, lon, a, b, c, d, e)) ++decoded;
      Decode_Report_Status_Bytes(id, data, live);
    }
    benchmark::DoNotOptimize(live.GsmSignalLevel);
  }
  state.SetBytesProcessed(state.iterations() * input.size());
  state.counters["records/s"] = benchmark::Counter(double(decoded), benchmark::Counter::kIsRate);
  state.counters["records"] = double(frames);
}
BENCHMARK(BM_TakeAndDecodeStream)->Unit(benchmark::kMillisecond)->UseRealTime();

// A chained reply of n frames split one frame at a time.
void BM_SplitChainedReply(benchmark::State& state) {
  std::mt19937 random(7);
  QByteArray chain;
  for (std::int64_t i = 0; i < state.range(0); ++i) chain.append(reportFrame(random));
  for (auto _ : state) {
    QByteArray reply = chain;
    reply.detach();
    QByteArray data;
    std::uint8_t id = 0;
    while (Take_Tracker_Packet(reply, data, id)) {
    }
    benchmark::DoNotOptimize(data);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SplitChainedReply)
    ->Arg(Sized(10000, 100))
    ->Arg(Sized(20000, 200))
    ->Arg(Sized(40000, 400))
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
