// The track tools on large data: each reducer method on a 1,000,000-point tracklog, cutting
// it into 100-point pieces, and the waypoints far from routes with 10,000 route points and
// 100,000 waypoints, timed beside gpsbabel's arc filter on the same data; the rotation
// preview of 1,000,000 selected points in the UTM and the Mercator plane; Replace All over
// 1,000,000 waypoints with and without the snapshot the window takes at opening; the date
// filter on a 1,000,000-point tracklog beside gpsbabel's track filter on the same data.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>

#include "core/data.h"
#include "core/library.h"
#include "core/undo.h"
#include "core/dialog_slots.h"
#include "formats/exchange/gpx_file.h"
#include "core/program_state.h"
#include "platform/app/dialogs.h"
#include "lang/texts.h"
#include "core/variables.h"
#include "tools/datefilter.h"
#include "tools/far_routes.h"
#include "tools/find.h"
#include "tools/reducer.h"
#include "tools/rotate.h"

#include "bench/run.h"

namespace {

const std::int32_t kTrackPoints = Sized(1000000, 20000), kFarWaypoints = Sized(100000, 2000), kRoutePoints = Sized(10000, 200),
                   kReplaceWaypoints = Sized(1000000, 20000);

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
  Grow_Data_Arrays_To(0, kTrackPoints);
  TrackCount = 1;
  Grow_Track_Arrays();
  for (std::int32_t i = 1; i <= kTrackPoints; ++i) {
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
BENCHMARK(Reduce)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void FarFromRoutesBesideArcFilter(benchmark::State& state) {
  reset();
  Grow_Data_Arrays_To(kFarWaypoints, kRoutePoints);
  std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"b\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  for (std::int32_t i = 1; i <= kFarWaypoints; ++i) {
    WaypointCount = i;
    const double lat = -25 + 10.0 * double((std::int64_t(i) * 7919) % kFarWaypoints) / kFarWaypoints,
                 lon = -50 + 10.0 * double((std::int64_t(i) * 104729) % kFarWaypoints) / kFarWaypoints;
    WaypointLat[size_t(i)] = lat;
    WaypointLon[size_t(i)] = lon;
    char line[128];
    std::snprintf(line, sizeof line, "<wpt lat=\"%.7f\" lon=\"%.7f\"><name>W%d</name></wpt>\n", lat, lon, int(i));
    gpx += line;
  }
  gpx += "<rte>\n";
  for (std::int32_t i = 1; i <= kRoutePoints; ++i) {
    PointCount = i;
    const double lat = -24 + 8.0 * i / kRoutePoints + 0.2 * std::sin(i * 0.003), lon = -49 + 8.0 * i / kRoutePoints;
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
  // gpsbabel's filter tries every pair: at full size it takes minutes.
  const Peer_Run arc = Run_Peer(state, "gpsbabel",
                                {"-i", "gpx", "-f", f.fileName(), "-x", "arc,rte,distance=20K,exclude", "-o", "gpx", "-F",
                                 dir.filePath("far.gpx")});
  if (!arc.ok) return;
  state.counters["ours_s"] = ours;
  state.counters["arc_filter_s"] = arc.ms / 1000;
  state.counters["ratio"] = ours > 0 ? arc.ms / 1000 / ours : 0;
}
BENCHMARK(FarFromRoutesBesideArcFilter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void offscreenApplication() {
  if (QCoreApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_tools";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// One preview after another: the opening positions come back from the snapshot, the
// snapshot is taken again and the selection turns (in grid mode after its zone trial).
void RotationPreview(benchmark::State& state) {
  const bool grid = state.range(0) == 1;
  offscreenApplication();
  millionPointTrack();
  qlrlib::LoadSystemVars(0, 217);
  qlrlib::LoadSystemVars(10, 0);
  CoordinateFormat = grid ? QStringLiteral("UTM") : QStringLiteral("dd.ddddd");
  // Inside zone 23K, so the grid display keeps its plane.
  for (std::int32_t i = 1; i <= PointCount; ++i) PointLon[size_t(i)] = -45 + 0.000002 * i;
  SelectedPointCount = PointCount - 1;
  for (std::int32_t i = 2; i <= PointCount; ++i) SelectedPoints[size_t(i - 1)] = i;
  DialogReal = {1, 0};
  DialogSingle = 0;
  RotateWindow w(nullptr);
  float angle = 10;
  for (auto _ : state) {
    w.RotationAngle = angle;
    w.Preview_Rotation();
    angle += 10;
  }
  state.counters["grid"] = Rotate_Selected_Data(5, w.RotationCentreLon, w.RotationCentreLat, false) ? 1 : 0;
  w.Command2_Click();
}
BENCHMARK(RotationPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void ReplaceAll(benchmark::State& state) {
  const bool snapshot = state.range(0) == 1;
  offscreenApplication();
  reset();
  Grow_Data_Arrays_To(kReplaceWaypoints, 0);
  for (std::int32_t i = 1; i <= kReplaceWaypoints; ++i) {
    WaypointCount = i;
    WaypointName[size_t(i)] = QStringLiteral("WPT%1").arg(i);
    WaypointComment[size_t(i)] = i % 2 ? QStringLiteral("camp site") : QStringLiteral("road");
  }
  FindOptions = 31;
  FindElementCount = 1;
  DialogValue = 1;
  FindText = QStringLiteral("camp");
  ReplaceText = QStringLiteral("base");
  ScriptedDialogs dialogs;  // the count message answers itself
  Dialogs* before = Install_Dialogs(&dialogs);
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int32_t i = 1; i <= WaypointCount; i += 2) WaypointComment[size_t(i)] = QStringLiteral("camp site");
    Clear_Undo();
    std::unique_ptr<FindWindow> w;
    if (!snapshot) w = std::make_unique<FindWindow>(nullptr);
    state.ResumeTiming();
    // The window takes its snapshot as it opens: with it, the opening is timed too.
    if (snapshot) w = std::make_unique<FindWindow>(nullptr);
    w->Command4_Click();
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  Install_Dialogs(before);
  state.counters["replaced"] = dialogs.shown().empty() ? 0 : dialogs.shown().back().message.text.split(' ').value(0).toDouble();
}
BENCHMARK(ReplaceAll)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void DateFilterBesideTrackFilter(benchmark::State& state) {
  millionPointTrack();
  constexpr std::int64_t kUnixOfEpoch = 631065600;  // 1989-12-31 00:00 UTC
  const GpsSeconds first = 1000000000;
  std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"b\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n<trk><trkseg>\n";
  gpx.reserve(size_t(PointCount) * 100);
  for (std::int32_t i = 1; i <= PointCount; ++i) {
    PointTime[size_t(i)] = first + i;
    const time_t unix = time_t(kUnixOfEpoch + first + i);
    std::tm tm{};
    gmtime_r(&unix, &tm);
    char line[160];
    std::snprintf(line, sizeof line, "<trkpt lat=\"%.7f\" lon=\"%.7f\"><time>%04d-%02d-%02dT%02d:%02d:%02dZ</time></trkpt>\n",
                  PointLat[size_t(i)], PointLon[size_t(i)], tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
    gpx += line;
  }
  gpx += "</trkseg></trk>\n</gpx>\n";
  QTemporaryDir dir;
  QFile f(dir.filePath("fx.gpx"));
  f.open(QIODevice::WriteOnly);
  f.write(gpx.data(), qint64(gpx.size()));
  f.close();
  // The middle half of the track.
  const GpsSeconds from = first + kTrackPoints / 4, to = first + kTrackPoints / 4 * 3;
  auto utc = [&](GpsSeconds s) {
    const time_t unix = time_t(kUnixOfEpoch + s);
    std::tm tm{};
    gmtime_r(&unix, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                  tm.tm_min, tm.tm_sec);
    return QString::fromLatin1(text);
  };
  // Our side is the whole job gpsbabel does: read the file, select the dates, write the
  // selected points as GPX.
  double ours = 0, selecting = 0;
  for (auto _ : state) {
    reset();
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = false;
    Read_GPX_File(f.fileName(), gpx::AllKinds, &ok);
    if (!ok || PointCount != kTrackPoints) {
      state.SkipWithError("the GPX file was not read whole");
      break;
    }
    const auto t1 = std::chrono::steady_clock::now();
    Select_By_Date(from, to, false);
    selecting = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
    if (!Write_GPX_File(dir.filePath("ours.gpx"), gpx::Tracks, true)) {
      state.SkipWithError("the selection was not written");
      break;
    }
    ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.counters["selected"] = SelectedPointCount;
  }
  if (state.error_occurred()) return;
  state.counters["ours_s"] = ours;
  state.counters["selection_alone_s"] = selecting;
  const Peer_Run filter = Run_Peer(state, "gpsbabel",
                                   {"-i", "gpx", "-f", f.fileName(), "-x", "track,start=" + utc(from) + ",stop=" + utc(to), "-o",
                                    "gpx", "-F", dir.filePath("in.gpx")});
  if (!filter.ok) return;
  state.counters["track_filter_s"] = filter.ms / 1000;
  state.counters["ratio"] = ours > 0 ? filter.ms / 1000 / ours : 0;
}
BENCHMARK(DateFilterBesideTrackFilter)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return Run_Benchmarks(argc, argv); }
