// Writing and reading a GPX file of 1,000,000 track points in 100 tracks (ele and time on
// every point), with gpsbabel on the same file in the same run: its conversion
// (gpsbabel -i gpx -f X -o gpx -F Y) against our read plus write, and its writer alone
// (the conversion less a read with no output) against our document write without the
// syncs of a save, as gpsbabel writes; the save itself is timed too.
// Every row is on the wall clock: the read parses in parts on threads of its own.
// Run by hand: build with -DQLR_BENCH=ON (Release), then bin/bench_gpx.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/gpx_format.h"
#include "platform/xml_sax.h"
#include "platform/xml_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/fixture.h"

#include <sys/resource.h>

namespace {

const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 100;

void buildStore() {
  Fill_Line_Tracks(kPoints, kTracks, true);
}

double saveMs = 0, writeMs = 0, readMs = 0;

void BM_WriteGpx(benchmark::State& state) {
  buildStore();
  CurrentFileName = folder().filePath("big.gpx");
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    benchmark::DoNotOptimize(Write_GPX_File(7, false));
    saveMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * QFile(CurrentFileName).size());
  state.counters["points_per_s"] = saveMs > 0 ? kPoints / (saveMs / 1000) : 0;
  state.counters["peak_MiB"] = peakRssMiB();
}

// The document alone into a plain file, without the syncs of a save: what gpsbabel does.
void BM_WriteGpxDocument(benchmark::State& state) {
  QFile file(folder().filePath("plain.gpx"));
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    XmlWriter w(&file);
    gpx::Write_Document(w, 7, false, 0);
    benchmark::DoNotOptimize(w.Ok());
    file.close();
    writeMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * file.size());
  state.counters["points_per_s"] = writeMs > 0 ? kPoints / (writeMs / 1000) : 0;
}

// Reads big.gpx into an emptied store under the benchmark's timing; the last read's
// milliseconds.
double timedReads(benchmark::State& state) {
  CurrentFileName = folder().filePath("big.gpx");
  QElapsedTimer t;
  double ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    t.start();
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_GPX_File(last, 7));
    ms = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * QFile(CurrentFileName).size());
  return ms;
}

// In parts side by side, as the program reads it.
void BM_ReadGpx(benchmark::State& state) {
  emptyStore();
  // The arrays at their size before the read is timed, so that the peak shows the reader.
  const double before = peakRssMiB();
  readMs = timedReads(state);
  state.counters["points"] = PointCount;
  state.counters["points_per_s"] = readMs > 0 ? kPoints / (readMs / 1000) : 0;
  state.counters["peak_MiB"] = peakRssMiB();
  state.counters["peak_before_MiB"] = before;
}

// The same read in one run on one core, and the parser alone on the same file with a
// handler that does nothing: the most one core gives with expat.
double oneCoreMs = 0, parserMs = 0;
void BM_ReadGpxOneCore(benchmark::State& state) {
  const SaxParts saved = Sax_Parts();
  Sax_Parts().threads = 1;
  oneCoreMs = timedReads(state);
  Sax_Parts() = saved;
}

void BM_ParserAloneOneCore(benchmark::State& state) {
  struct Nothing : SaxContentHandler {} nothing;
  const SaxParts saved = Sax_Parts();
  Sax_Parts().threads = 1;
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    benchmark::DoNotOptimize(Sax_Parse_File(folder().filePath("big.gpx"), nothing, "</trkpt>").ok);
    parserMs = double(t.elapsed());
  }
  Sax_Parts() = saved;
  state.SetBytesProcessed(state.iterations() * QFile(folder().filePath("big.gpx")).size());
  state.counters["ours_one_core_ms"] = oneCoreMs;
  state.counters["ours_in_parts_ms"] = readMs;
  state.counters["one_core_vs_parser"] = oneCoreMs > 0 ? parserMs / oneCoreMs : 0;
}

// gpsbabel reading our file, and reading it and writing it as GPX again.
void BM_GpsbabelGpx(benchmark::State& state) {
  const QString in = folder().filePath("big.gpx"), out = folder().filePath("out.gpx");
  double convertMs = 0, babelReadMs = 0;
  for (auto _ : state) {
    const Peer_Run read = Run_Peer(state, QStringLiteral("gpsbabel"), {"-i", "gpx", "-f", in});
    if (!read.ok) return;
    const Peer_Run convert = Run_Peer(state, QStringLiteral("gpsbabel"), {"-i", "gpx", "-f", in, "-o", "gpx", "-F", out});
    if (!convert.ok) return;
    babelReadMs = read.ms;
    convertMs = convert.ms;
  }
  const double babelWriteMs = convertMs - babelReadMs;
  state.counters["ours_save_ms"] = saveMs;
  state.counters["ours_write_ms"] = writeMs;
  state.counters["ours_read_ms"] = readMs;
  state.counters["ours_read_plus_write_ms"] = readMs + writeMs;
  state.counters["gpsbabel_convert_ms"] = convertMs;
  state.counters["gpsbabel_read_ms"] = babelReadMs;
  state.counters["gpsbabel_write_ms"] = babelWriteMs;
  state.counters["convert_ratio"] = readMs + writeMs > 0 ? convertMs / (readMs + writeMs) : 0;
  state.counters["write_ratio"] = writeMs > 0 ? babelWriteMs / writeMs : 0;
  state.counters["read_ratio"] = readMs > 0 ? babelReadMs / readMs : 0;
}

BENCHMARK(BM_WriteGpx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WriteGpxDocument)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadGpx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadGpxOneCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ParserAloneOneCore)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_GpsbabelGpx)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  return Run_Benchmarks(argc, argv);
}
