// UTM forward on 1,000,000 points: the library's ConvGeoRect against PROJ's C API, in
// the same run. Prints points per second of each and the ratio.

#include <benchmark/benchmark.h>
#include <proj.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"

namespace {

constexpr int kPoints = 1000000;

// Points inside zone 32 (6..12 east), both hemispheres, so that one PROJ object serves.
struct Sample {
  std::vector<double> lat, lon;
  Sample() : lat(kPoints), lon(kPoints) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> la(0.5, 71.5), lo(6.01, 11.99);
    for (int i = 0; i < kPoints; ++i) lat[i] = la(rng), lon[i] = lo(rng);
  }
};
const Sample& sample() {
  static const Sample s;
  return s;
}

void BM_QlrUtmForward(benchmark::State& state) {
  const Sample& s = sample();
  qlrgeo::g_sys.grid = 0;
  qlrgeo::g_sys.ellipsoid = 23;
  char zone[5] = "    ";
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      double first = s.lat[i], second = s.lon[i];
      ConvGeoRect(&first, &second, zone);
      sum += first + second;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

struct ProjUtm {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* pj = proj_create(ctx, "+proj=utm +zone=32 +ellps=WGS84");
  ~ProjUtm() {
    proj_destroy(pj);
    proj_context_destroy(ctx);
  }
};

void BM_ProjUtmForward(benchmark::State& state) {
  const Sample& s = sample();
  ProjUtm p;
  if (!p.pj) return state.SkipWithError("PROJ could not create the UTM projection");
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      const PJ_COORD c = proj_coord(proj_torad(s.lon[i]), proj_torad(s.lat[i]), 0, 0);
      const PJ_COORD r = proj_trans(p.pj, PJ_FWD, c);
      sum += r.xy.x + r.xy.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// PROJ's array interface, its fastest path.
void BM_ProjUtmForwardArray(benchmark::State& state) {
  const Sample& s = sample();
  ProjUtm p;
  if (!p.pj) return state.SkipWithError("PROJ could not create the UTM projection");
  std::vector<double> x(kPoints), y(kPoints);
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) x[i] = proj_torad(s.lon[i]), y[i] = proj_torad(s.lat[i]);
    proj_trans_generic(p.pj, PJ_FWD, x.data(), sizeof(double), kPoints, y.data(), sizeof(double), kPoints,
                       nullptr, 0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_QlrUtmForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjUtmForward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjUtmForwardArray)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's points per second for the summary.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rates[r.benchmark_name()] = it->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto rate = [&](const char* name) {
    const auto it = reporter.rates.find(name);
    return it == reporter.rates.end() ? 0.0 : it->second;
  };
  const double ours = rate("BM_QlrUtmForward");
  const double proj = rate("BM_ProjUtmForward");
  const double projArray = rate("BM_ProjUtmForwardArray");
  std::printf("\nUTM forward, points per second: qlr %.0f, PROJ proj_trans %.0f, PROJ proj_trans_generic %.0f\n",
              ours, proj, projArray);
  if (proj > 0 && projArray > 0)
    std::printf("ratio qlr / PROJ: %.2f (per point), %.2f (array)\n", ours / proj, ours / projArray);
  benchmark::Shutdown();
  return 0;
}
