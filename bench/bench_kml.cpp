// Writing and reading a KML file of 1,000,000 track points, with gpsbabel in the same run on
// whole conversions, read and write on both sides: the same points from GPX to KML (ours
// reads the GPX and writes the KML document without the syncs of a save, as gpsbabel
// writes), and KML to KML (ours: the document write plus the read); the save is timed too.
// And reading 100,000 placemarks that share styles by id. Every row is on the wall clock:
// the readers parse in parts on threads of their own.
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

const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 10, kPlacemarks = Sized(100'000, 2'000);

void buildStore() {
  Fill_Line_Tracks(kPoints, kTracks, false);
}

double saveMs = 0, writeMs = 0, readMs = 0, gpxToKmlMs = 0;

void BM_WriteKml(benchmark::State& state) {
  buildStore();
  const QString kml = folder().filePath("big.kml");
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    benchmark::DoNotOptimize(Write_KML_File(kml, false, 0));
    saveMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * QFile(kml).size());
  state.counters["peak_MiB"] = peakRssMiB();
  // The same points as GPX for gpsbabel's KML writer.
  Write_GPX_File(folder().filePath("same.gpx"), gpx::AllKinds, false);
}

// The document alone into a plain file, without the syncs of a save: what gpsbabel does.
void BM_WriteKmlDocument(benchmark::State& state) {
  QFile file(folder().filePath("plain.kml"));
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    XmlWriter w(&file);
    kml::Write_Document(w, false, 0, kml::View{}, {});
    benchmark::DoNotOptimize(w.Ok());
    file.close();
    writeMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
}

void BM_ReadKml(benchmark::State& state) {
  QElapsedTimer t;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    t.start();
    benchmark::DoNotOptimize(Read_KML_File(folder().filePath("big.kml")));
    readMs = double(t.elapsed());
  }
  state.counters["points"] = PointCount;
  state.counters["peak_MiB"] = peakRssMiB();
}

// Our GPX to KML conversion of the points: the GPX read into an emptied store, then the KML
// document into a plain file.
void BM_GpxToKml(benchmark::State& state) {
  QFile file(folder().filePath("ours.kml"));
  QElapsedTimer t;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    t.start();
    bool read = false;
    Read_GPX_File(folder().filePath("same.gpx"), gpx::AllKinds, &read);
    if (!read || PointCount != kPoints) {
      state.SkipWithError("the GPX file was not read whole");
      break;
    }
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    XmlWriter w(&file);
    kml::Write_Document(w, false, 0, kml::View{}, {});
    benchmark::DoNotOptimize(w.Ok());
    file.close();
    gpxToKmlMs = double(t.elapsed());
  }
}

// gpsbabel on the same conversion, and its KML to KML one on our file beside our document
// write plus read.
void BM_GpsbabelGpxToKml(benchmark::State& state) {
  const QString in = folder().filePath("same.gpx"), out = folder().filePath("babel.kml");
  double babelMs = 0;
  for (auto _ : state) {
    const Peer_Run run = Run_Peer(state, QStringLiteral("gpsbabel"), {"-t", "-i", "gpx", "-f", in, "-o", "kml,points=0", "-F", out});
    if (!run.ok) return;
    babelMs = run.ms;
  }
  state.counters["ours_ms"] = gpxToKmlMs;
  state.counters["gpsbabel_ms"] = babelMs;
  state.counters["ratio"] = gpxToKmlMs > 0 ? babelMs / gpxToKmlMs : 0;
}

void BM_GpsbabelKmlToKml(benchmark::State& state) {
  const QString in = folder().filePath("big.kml"), out = folder().filePath("out.kml");
  double babelMs = 0;
  for (auto _ : state) {
    const Peer_Run run = Run_Peer(state, QStringLiteral("gpsbabel"), {"-t", "-i", "kml", "-f", in, "-o", "kml,points=0", "-F", out});
    if (!run.ok) return;
    babelMs = run.ms;
  }
  const double oursMs = writeMs + readMs;
  state.counters["ours_write_plus_read_ms"] = oursMs;
  state.counters["ours_save_ms"] = saveMs;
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
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    benchmark::DoNotOptimize(Read_KML_File(file));
  }
  state.counters["tracks"] = TrackCount;
  state.counters["peak_MiB"] = peakRssMiB();
}

BENCHMARK(BM_WriteKml)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WriteKmlDocument)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadKml)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GpsbabelKmlToKml)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GpxToKml)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GpsbabelGpxToKml)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadSharedStyles)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  return Run_Benchmarks(argc, argv);
}
