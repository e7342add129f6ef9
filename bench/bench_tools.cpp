// The track tools on large data: each reducer method on a 1,000,000-point tracklog, cutting
// it into 100-point pieces, and the waypoints far from routes with 10,000 route points and
// 100,000 waypoints, timed beside gpsbabel's arc filter on the same data.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/data.h"
#include "core/undo.h"
#include "lang/texts.h"
#include "settings/variables.h"
#include "tools/far_routes.h"
#include "tools/reducer.h"

namespace {

void reset() {
  Load_English_Texts();
  SemiMajorAxis = 6378137;
  InverseFlattening = 298.257223563;
  CurrentGrid = 0;
  LengthUnitFactor = 1000;
  ImperialUnits = 0;
  ShowWaypoints = ShowTracks = ShowRoutes = -1;
  WaypointCount = PointCount = TrackCount = 0;
  SelectedPointCount = SelectedWaypointCount = 0;
  Reset_Data_Arrays();
  Clear_Undo();
}

void millionPointTrack() {
  reset();
  Grow_Data_Arrays_To(0, 1000000);
  TrackCount = 1;
  Grow_Track_Arrays();
  for (std::int32_t i = 1; i <= 1000000; ++i) {
    PointCount = i;
    PointLat[size_t(i)] = -20 + 0.0001 * std::sin(i * 0.01) + (i % 7) * 0.00001;
    PointLon[size_t(i)] = -45 + 0.00001 * i;
    PointOwner[size_t(i)] = 1;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
}

void Reduce(benchmark::State& state) {
  const int method = int(state.range(0));
  const char* value = method == 2 ? "210" : method == 3 ? "100" : "5";
  for (auto _ : state) {
    state.PauseTiming();
    millionPointTrack();
    SelectedPointCount = 1;
    SelectedPoints[1] = 2;
    TrackReducer r;
    r.Build_List();
    state.ResumeTiming();
    r.Run(method, value, true, false);
    state.counters["kept"] = double(method == 3 ? r.Cut_Count() : r.Kept_Count());
  }
}
BENCHMARK(Reduce)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

void FarFromRoutesBesideArcFilter(benchmark::State& state) {
  reset();
  Grow_Data_Arrays_To(100000, 10000);
  std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"b\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  for (std::int32_t i = 1; i <= 100000; ++i) {
    WaypointCount = i;
    const double lat = -25 + 10.0 * double((std::int64_t(i) * 7919) % 100000) / 100000.0, lon = -50 + 10.0 * double((std::int64_t(i) * 104729) % 100000) / 100000.0;
    WaypointLat[size_t(i)] = lat;
    WaypointLon[size_t(i)] = lon;
    char line[128];
    std::snprintf(line, sizeof line, "<wpt lat=\"%.7f\" lon=\"%.7f\"><name>W%d</name></wpt>\n", lat, lon, int(i));
    gpx += line;
  }
  gpx += "<rte>\n";
  for (std::int32_t i = 1; i <= 10000; ++i) {
    PointCount = i;
    const double lat = -24 + 8.0 * i / 10000 + 0.2 * std::sin(i * 0.003), lon = -49 + 8.0 * i / 10000;
    PointLat[size_t(i)] = lat;
    PointLon[size_t(i)] = lon;
    PointOwner[size_t(i)] = RouteOwnerBase + 1;
    char line[96];
    std::snprintf(line, sizeof line, "<rtept lat=\"%.7f\" lon=\"%.7f\"/>\n", lat, lon);
    gpx += line;
  }
  PointOwner[size_t(PointCount) + 1] = 0;
  gpx += "</rte>\n</gpx>\n";
  QTemporaryDir dir;
  QFile f(dir.filePath("fx.gpx"));
  f.open(QIODevice::WriteOnly);
  f.write(gpx.data(), qint64(gpx.size()));
  f.close();
  double ours = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    QString text = "20";
    state.counters["selected"] = FarFromRoutes::Select(text, false);
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  std::fprintf(stderr, "far from routes: %.3f s\n", ours);
  // gpsbabel's filter tries every pair; it is given two minutes.
  if (!QStandardPaths::findExecutable("gpsbabel").isEmpty()) {
    const auto t0 = std::chrono::steady_clock::now();
    QProcess p;
    p.start("gpsbabel", {"-i", "gpx", "-f", f.fileName(), "-x", "arc,rte,distance=20K,exclude", "-o", "gpx", "-F",
                         dir.filePath("far.gpx")});
    if (!p.waitForFinished(120000)) {
      p.kill();
      p.waitForFinished();
    }
    const double theirs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["arc_filter_s"] = theirs;
    state.counters["ratio"] = theirs / ours;
  }
}
BENCHMARK(FarFromRoutesBesideArcFilter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
