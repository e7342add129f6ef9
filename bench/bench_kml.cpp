// Writing and reading a KML file of 1,000,000 track points, with gpsbabel in the same run:
// its KML writer on the same points (reading our GPX of them and writing KML, less the
// read alone) against our document write without the syncs of a save, as gpsbabel
// writes (the save is timed too), and its KML to KML conversion against our write plus
// read; and reading 100,000 placemarks that share styles by id.
// Run by hand: build with -DQLR_BENCH=ON (Release), then bin/bench_kml.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/kml_file.h"
#include "formats/exchange/kml_format.h"
#include "platform/xml_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/fixture.h"

#include <sys/resource.h>

namespace {

constexpr std::int32_t kPoints = 1'000'000, kTracks = 10, kPlacemarks = 100'000;

void buildStore() {
  Fill_Line_Tracks(kPoints, kTracks, false);
}

double oursMs = 0, saveMs = 0, writeMs = 0;

void BM_WriteKml(benchmark::State& state) {
  buildStore();
  CurrentFileName = folder().filePath("big.kml");
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    QString target;
    benchmark::DoNotOptimize(Write_KML_File(target, false, 0));
    oursMs = saveMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * QFile(CurrentFileName).size());
  state.counters["peak_MiB"] = peakRssMiB();
  // The same points as GPX for gpsbabel's KML writer.
  CurrentFileName = folder().filePath("same.gpx");
  Write_GPX_File(7, false);
}

// The document alone into a plain file, without the syncs of a save: what gpsbabel does.
void BM_WriteKmlDocument(benchmark::State& state) {
  QFile file(folder().filePath("plain.kml"));
  QElapsedTimer t;
  std::vector<kml::ImageCopy> copies;
  for (auto _ : state) {
    t.start();
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    XmlWriter w(&file);
    kml::Write_Document(w, false, 0, kml::View{}, copies);
    benchmark::DoNotOptimize(w.Ok());
    file.close();
    writeMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_ReadKml(benchmark::State& state) {
  CurrentFileName = folder().filePath("big.kml");
  QElapsedTimer t;
  double readMs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    t.start();
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_KML_File(last));
    readMs = double(t.elapsed());
  }
  oursMs += readMs;
  state.counters["points"] = PointCount;
  state.counters["peak_MiB"] = peakRssMiB();
}

// gpsbabel's KML writer: our points read from GPX and written as KML, less the read alone.
void BM_GpsbabelKmlWriter(benchmark::State& state) {
  const QString in = folder().filePath("same.gpx"), out = folder().filePath("babel.kml");
  double convertMs = 0, readMs = 0;
  for (auto _ : state) {
    readMs = Timed_Peer(state, QStringLiteral("gpsbabel"), {"-t", "-i", "gpx", "-f", in});
    convertMs = Timed_Peer(state, QStringLiteral("gpsbabel"), {"-t", "-i", "gpx", "-f", in, "-o", "kml,points=0", "-F", out});
  }
  if (readMs < 0 || convertMs < 0) return;
  state.counters["ours_save_ms"] = saveMs;
  state.counters["ours_write_ms"] = writeMs;
  state.counters["gpsbabel_write_ms"] = convertMs - readMs;
  state.counters["gpsbabel_gpx_to_kml_ms"] = convertMs;
  state.counters["ratio"] = writeMs > 0 ? (convertMs - readMs) / writeMs : 0;
}

// gpsbabel reading our file and writing it as KML again.
void BM_GpsbabelKml(benchmark::State& state) {
  const QString in = folder().filePath("big.kml"), out = folder().filePath("out.kml");
  double babelMs = 0;
  for (auto _ : state)
    babelMs = Timed_Peer(state, QStringLiteral("gpsbabel"), {"-t", "-i", "kml", "-f", in, "-o", "kml,points=0", "-F", out});
  if (babelMs < 0) return;
  state.counters["ours_write_plus_read_ms"] = oursMs;
  state.counters["gpsbabel_ms"] = babelMs;
  state.counters["ratio"] = oursMs > 0 ? babelMs / oursMs : 0;
}

void BM_ReadSharedStyles(benchmark::State& state) {
  const QString file = folder().filePath("styles.kml");
  {
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    QByteArray b = "<?xml version='1.0'?><kml xmlns='http://earth.google.com/kml/2.0'><Document>";
    for (int k = 0; k < kPlacemarks; ++k)
      b += "<Style id='s" + QByteArray::number(k) + "'><LineStyle><color>ff00" + QByteArray::number(10 + k % 80) +
           "00</color><width>2</width></LineStyle></Style>";
    for (int k = 0; k < kPlacemarks; ++k)
      b += "<Placemark><name>P" + QByteArray::number(k) + "</name><styleUrl>#s" + QByteArray::number(kPlacemarks - 1 - k) +
           "</styleUrl><LineString><coordinates>1,1,0 2,2,0</coordinates></LineString></Placemark>";
    b += "</Document></kml>";
    f.write(b);
  }
  CurrentFileName = file;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_KML_File(last));
  }
  state.counters["tracks"] = TrackCount;
  state.counters["peak_MiB"] = peakRssMiB();
}

BENCHMARK(BM_WriteKml)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WriteKmlDocument)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadKml)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GpsbabelKmlWriter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_GpsbabelKml)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadSharedStyles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
