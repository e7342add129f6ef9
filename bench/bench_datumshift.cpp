// Datum shift WGS 84 -> SAD69 on 1,000,000 points: the library's Molodensky shift against
// PROJ's C API doing the same job (its exact three-parameter geocentric transformation,
// and its own Molodensky operation), in one run, with points per second and the ratios.

#include "geodesy/qlrmain.h"

#include <benchmark/benchmark.h>
#include <proj.h>

#include "bench/run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

const size_t kPoints = Sized<size_t>(1000000, 20000);
constexpr int16_t kWgs84 = 217;
constexpr int16_t kSad69 = 199;  // SAD69 mean: South American 1969, -57, 1, -41

struct Points {
  std::vector<double> lat, lon;
};

// Built once, on the first call, and shared, so that every method shifts the same points. The
// fixed seed repeats them from run to run.
const Points& southAmerica() {
  static const Points points = [] {
    Points p;
    std::mt19937_64 random(1969);
    std::uniform_real_distribution<double> lat(-55.0, 12.0), lon(-82.0, -34.0);
    p.lat.resize(kPoints);
    p.lon.resize(kPoints);
    for (size_t i = 0; i < kPoints; ++i) {
      p.lat[i] = lat(random);
      p.lon[i] = lon(random);
    }
    return p;
  }();
  return points;
}

void QlrConvDatum(benchmark::State& state) {
  const Points& in = southAmerica();
  Points work;
  for (auto _ : state) {
    state.PauseTiming();
    // ConvDatum overwrites its input. Without a fresh copy the second iteration would shift points
    // that are already in SAD69; the copy is kept out of the timing.
    work = in;
    state.ResumeTiming();
    for (size_t i = 0; i < kPoints; ++i) ConvDatum(&work.lat[i], &work.lon[i], kWgs84, kSad69);
    benchmark::DoNotOptimize(work.lat.data());
    benchmark::ClobberMemory();
  }
  // This makes the library report items_per_second, the counter that RateReporter collects for the
  // ratios.
  state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
}

void runProj(benchmark::State& state, PJ* transform) {
  // A null transform ends the benchmark before its loop, marked as an error, so no rate is kept
  // for it.
  if (!transform) {
    state.SkipWithError("PROJ could not build the transformation");
    return;
  }
  const Points& in = southAmerica();
  Points work;
  for (auto _ : state) {
    state.PauseTiming();
    work = in;
    state.ResumeTiming();
    // Longitude goes in as x and latitude as y. Each array is separate, so the stride is one
    // double, and the height and time arrays are absent, with a count of 0. The results overwrite
    // the input, hence the copy above.
    proj_trans_generic(transform, PJ_FWD, work.lon.data(), sizeof(double), kPoints, work.lat.data(),
                       sizeof(double), kPoints, nullptr, 0, 0, nullptr, 0, 0);
    benchmark::DoNotOptimize(work.lat.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations() * kPoints));
}

PJ* geocentric(PJ_CONTEXT* context) {
  PJ* crs = proj_create_crs_to_crs(context, "+proj=longlat +datum=WGS84 +no_defs +type=crs",
                                   "+proj=longlat +a=6378160 +rf=298.25 +towgs84=-57,1,-41 +no_defs +type=crs",
                                   nullptr);
  // Normalizing makes the axis order longitude, latitude, as runProj passes them. It returns a new
  // object, so the first one is destroyed here and the caller owns the result, which is null if
  // either step failed.
  PJ* transform = crs ? proj_normalize_for_visualization(context, crs) : nullptr;
  proj_destroy(crs);
  return transform;
}

// The inverse of the SAD69 -> WGS 84 Molodensky step: WGS 84 in, SAD69 out.
PJ* molodensky(PJ_CONTEXT* context) {
  // The Molodensky step works in radians, so degrees are converted before and after it. The
  // differences are WGS 84 minus SAD69: da is 6378137 - 6378160 = -23, and df is 1/298.257223563 -
  // 1/298.25. The step therefore has to run inverted.
  return proj_create(context,
                     "+proj=pipeline +step +proj=unitconvert +xy_in=deg +xy_out=rad "
                     "+step +inv +proj=molodensky +a=6378160 +rf=298.25 +da=-23 +df=-8.120448973664152e-08 "
                     "+dx=-57 +dy=1 +dz=-41 "
                     "+step +proj=unitconvert +xy_in=rad +xy_out=deg");
}

template <PJ* (*make)(PJ_CONTEXT*)>
void runWith(benchmark::State& state) {
  // The transform belongs to this context, so it is destroyed first. runProj returns normally for
  // a null transform too, so both are released either way.
  PJ_CONTEXT* context = proj_context_create();
  PJ* transform = make(context);
  runProj(state, transform);
  proj_destroy(transform);
  proj_context_destroy(context);
}

void ProjGeocentric(benchmark::State& state) { runWith<geocentric>(state); }
void ProjMolodensky(benchmark::State& state) { runWith<molodensky>(state); }

// Largest difference from the library's result over the first points, in metres.
template <PJ* (*make)(PJ_CONTEXT*)>
double worstDifference() {
  constexpr size_t n = 10000;
  const Points& in = southAmerica();
  PJ_CONTEXT* context = proj_context_create();
  PJ* transform = make(context);
  // Stays -1 when the transformation could not be built, which tells that case from a true
  // difference of 0.
  double worst = -1;
  if (transform) {
    // Takes the first n points, so kPoints must not fall below 10000; the smaller size given above
    // is 20000.
    std::vector<double> lat(in.lat.begin(), in.lat.begin() + n), lon(in.lon.begin(), in.lon.begin() + n);
    proj_trans_generic(transform, PJ_FWD, lon.data(), sizeof(double), n, lat.data(), sizeof(double), n, nullptr,
                       0, 0, nullptr, 0, 0);
    worst = 0;
    for (size_t i = 0; i < n; ++i) {
      double qlat = in.lat[i], qlon = in.lon[i];
      ConvDatum(&qlat, &qlon, kWgs84, kSad69);
      // A degree of latitude is about 111320 m, and one of longitude shrinks with the cosine of
      // the latitude. A difference of 0.00001 degrees is 1.11 m northward, but eastward at 55
      // degrees south only 0.64 m.
      const double dy = (qlat - lat[i]) * 111320.0, dx = (qlon - lon[i]) * 111320.0 * std::cos(qlat * M_PI / 180);
      worst = std::max(worst, std::hypot(dx, dy));
    }
  }
  proj_destroy(transform);
  proj_context_destroy(context);
  return worst;
}

BENCHMARK(QlrConvDatum)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProjGeocentric)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ProjMolodensky)->Unit(benchmark::kMillisecond)->UseRealTime();

// Keeps the rates so that the ratios can be printed after the run.
class RateReporter : public CheckedReporter {
 public:
  std::map<std::string, double> rates;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      auto it = run.counters.find("items_per_second");
      // A failed run leaves no entry, so its rate is later found as 0 and its ratio printed as 0.
      if (it != run.counters.end() && !Run_Failed(run)) rates[run.benchmark_name()] = it->second;
    }
    CheckedReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  RateReporter reporter;
  const int failed = Run_Benchmarks(argc, argv, &reporter);
  // Matches by prefix because the library adds to the names, as in QlrConvDatum/real_time.
  const auto find = [&](const std::string& prefix) {
    for (const auto& [name, rate] : reporter.rates)
      if (name.rfind(prefix, 0) == 0) return rate;
    return 0.0;
  };
  const double qlr = find("QlrConvDatum"), geocentricRate = find("ProjGeocentric"),
               molodenskyRate = find("ProjMolodensky");
  std::printf("\nWGS 84 -> SAD69, %zu points\n", kPoints);
  std::printf("  qlr ConvDatum           %12.0f points/s\n", qlr);
  std::printf("  PROJ +towgs84 (exact)   %12.0f points/s   qlr is %.2f x as fast; results %.4f m apart at most\n",
              geocentricRate, geocentricRate > 0 ? qlr / geocentricRate : 0.0, worstDifference<geocentric>());
  std::printf("  PROJ molodensky         %12.0f points/s   qlr is %.2f x as fast; results %.4f m apart at most\n",
              molodenskyRate, molodenskyRate > 0 ? qlr / molodenskyRate : 0.0, worstDifference<molodensky>());
  return failed;
}
