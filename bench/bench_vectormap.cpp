// Vector-map drawing and searches over a generated map of 1,000,000 vertices.

#include "geodesy/qlrmain.h"
#include "geodesy/vectormap/engine.h"
#include "platform/gdi/gdi.h"
#include "tests/geodesy/vectormap/map_writer.h"

#include "bench/run.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>

using namespace testmap;

namespace {

// 10000 lines of 100 vertices make the million; the smaller pair, 200 lines, makes 20,000.
const int kLines = Sized(10000, 200), kVertices = 100, kPoints = Sized(2000, 50);

struct Fixture {
  QTemporaryDir dir;
  QImage image{1920, 1080, QImage::Format_RGB32};
  gdi::Handle dc = 0;
  Fixture() {
    // A fixed seed gives the same map on every run, so that figures can be compared.
    std::mt19937 rng(42);
    std::uniform_int_distribution<int> start(0, units(1.0)), step(-400, 400);
    WMap m;
    m.pens = {WPen{1, 0x0000FF}, WPen{2, 0x008000}, WPen{7, 0x804000}, WPen{131, 0xFFC080}};
    WLayer l{0, {}, {}, {}};
    for (int i = 0; i < kLines; ++i) {
      WElement e;
      e.pen = std::uint8_t(i % 3);
      // Halving and shifting keeps the starts between 0.25 and 0.75 degrees: a draw of units(1.0)
      // becomes units(0.75).
      e.x = start(rng) / 2 + units(0.25), e.y = start(rng) / 2 + units(0.25);
      // The start is the first vertex, so k runs from 1 and adds 99 steps. Each step is at most
      // 400 units either way, which fits the int16 it is cast to.
      for (int k = 1; k < kVertices; ++k) e.steps.push_back({std::int16_t(step(rng)), std::int16_t(step(rng))});
      if (i % 10 == 0) e.name = "Road " + std::to_string(i);
      l.lines.push_back(std::move(e));
    }
    for (int i = 0; i < kPoints; ++i)
      l.points.push_back(WPoint{start(rng), start(rng), 102, 0, 0, "Place " + std::to_string(i)});
    m.layers.push_back(std::move(l));
    writeFile(dir.filePath("big.map"), buildMap(m));
    std::string path = dir.filePath("big.map").toStdString();
    std::string name(40, ' ');
    std::uint8_t r, s, h;
    LoadSingleMetaMap(path.data(), name.data(), &r, &s, &h);
    dc = gdi::CreateImageDC(&image);
    LoadSystemVars(6, dc);
    LoadSystemVars(9, 1);
    LoadSystemVars(12, 100);
    gdi::LOGFONT lf;
    lf.lfHeight = -12;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    LoadLabelFont(reinterpret_cast<const std::uint8_t*>(&lf));
  }
  int draw() {
    double view[4] = {1, 1, 0, 0};
    // The two scales are pixels per map unit, so one degree fills the image's 1080 rows and 1920
    // columns.
    const int r = DrawMetaRegions(1.0f, 1080 / mapformat::kUnitsPerDegree, 1920 / mapformat::kUnitsPerDegree, 0, 0, view);
    // Flushing inside draw() counts any drawing still queued in the caller's time.
    gdi::GdiFlush();
    return r;
  }
};

// Built on the first call, so after main has made the application object that Qt fonts need. The
// benchmarks share it, and settings changed by one stay for the next.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_DrawMillionVertices(benchmark::State& state) {
  Fixture& f = fixture();
  f.draw();  // the first drawing loads the region
  for (auto _ : state) {
    f.image.fill(Qt::white);
    benchmark::DoNotOptimize(f.draw());
  }
  // As a double the product cannot overflow: a million vertices times 2148 iterations would
  // already exceed a 32-bit int.
  state.counters["vertices/s"] =
      benchmark::Counter(double(kLines) * kVertices * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawMillionVertices)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same in UTM grid metres: every vertex goes through the grid projection.
void BM_DrawMillionVerticesGrid(benchmark::State& state) {
  Fixture& f = fixture();
  LoadSystemVars(10, 0);
  ExtrapolationK();
  LoadSystemVars(2, 1);
  double n0 = 0, e0 = 0, n1 = 1, e1 = 1;
  // The corners (0, 0) and (1, 1) degrees are converted in place; their differences then give the
  // metres that 1080 and 1920 pixels must cover.
  ConvGeoRect(&n0, &e0, nullptr);
  ConvGeoRect(&n1, &e1, nullptr);
  double view[4] = {1, 1, 0, 0};
  for (auto _ : state) {
    f.image.fill(Qt::white);
    benchmark::DoNotOptimize(DrawMetaRegions(1.0f, 1080 / mapformat::kUnitsPerDegree, 1920 / mapformat::kUnitsPerDegree,
                                             1080 / (n1 - n0), 1920 / (e1 - e0), view));
    gdi::GdiFlush();
  }
  // Puts back what was set to 1 above, since later benchmarks use the same settings.
  LoadSystemVars(2, 0);
}
BENCHMARK(BM_DrawMillionVerticesGrid)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NearestElementSearch(benchmark::State& state) {
  fixture();
  std::vector<std::int32_t> pos;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> p(units(0.3), units(0.7));
  // Two numbers go in per point, so Arg(100) makes 200. The range lies inside the area where the
  // lines start.
  for (int i = 0; i < state.range(0); ++i) pos.push_back(p(rng)), pos.push_back(p(rng));
  for (auto _ : state) benchmark::DoNotOptimize(FindNearestElement(100, std::int16_t(state.range(0)), pos.data()));
}
BENCHMARK(BM_NearestElementSearch)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ElementSearchThread(benchmark::State& state) {
  Fixture& f = fixture();
  f.draw();
  for (auto _ : state) {
    StartElementSearch(0.5, 0.5, 1e-6f, 3, 1);
    std::uint8_t found;
    std::int16_t kind;
    double lon, lat;
    char text[256];
    std::memset(text, ' ', 255);
    text[255] = 0;
    // Polls without sleeping, so the time runs to the end of the search and is not rounded up to a
    // sleep interval.
    while (!GetCurrentElement(&found, &kind, &lon, &lat, text)) {
    }
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_ElementSearchThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FindMapString(benchmark::State& state) {
  fixture();
  // Only multiples of ten have names, so no line is called exactly "Road 99"; "Road 990" is the
  // first that begins with it.
  for (auto _ : state) benchmark::DoNotOptimize(FindMapString("Road 99", 100, 3));
}
BENCHMARK(BM_FindMapString)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // Qt gets an argument list of its own, so it neither reads nor removes the benchmark options in
  // argv. The list must outlive app, which keeps references to it.
  int qargc = 1;
  char name[] = "bench_vectormap";
  char* qargv[] = {name, nullptr};
  QGuiApplication app(qargc, qargv);
  return Run_Benchmarks(argc, argv);
}
