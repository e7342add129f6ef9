// The GIS exchange: a 1,000,000-vertex track written and read as DXF, with GDAL's ogr2ogr
// converting our DXF to a shapefile in the same run; 1,000,000 waypoints written and read
// as a shapefile; a shapefile of 1,000 lines of 1,000 vertices opened and saved again,
// beside ogr2ogr converting the same file to a shapefile, each a whole process pinned to the
// same cores, ours with the syncs of a save and without them (ogr2ogr makes none), with the
// peak memory of each; our open and save in process is printed apart; 1,000,000
// grid-to-geographic conversions with the
// ellipsoid switched around every point or once for all. Run by hand: build with
// -DQLR_BENCH=ON, then bin/bench_gis.

#include "core/coordinates.h"
#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/gis/dxf/dxf_file.h"
#include "formats/gis/gis_import.h"
#include "formats/gis/shapefile/shp_file.h"
#include "formats/importfile.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/fixture.h"
#include "bench/sync_switch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The import and export windows answer as each case scripts them.
ScriptedDialogs& Bench_Dialogs() {
  static ScriptedDialogs dialogs;
  return dialogs;
}

const std::int32_t kCount = Sized(1'000'000, 10'000);

void buildTrack() {
  emptyStore();
  Grow_Data_Arrays_To(0, kCount);
  PointCount = kCount;
  std::int32_t pos = 0;
  Add_Track_Header(pos);
  for (std::int32_t i = 1; i <= kCount; ++i) {
    PointLat[size_t(i)] = -23 + i * 1e-7;
    PointLon[size_t(i)] = -46 + i * 1e-7;
    PointAltitude[size_t(i)] = float(i % 1000);
    PointOwner[size_t(i)] = 1;
  }
  PointOwner[size_t(kCount) + 1] = 0;
}

void buildWaypoints() {
  emptyStore();
  Grow_Data_Arrays_To(kCount, 0);
  WaypointCount = kCount;
  for (std::int32_t i = 1; i <= kCount; ++i) {
    WaypointLat[size_t(i)] = -23 + i * 1e-7;
    WaypointLon[size_t(i)] = -46 + i * 1e-7;
    WaypointName[size_t(i)] = QString("WPT%1").arg(i);
    WaypointIcon[size_t(i)] = 18;
    WaypointStyleIndex[size_t(i)] = 1;
  }
}

qint64 fileSize(const QString& path) { return QFile(path).size(); }

void answerGeographic() {
  Bench_Dialogs().Drive_Windows_Of<importfile>([](importfile& w) {
    w.List2->setCurrentRow(0);
    w.Command1_Click();
  });
}

// The options of the exports measured: one layer in black and white, geographic, texts
// 100 m high; or the kind of data alone.
ExportOptions dxfOptions() {
  ExportOptions o;
  o.textHeight = 100;
  return o;
}
ExportOptions dataOptions(ExportData kind) {
  ExportOptions o;
  o.data = kind;
  return o;
}

// The track made: polylines of the track, as the peer reads it.
QString prepareDxfWrite() {
  buildTrack();
  return folder().filePath("track.dxf");
}

// Our DXF of the track, written first when missing, so that a benchmark that reads it also
// runs alone (--benchmark_filter).
QString trackDxf() {
  const QString file = folder().filePath("track.dxf");
  if (!QFile::exists(file)) {
    Write_DXF_File(prepareDxfWrite(), dxfOptions());
  }
  return file;
}

void BM_DxfWriteTrack(benchmark::State& state) {
  const QString file = prepareDxfWrite();
  for (auto _ : state) benchmark::DoNotOptimize(Write_DXF_File(file, dxfOptions()));
  state.SetBytesProcessed(state.iterations() * fileSize(file));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_DxfReadTrack(benchmark::State& state) {
  const QString file = trackDxf();
  answerGeographic();
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_DXF_File(file, last));
  }
  if (PointCount != kCount) state.SkipWithError("the track did not come back whole");
  state.SetBytesProcessed(state.iterations() * fileSize(file));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Ogr2ogrDxfToShapefile(benchmark::State& state) {
  const QString in = trackDxf();
  if (!QFile::exists(in)) {
    state.SkipWithError("our DXF is missing");
    return;
  }
  QDir().mkpath(folder().filePath("ogr"));
  const QString out = folder().filePath("ogr/track.shp");
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* e : {"shp", "shx", "dbf", "prj"}) QFile::remove(folder().filePath(QString("ogr/track.") + e));
    state.ResumeTiming();
    if (!Run_Peer(state, "ogr2ogr", {"-f", "ESRI Shapefile", out, in}).ok) break;
  }
  state.SetBytesProcessed(state.iterations() * fileSize(in));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ShapefileWritePoints(benchmark::State& state) {
  buildWaypoints();
  for (auto _ : state) benchmark::DoNotOptimize(Write_Shapefile(folder().filePath("points.shp"), dataOptions(ExportData::Waypoints)));
  state.SetBytesProcessed(state.iterations() * (fileSize(folder().filePath("points.shp")) + fileSize(folder().filePath("points.dbf"))));
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_ShapefileReadPoints(benchmark::State& state) {
  Bench_Dialogs().Drive_Windows_Of<importfile>([](importfile& w) {
    w.List2->setCurrentRow(0);
    w.Option1[0]->click();
    w.List1->setCurrentRow(1);
    w.Command1_Click();
  });
  const QString file = folder().filePath("points.shp");
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_Shapefile(file, last));
  }
  if (WaypointCount != kCount) state.SkipWithError("the points did not come back whole");
  state.SetBytesProcessed(state.iterations() * (fileSize(file) + fileSize(folder().filePath("points.dbf"))));
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The lines of the open-and-save case: kLineCount named lines of equal length.
const std::int32_t kLineCount = Sized(1000, 20);

void answerLines() {
  Bench_Dialogs().Drive_Windows_Of<importfile>([](importfile& w) {
    w.List2->setCurrentRow(0);
    w.Command1_Click();
  });
}

// The shapefile both sides start from, written once by our own writer.
QString lineShapefile() {
  const QString path = folder().filePath("lines.shp");
  if (QFile::exists(path)) return path;
  Fill_Line_Tracks(kCount, kLineCount, false);
  for (std::int32_t t = 1; t <= TrackCount; ++t) TrackName[size_t(t)] = QStringLiteral("Line %1").arg(t);
  answerLines();
  if (!Write_Shapefile(path, dataOptions(ExportData::Lines))) qFatal("the lines shapefile was not written");
  emptyStore();
  return path;
}

// The job measured: the shapefile opened into an empty store and saved again as lines.
bool openAndSave(const QString& in, const QString& out) {
  emptyStore();
  answerLines();
  std::int32_t last = 0;
  if (!Read_Shapefile(in, last) || PointCount != kCount) return false;
  return Write_Shapefile(out, dataOptions(ExportData::Lines));
}

struct Figures {
  std::vector<double> ms, peak;
  static double min(std::vector<double> v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
  static double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  }
};
Figures ours, oursAlone, oursUnsynced, peer;

// A shapefile's main file and its companions, gone.
void removeShapefile(const QString& main) {
  const QString base = main.chopped(3);
  for (const char* e : {"shp", "shx", "dbf", "prj", "cpg"}) QFile::remove(base + QLatin1String(e));
}

bool sameFile(const QString& a, const QString& b) {
  QFile x(a), y(b);
  return x.open(QIODevice::ReadOnly) && y.open(QIODevice::ReadOnly) && x.readAll() == y.readAll();
}

void BM_ShapefileOpenSave(benchmark::State& state) {
  const QString in = lineShapefile(), out = folder().filePath("ours/lines.shp");
  QDir().mkpath(folder().filePath("ours"));
  ours.ms.clear();
  QElapsedTimer t;
  for (auto _ : state) {
    // Saved as new files, as ogr2ogr's are.
    removeShapefile(out);
    t.start();
    const bool ok = openAndSave(in, out);
    ours.ms.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!ok) {
      state.SkipWithError("the shapefile was not opened and saved");
      break;
    }
  }
  emptyStore();
  state.counters["min_ms"] = Figures::min(ours.ms);
  state.counters["median_ms"] = Figures::median(ours.ms);
}

// The same job as a whole process (this program in its job mode), pinned to the cores
// ogr2ogr is given, with the syncs of a save and (QLR_BENCH_NO_SYNC) without them, in turn;
// its peak too.
void BM_ShapefileOpenSaveAlone(benchmark::State& state) {
  const QString in = lineShapefile(), out = folder().filePath("alone/lines.shp");
  QDir().mkpath(folder().filePath("alone"));
  oursAlone = {};
  oursUnsynced = {};
  QProcessEnvironment unsynced = QProcessEnvironment::systemEnvironment();
  unsynced.insert(QStringLiteral("QLR_BENCH_NO_SYNC"), QStringLiteral("1"));
  const QStringList job{QStringLiteral("-c"), Peer_Cores(), QCoreApplication::applicationFilePath(),
                        QStringLiteral("--open-save"), in, out};
  for (auto _ : state) {
    state.PauseTiming();
    removeShapefile(out);
    state.ResumeTiming();
    const Peer_Run run = Run_Peer_Measured(state, QStringLiteral("taskset"), job);
    if (!run.ok) return;
    state.PauseTiming();
    removeShapefile(out);
    const Peer_Run bare = Run_Peer(state, QStringLiteral("taskset"), job, 30 * 60 * 1000, unsynced);
    state.ResumeTiming();
    if (!bare.ok) return;
    oursAlone.ms.push_back(run.ms);
    oursAlone.peak.push_back(Peak_MiB(run));
    oursUnsynced.ms.push_back(bare.ms);
  }
  state.counters["process_min_ms"] = Figures::min(oursAlone.ms);
  state.counters["process_median_ms"] = Figures::median(oursAlone.ms);
  state.counters["unsynced_median_ms"] = Figures::median(oursUnsynced.ms);
  state.counters["peak_MiB"] = Figures::median(oursAlone.peak);
}

void BM_Ogr2ogrShapefileToShapefile(benchmark::State& state) {
  // Our side is timed by the two rows before, in the same run.
  if (ours.ms.empty() || oursAlone.peak.empty()) {
    state.SkipWithError("our open and save did not run: choose them too (--benchmark_filter=Shapefile)");
    return;
  }
  const QString in = lineShapefile();
  QDir().mkpath(folder().filePath("ogrlines"));
  const QString out = folder().filePath("ogrlines/lines.shp");
  peer = {};
  for (auto _ : state) {
    state.PauseTiming();
    removeShapefile(out);
    state.ResumeTiming();
    const Peer_Run run = Run_Peer_Measured(state, QStringLiteral("taskset"),
                                           {QStringLiteral("-c"), Peer_Cores(), QStringLiteral("ogr2ogr"), QStringLiteral("-f"),
                                            QStringLiteral("ESRI Shapefile"), out, in});
    if (!run.ok) return;
    peer.ms.push_back(run.ms);
    peer.peak.push_back(Peak_MiB(run));
  }
  // Our saved main and index files are the ones ogr2ogr writes of the same lines.
  for (const char* e : {".shp", ".shx"}) {
    if (!sameFile(folder().filePath(QString("ours/lines") + e), folder().filePath(QString("ogrlines/lines") + e)))
      state.SkipWithError((std::string("our ") + e + " differs from ogr2ogr's").c_str());
  }
  // Whole process against whole process; the open and save in process apart.
  const double oursMs = Figures::median(oursAlone.ms), unsyncedMs = Figures::median(oursUnsynced.ms);
  const double peerMs = Figures::median(peer.ms);
  const double oursPeak = Figures::median(oursAlone.peak), peerPeak = Figures::median(peer.peak);
  std::printf("whole processes on cores %s, least / median of %zu: ogr2ogr %.1f / %.1f ms; ours %.1f / %.1f ms "
              "(ratio %.2f), without the syncs %.1f / %.1f ms (ratio %.2f); ours in process %.1f / %.1f ms\n",
              Peer_Cores().toUtf8().constData(), peer.ms.size(), Figures::min(peer.ms), peerMs, Figures::min(oursAlone.ms),
              oursMs, peerMs > 0 ? oursMs / peerMs : 0, Figures::min(oursUnsynced.ms), unsyncedMs,
              peerMs > 0 ? unsyncedMs / peerMs : 0, Figures::min(ours.ms), Figures::median(ours.ms));
  std::fflush(stdout);
  state.counters["ours_process_min_ms"] = Figures::min(oursAlone.ms);
  state.counters["ours_process_median_ms"] = oursMs;
  state.counters["ours_unsynced_median_ms"] = unsyncedMs;
  state.counters["ours_in_process_median_ms"] = Figures::median(ours.ms);
  state.counters["ogr2ogr_min_ms"] = Figures::min(peer.ms);
  state.counters["ogr2ogr_median_ms"] = peerMs;
  state.counters["time_ratio"] = peerMs > 0 ? oursMs / peerMs : 0;
  state.counters["unsynced_time_ratio"] = peerMs > 0 ? unsyncedMs / peerMs : 0;
  state.counters["ours_peak_MiB"] = oursPeak;
  state.counters["ogr2ogr_peak_MiB"] = peerPeak;
  state.counters["peak_ratio"] = peerPeak > 0 ? oursPeak / peerPeak : 0;
}

void gridToGeo(benchmark::State& state, bool perPoint) {
  CurrentGrid = 0;
  qlrlib::LoadSystemVars(10, 0);
  gis::ImportFrame frame;
  frame.kind = gis::ImportFrame::Grid;
  frame.datum = 222;  // another ellipsoid, so the switch is real
  frame.zone = "23K";
  std::vector<double> east(size_t(kCount) + 1), north(size_t(kCount) + 1);
  for (auto _ : state) {
    state.PauseTiming();
    for (std::int32_t i = 1; i <= kCount; ++i) {
      east[size_t(i)] = 300000 + (i % 1000) * 100.0;
      north[size_t(i)] = 7400000 + (i / 1000) * 100.0;
    }
    state.ResumeTiming();
    gis::Convert_Range(frame, east, north, 1, size_t(kCount), perPoint);
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_GridToGeoEllipsoidPerPoint(benchmark::State& state) { gridToGeo(state, true); }
void BM_GridToGeoEllipsoidOnce(benchmark::State& state) { gridToGeo(state, false); }

BENCHMARK(BM_DxfWriteTrack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_DxfReadTrack)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Ogr2ogrDxfToShapefile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ShapefileWritePoints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ShapefileReadPoints)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ShapefileOpenSave)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ShapefileOpenSaveAlone)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_Ogr2ogrShapefileToShapefile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GridToGeoEllipsoidPerPoint)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GridToGeoEllipsoidOnce)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  Install_Dialogs(&Bench_Dialogs());
  Load_English_Texts();
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  MaxGridIndex = qlrlib::GetNumMaxParameters(2);
  CoordinateFormat = "dd.ddddd";
  AltitudeUnitName = "m";
  RecycleBinBackup = 0;
  // The job mode: one open and save, a whole process doing only that.
  Skip_Syncs() = qEnvironmentVariableIsSet("QLR_BENCH_NO_SYNC");
  if (argc == 4 && std::strcmp(argv[1], "--open-save") == 0) return openAndSave(argv[2], argv[3]) ? 0 : 1;
  return Run_Benchmarks(argc, argv);
}
