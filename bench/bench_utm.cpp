// UTM forward on 1,000,000 points: the library's ConvGeoRect against PROJ's C API, in
// the same run. The library sums the series of the transverse Mercator, as PROJ does with
// +approx, so that row compares like with like; PROJ's default exact algorithm is the
// second row. Prints points per second of each and the ratios.

#include <benchmark/benchmark.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"

#include "bench/run.h"

namespace {

const int kPoints = Sized(1000000, 20000);

// Points inside zone 32 (6..12 east): the first half north of the equator, the second half
// south of it, so that PROJ takes each half with one object (+south for the second).
const int kNorth = kPoints / 2;
struct Sample {
  std::vector<double> lat, lon;
  Sample() : lat(kPoints), lon(kPoints) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> la(0.5, 71.5), lo(6.01, 11.99);
    for (int i = 0; i < kPoints; ++i) lat[i] = i < kNorth ? la(rng) : -la(rng), lon[i] = lo(rng);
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

// One reused object per hemisphere; `approx` selects PROJ's series (the library's own
// algorithm) in place of its exact one.
struct ProjUtm {
  PJ_CONTEXT* ctx = proj_context_create();
  PJ* north;
  PJ* south;
  explicit ProjUtm(bool approx) {
    const std::string base = std::string("+proj=utm +zone=32 +ellps=WGS84") + (approx ? " +approx" : "");
    north = proj_create(ctx, base.c_str());
    south = proj_create(ctx, (base + " +south").c_str());
  }
  ~ProjUtm() {
    proj_destroy(north);
    proj_destroy(south);
    proj_context_destroy(ctx);
  }
};

void projPerPoint(benchmark::State& state, bool approx) {
  const Sample& s = sample();
  ProjUtm p(approx);
  if (!p.north || !p.south) return state.SkipWithError("PROJ could not create the UTM projection");
  double sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) {
      const PJ_COORD c = proj_coord(proj_torad(s.lon[i]), proj_torad(s.lat[i]), 0, 0);
      const PJ_COORD r = proj_trans(i < kNorth ? p.north : p.south, PJ_FWD, c);
      sum += r.xy.x + r.xy.y;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// PROJ's array interface, its fastest path: one call per hemisphere.
void projArray(benchmark::State& state, bool approx) {
  const Sample& s = sample();
  ProjUtm p(approx);
  if (!p.north || !p.south) return state.SkipWithError("PROJ could not create the UTM projection");
  std::vector<double> x(kPoints), y(kPoints);
  for (auto _ : state) {
    for (int i = 0; i < kPoints; ++i) x[i] = proj_torad(s.lon[i]), y[i] = proj_torad(s.lat[i]);
    proj_trans_generic(p.north, PJ_FWD, x.data(), sizeof(double), kNorth, y.data(), sizeof(double), kNorth,
                       nullptr, 0, 0, nullptr, 0, 0);
    proj_trans_generic(p.south, PJ_FWD, x.data() + kNorth, sizeof(double), kPoints - kNorth, y.data() + kNorth,
                       sizeof(double), kPoints - kNorth, nullptr, 0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(x.data());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// Largest distance between the library's grid values and PROJ's over points of both
// halves, in metres: the rows compute the same thing.
double worstDifference(bool approx) {
  const Sample& s = sample();
  ProjUtm p(approx);
  if (!p.north || !p.south) return -1;
  qlrgeo::g_sys.grid = 0;
  qlrgeo::g_sys.ellipsoid = 23;
  double worst = 0;
  for (int i = 0; i < kPoints; i += 97) {
    double first = s.lat[i], second = s.lon[i];
    char zone[5] = "    ";
    ConvGeoRect(&first, &second, zone);  // northing, easting
    const PJ_COORD r = proj_trans(i < kNorth ? p.north : p.south, PJ_FWD,
                                  proj_coord(proj_torad(s.lon[i]), proj_torad(s.lat[i]), 0, 0));
    worst = std::max(worst, std::hypot(first - r.xy.y, second - r.xy.x));
  }
  return worst;
}

void BM_ProjUtmApprox(benchmark::State& state) { projPerPoint(state, true); }
void BM_ProjUtmApproxArray(benchmark::State& state) { projArray(state, true); }
void BM_ProjUtmForward(benchmark::State& state) { projPerPoint(state, false); }
void BM_ProjUtmForwardArray(benchmark::State& state) { projArray(state, false); }

BENCHMARK(BM_QlrUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjUtmApprox)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjUtmApproxArray)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjUtmForward)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ProjUtmForwardArray)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps each benchmark's points per second for the summary.
class RateReporter : public CheckedReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    CheckedReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      const auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) rates[r.benchmark_name()] = it->second.value;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  RateReporter reporter;
  const int failed = Run_Benchmarks(argc, argv, &reporter);
  const auto rate = [&](const char* name) {
    const auto it = reporter.rates.find(name);
    return it == reporter.rates.end() ? 0.0 : it->second;
  };
  const double ours = rate("BM_QlrUtmForward");
  const auto row = [&](const char* what, const char* perPoint, const char* array, bool approx) {
    const double a = rate(perPoint), b = rate(array);
    std::printf("  PROJ %-16s %12.0f per point, %12.0f array; qlr is %.2f x / %.2f x as fast; %.4f m apart at most\n",
                what, a, b, a > 0 ? ours / a : 0.0, b > 0 ? ours / b : 0.0, worstDifference(approx));
  };
  std::printf("\nUTM forward, zone 32, both hemispheres, points per second: qlr %.0f\n", ours);
  row("+approx (series)", "BM_ProjUtmApprox", "BM_ProjUtmApproxArray", true);
  row("exact", "BM_ProjUtmForward", "BM_ProjUtmForwardArray", false);
  return failed;
}
