// The GIS exchange formats at size: the areas moved in front of the lines over 5,000
// alternating area and line tracks of 1,000,000 points, and the MapInfo import of 1,000,000
// coordinates (.mif and its .mid) beside GDAL's ogr2ogr reading the same pair into memory
// (-f Memory: read, nothing written) in the same run, each with its own peak memory.
// Run by hand: build with -DQLR_BENCH=ON, then QT_QPA_PLATFORM=offscreen bin/bench_gisexchange.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/gis/areas_first.h"
#include "formats/gis/mif/mif_file.h"
#include "formats/importfile.h"
#include "platform/app/dialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/fixture.h"

#include <sys/resource.h>

namespace {

// The import and export windows answer as each case scripts them.
ScriptedDialogs& Bench_Dialogs() {
  static ScriptedDialogs dialogs;
  return dialogs;
}

const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 5000;
// The MIF file: lines of 1,000 vertices.
const int kMifLines = Sized(1000, 20);

void alternatingTracks() {
  emptyStore();
  PointCount = kPoints;
  PointGrowBound = kPoints - 1;
  Grow_Data_Arrays();
  for (std::int32_t t = 1; t <= kTracks; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
    TrackStyle[size_t(t)] = t % 2 ? 1 : 17;
  }
  for (std::int32_t i = 1; i <= kPoints; ++i) {
    PointLat[size_t(i)] = -23 + i * 1e-7;
    PointLon[size_t(i)] = -46 + i * 1.3e-7;
    PointOwner[size_t(i)] = 1 + (i - 1) / (kPoints / kTracks);
  }
  PointOwner[size_t(kPoints) + 1] = 0;
}

void BM_AreasBeforeLines(benchmark::State& state) {
  double ms = 0;
  QElapsedTimer t;
  for (auto _ : state) {
    state.PauseTiming();
    alternatingTracks();
    state.ResumeTiming();
    t.start();
    benchmark::DoNotOptimize(Areas_Before_Lines());
    ms = double(t.elapsed());
  }
  state.counters["tracks"] = kTracks;
  state.counters["ms"] = ms;
  state.counters["first_is_area"] = TrackStyle[1] >= 17;
}

double mifMs = 0, ogrMs = 0, mifPeak = 0, ogrPeak = 0;

// kMifLines lines of 1,000 vertices and the attribute file with a name for each.
QString bigMif() {
  const QString path = folder().filePath("big.mif");
  if (QFile::exists(path)) return path;
  QFile f(path), mid(folder().filePath("big.mid"));
  if (!f.open(QIODevice::WriteOnly) || !mid.open(QIODevice::WriteOnly)) qFatal("cannot write the MIF pair");
  QByteArray text = "Version 300\nCharset \"WindowsLatin1\"\nDelimiter \",\"\nCoordSys Earth Projection 1, 104\n"
                    "Columns 1\n  NAME Char(20)\nData\n\n";
  QByteArray names;
  for (int o = 0; o < kMifLines; ++o) {
    text += "Pline 1000\n";
    for (int p = 0; p < 1000; ++p) {
      text += QByteArray::number(-46 + p * 1e-4 + o * 1e-3, 'f', 7) + ' ' + QByteArray::number(-23 - p * 1e-4, 'f', 7) + '\n';
    }
    text += "    Pen (1,2,255)\n";
    names += "\"Line " + QByteArray::number(o + 1) + "\"\n";
  }
  f.write(text);
  mid.write(names);
  return path;
}

void BM_ReadMif(benchmark::State& state) {
  const QString mif = bigMif();
  emptyStore();
  const double before = peakRssMiB();
  QElapsedTimer t;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    t.start();
    std::int32_t last = 0;
    if (!Read_MIF_File(mif, last)) state.SkipWithError("the MIF file was not read");
    mifMs = double(t.elapsed());
  }
  if (PointCount != kMifLines * 1000) state.SkipWithError("not every vertex was read");
  mifPeak = peakRssMiB();
  state.counters["points"] = PointCount;
  state.counters["points_per_s"] = mifMs > 0 ? PointCount / (mifMs / 1000) : 0;
  state.counters["peak_MiB"] = mifPeak;
  state.counters["peak_before_MiB"] = before;
}

// The peer reads the same pair into GDAL's memory driver; its peak is that of its process.
void BM_Ogr2ogrMemory(benchmark::State& state) {
  const QString in = bigMif();
  for (auto _ : state) {
    const Peer_Run ogr = Run_Peer_Measured(state, QStringLiteral("ogr2ogr"),
                                           {QStringLiteral("-f"), QStringLiteral("Memory"), QStringLiteral("memory"), in});
    if (!ogr.ok) return;
    ogrMs = ogr.ms;
    ogrPeak = Peak_MiB(ogr);
  }
  state.counters["ours_ms"] = mifMs;
  state.counters["ogr2ogr_ms"] = ogrMs;
  state.counters["ratio"] = mifMs > 0 ? ogrMs / mifMs : 0;
  state.counters["ours_peak_MiB"] = mifPeak;
  state.counters["ogr2ogr_peak_MiB"] = ogrPeak;
}

// The MIF import first, so that its peak is not the areas case's.
BENCHMARK(BM_ReadMif)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_Ogr2ogrMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_AreasBeforeLines)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The reader asks its import window for the attribute fields and the datum: OK each time.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  Install_Dialogs(&Bench_Dialogs());
  Bench_Dialogs().Drive_Windows_Of<importfile>([](importfile& w) { w.Command1_Click(); });
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  return Run_Benchmarks(argc, argv);
}
