// Writing and reading a GPX file of 1,000,000 track points in 100 tracks (ele and time on
// every point), with gpsbabel on the same file in the same run: its conversion
// (gpsbabel -i gpx -f X -o gpx -F Y) against our read plus write, and its writer alone
// (the conversion less a read with no output) against our document write without the
// syncs of a save, as gpsbabel writes; the save itself is timed too.
// Every row is on the wall clock: the read parses in parts on threads of its own. The read
// is also timed pinned to one core, four cores and all the cores this process may use,
// beside expat alone on the same file (an empty handler, the parser's own speed; also with
// namespace processing, which a file declaring namespaces below its root needs), in
// rounds taken in turn so that a changing load falls on every side alike. The reader goes
// beyond the parser where it reads track points from their bytes (see
// SaxPartWork::Items_Ahead); our XML layer alone, with a handler that does nothing and
// so reads nothing ahead, is timed beside it.
// Run by hand: build with -DQLR_BENCH=ON (Release), then bin/bench_gpx; QLR_BENCH_GPX names
// a file written by an earlier run to read instead of writing one.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "formats/exchange/gpx_file.h"
#include "formats/exchange/gpx_format.h"
#include "platform/cores.h"
#include "platform/xml_sax.h"
#include "platform/xml_writer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <expat.h>
#include <vector>

#include "bench/fixture.h"

#include <sys/resource.h>

namespace {

const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 100;

void buildStore() {
  Fill_Line_Tracks(kPoints, kTracks, true);
}

double saveMs = 0, writeMs = 0, readMs = 0;

// The file the reads take: written by BM_WriteGpx, or here when a read is run alone
// (--benchmark_filter), so that no read depends on the order the benchmarks run in.
QString bigGpx() {
  // A file kept from an earlier run, so that a profile of the reads holds no writing.
  const QString kept = qEnvironmentVariable("QLR_BENCH_GPX");
  if (!kept.isEmpty() && QFile::exists(kept)) return kept;
  const QString path = folder().filePath("big.gpx");
  if (!QFile::exists(path)) {
    buildStore();
    Write_GPX_File(path, gpx::AllKinds, false);
  }
  return path;
}

void BM_WriteGpx(benchmark::State& state) {
  buildStore();
  QElapsedTimer t;
  for (auto _ : state) {
    t.start();
    benchmark::DoNotOptimize(Write_GPX_File(folder().filePath("big.gpx"), gpx::AllKinds, false));
    saveMs = double(t.elapsed());
  }
  state.SetBytesProcessed(state.iterations() * QFile(folder().filePath("big.gpx")).size());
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
  CurrentFileName = bigGpx();
  QElapsedTimer t;
  double ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    t.start();
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_GPX_File(CurrentFileName, gpx::AllKinds));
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

// One run of `job` (false: it failed): seconds on the wall clock, of CPU in the process (every
// thread) and of CPU on the calling thread, where the handler runs. The CPU times hold up
// under a load that the wall clock does not: a read in parts goes no faster than the
// calling thread's share, nor than the process's CPU time spread over its cores.
struct Timed {
  bool ok = false;
  double wall = 0, cpu = 0, caller = 0;
};
template <class Job>
Timed timed(int cores, Job job) {
  auto processCpu = [] {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  };
  auto threadCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
  };
  Core_Pin pin(cores);
  Timed r;
  const double cpu0 = processCpu(), caller0 = threadCpu();
  QElapsedTimer t;
  t.start();
  r.ok = job();
  r.wall = double(t.nsecsElapsed()) / 1e9;
  r.cpu = processCpu() - cpu0;
  r.caller = threadCpu() - caller0;
  return r;
}

// expat alone on a file: handlers that do nothing, the file read piece by piece into the
// parser's buffer as our reader does; a plain parser as our reader runs on a GPX file, or
// (namespaces) one with namespace processing, as it runs where a file needs it.
bool expatAlone(const QString& path, bool namespaces = false) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  XML_Parser parser = namespaces ? XML_ParserCreateNS(nullptr, '\x01') : XML_ParserCreate(nullptr);
  XML_SetElementHandler(
      parser, [](void*, const XML_Char*, const XML_Char**) {}, [](void*, const XML_Char*) {});
  XML_SetCharacterDataHandler(parser, [](void*, const XML_Char*, int) {});
  bool ok = true;
  for (;;) {
    void* room = XML_GetBuffer(parser, 1 << 18);
    const qint64 n = room ? file.read(static_cast<char*>(room), 1 << 18) : -1;
    if (n < 0 || XML_ParseBuffer(parser, int(n), n == 0) != XML_STATUS_OK) ok = false;
    if (!ok || n == 0) break;
  }
  XML_ParserFree(parser);
  return ok;
}

// Our reader into an emptied store (emptied outside the time), pinned to `cores` (0: all).
Timed pinnedRead(int cores, int& threads, std::vector<std::int32_t>& points) {
  emptyStore();
  const Timed r = timed(cores, [&] {
    threads = Sax_Parts().Threads();
    std::int32_t last = 0;
    bool ok = false;
    Read_GPX_File(CurrentFileName, gpx::AllKinds, &ok);
    return ok;
  });
  points.push_back(PointCount);
  return r;
}

// Our XML layer alone with a handler that does nothing: in parts, what is left when the
// handler costs nothing.
bool saxAlone(const QString& path) {
  struct Nothing : SaxContentHandler {} nothing;
  return Sax_Parse_File(path, nothing, "</trkpt>").ok;
}

// MB/s on the wall clock at one core, four cores and all cores, beside expat alone and our
// XML layer alone (best and median of the rounds, each row's share of expat's and of the
// one-core speed), and the CPU milliseconds per MB, the least of the rounds: of the process
// and of its calling thread. The cores this process may use and the threads each read ran
// on are shown too: four cores need four usable ones, all cores are read on eight threads
// at most.
void BM_ReadGpxByCores(benchmark::State& state) {
  CurrentFileName = bigGpx();
  const double mb = double(QFile(CurrentFileName).size()) / 1e6;
  const int rounds = Sized(3, 1);
  std::vector<double> expat, expatNs, sax, saxAll, one, four, all;
  std::vector<double> expatCpu, oneCpu, fourCpu, fourCaller, allCpu, allCaller;
  int threadsOne = 0, threadsFour = 0, threadsAll = 0;
  std::vector<std::int32_t> points;
  for (auto _ : state) {
    for (int round = 0; round < rounds; ++round) {
      const Timed e = timed(1, [] { return expatAlone(CurrentFileName); });
      const Timed eNs = timed(1, [] { return expatAlone(CurrentFileName, true); });
      const Timed x = timed(1, [] { return saxAlone(CurrentFileName); });
      const Timed xAll = timed(0, [] { return saxAlone(CurrentFileName); });
      const Timed r1 = pinnedRead(1, threadsOne, points), r4 = pinnedRead(4, threadsFour, points),
                  rAll = pinnedRead(0, threadsAll, points);
      if (!e.ok || !eNs.ok || !x.ok || !xAll.ok || !r1.ok || !r4.ok || !rAll.ok) {
        state.SkipWithError("the file did not parse");
        return;
      }
      expat.push_back(mb / e.wall);
      expatNs.push_back(mb / eNs.wall);
      sax.push_back(mb / x.wall);
      saxAll.push_back(mb / xAll.wall);
      one.push_back(mb / r1.wall);
      four.push_back(mb / r4.wall);
      all.push_back(mb / rAll.wall);
      expatCpu.push_back(1e3 * e.cpu / mb);
      oneCpu.push_back(1e3 * r1.cpu / mb);
      fourCpu.push_back(1e3 * r4.cpu / mb);
      fourCaller.push_back(1e3 * r4.caller / mb);
      allCpu.push_back(1e3 * rAll.cpu / mb);
      allCaller.push_back(1e3 * rAll.caller / mb);
    }
  }
  if (points.empty() || points.front() <= 0 || std::count(points.begin(), points.end(), points.front()) != std::ptrdiff_t(points.size())) {
    state.SkipWithError("the reads did not all give the same points");
    return;
  }
  auto best = [](std::vector<double> v) { return *std::max_element(v.begin(), v.end()); };
  auto least = [](std::vector<double> v) { return *std::min_element(v.begin(), v.end()); };
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.SetBytesProcessed(std::int64_t(mb * 1e6) * std::int64_t(one.size() + four.size() + all.size()));
  state.counters["usable_cores"] = Usable_Cores();
  state.counters["threads_1_4_all"] = threadsOne * 100 + threadsFour * 10 + threadsAll;
  state.counters["expat_MBps"] = median(expat);
  state.counters["expat_best"] = best(expat);
  state.counters["expat_ns_MBps"] = median(expatNs);
  state.counters["sax_alone_MBps"] = median(sax);
  state.counters["sax_alone_all_MBps"] = median(saxAll);
  state.counters["one_core_MBps"] = median(one);
  state.counters["one_core_best"] = best(one);
  state.counters["four_cores_MBps"] = median(four);
  state.counters["four_cores_best"] = best(four);
  state.counters["all_cores_MBps"] = median(all);
  state.counters["all_cores_best"] = best(all);
  state.counters["one_core_vs_expat"] = median(one) / median(expat);
  state.counters["one_core_vs_expat_ns"] = median(one) / median(expatNs);
  state.counters["four_vs_one"] = median(four) / median(one);
  state.counters["all_vs_one"] = median(all) / median(one);
  state.counters["expat_cpu_ms_MB"] = least(expatCpu);
  state.counters["one_core_cpu_ms_MB"] = least(oneCpu);
  state.counters["four_cpu_ms_MB"] = least(fourCpu);
  state.counters["four_caller_ms_MB"] = least(fourCaller);
  state.counters["all_cpu_ms_MB"] = least(allCpu);
  state.counters["all_caller_ms_MB"] = least(allCaller);
}

// The read pinned to one core, and to four, alone: the rows to profile the reader by (perf
// record bin/bench_gpx --benchmark_filter=Pinned/1); BM_ReadGpxByCores sets them beside
// expat.
void BM_ReadGpxPinned(benchmark::State& state) {
  CurrentFileName = bigGpx();
  const int cores = int(state.range(0));
  const double mb = double(QFile(CurrentFileName).size()) / 1e6;
  std::vector<double> one;
  std::vector<std::int32_t> points;
  int threads = 0;
  for (auto _ : state) {
    const Timed r = pinnedRead(cores, threads, points);
    if (!r.ok) {
      state.SkipWithError("the file did not parse");
      return;
    }
    one.push_back(mb / r.wall);
  }
  std::sort(one.begin(), one.end());
  state.counters["MBps"] = one[one.size() / 2];
  state.counters["MB"] = mb;
  state.counters["points"] = points.empty() ? 0 : points.front();
}

// gpsbabel reading our file, and reading it and writing it as GPX again.
void BM_GpsbabelGpx(benchmark::State& state) {
  const QString in = bigGpx(), out = folder().filePath("out.gpx");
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
BENCHMARK(BM_ReadGpxByCores)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ReadGpxPinned)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(Sized(5, 1))->UseRealTime();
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
