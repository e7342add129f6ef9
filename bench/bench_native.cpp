// Writing (with and without the final sync) and reading a native data file of 5,000,000
// track points and 100,000 waypoints, plain and gzip, and the memory a load takes per track
// point. Rates are on the wall clock (a sync waits without using the processor); the CPU
// column shows the processor time beside it. One read() and one write() of the same bytes
// run in the same program (and one read() of the .qlz file), and the end prints our best
// times beside theirs with the ratio; the .qlz open is set against read() of the native
// bytes it unpacks to.
// Run by hand: build with -DQLR_BENCH=ON, then bin/bench_native --benchmark_repetitions=3.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/undo.h"
#include "core/variables.h"
#include "files/compressed.h"
#include "files/native_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/fixture.h"
#include "bench/sync_switch.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

const std::int32_t kPoints = Sized(5'000'000, 50'000), kWaypoints = Sized(100'000, 1'000), kTracks = 100;

void buildStore() {
  emptyStore();
  WaypointCount = kWaypoints;
  WaypointGrowBound = kWaypoints - 1;
  PointCount = kPoints;
  PointGrowBound = kPoints - 1;
  Grow_Data_Arrays();
  for (std::int32_t i = 1; i <= kWaypoints; ++i) {
    WaypointLat[size_t(i)] = -23 + i * 1e-5;
    WaypointLon[size_t(i)] = -46 + i * 1e-5;
    WaypointName[size_t(i)] = QString("WPT%1").arg(i);
    WaypointComment[size_t(i)] = "comment";
    WaypointIcon[size_t(i)] = 18;
    WaypointStyleIndex[size_t(i)] = 1;
  }
  for (std::int32_t t = 1; t <= kTracks; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
  }
  for (std::int32_t i = 1; i <= kPoints; ++i) {
    PointLat[size_t(i)] = -23 + i * 1e-7;
    PointLon[size_t(i)] = -46 + i * 1e-7;
    PointTime[size_t(i)] = i;
    PointAltitude[size_t(i)] = float(i % 1000);
    PointOwner[size_t(i)] = 1 + (i - 1) / (kPoints / kTracks);
  }
  PointOwner[size_t(kPoints) + 1] = 0;
}

qint64 fileSize(const QString& path) { return QFile(path).size(); }

// The best wall time of each row's timed part, for the ratios printed at the end.
std::map<std::string, double> best;

class Stopwatch {
 public:
  explicit Stopwatch(const char* row) : row_(row), start_(std::chrono::steady_clock::now()) {}
  ~Stopwatch() {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    auto [at, fresh] = best.try_emplace(row_, s);
    if (!fresh) at->second = std::min(at->second, s);
  }

 private:
  std::string row_;
  std::chrono::steady_clock::time_point start_;
};

double residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE));
}

// The high-water mark of this program's own memory. (The usage counters' maximum survives
// exec, so in a child started from a big parent it reports the parent's size.)
double peakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  double kib = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> kib;
      break;
    }
    status.ignore(1 << 12, '\n');
  }
  return kib * 1024.0;
}

void BM_WriteNative(benchmark::State& state) {
  buildStore();
  for (auto _ : state) benchmark::DoNotOptimize(Write_Native_File(folder().filePath("bench.qlr")));
  state.SetBytesProcessed(state.iterations() * fileSize(folder().filePath("bench.qlr")));
  state.counters["peak_MiB"] = peakRssMiB();
}

void BM_WriteNativeWithoutSync(benchmark::State& state) {
  buildStore();
  Skip_Syncs() = true;
  for (auto _ : state) {
    Stopwatch w("write");
    benchmark::DoNotOptimize(Write_Native_File(folder().filePath("bench.qlr")));
  }
  Skip_Syncs() = false;
  state.SetBytesProcessed(state.iterations() * fileSize(folder().filePath("bench.qlr")));
}

void BM_ReadNative(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    Stopwatch w("read");
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_Native_File(folder().filePath("bench.qlr"), last, true));
  }
  state.SetBytesProcessed(state.iterations() * fileSize(folder().filePath("bench.qlr")));
  state.counters["peak_MiB"] = peakRssMiB();
}

// Where a read's time goes: the growth of the arrays to the file's size alone, into an
// emptied store as the read grows them.
void BM_GrowArrays(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    Stopwatch w("growth");
    Grow_Data_Arrays_To(kWaypoints, kPoints);
  }
}

// The system alone on the same bytes: one read() of the whole file into memory that is
// already the program's (no page faults timed, which the load of the machine would colour).
void readSystem(benchmark::State& state, const QString& file, const char* row) {
  const QByteArray path = QFile::encodeName(file);
  const size_t size = size_t(fileSize(file));
  std::unique_ptr<char[]> bytes(new char[size]);
  std::memset(bytes.get(), 1, size);
  for (auto _ : state) {
    Stopwatch w(row);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::read(fd, bytes.get(), size) != ssize_t(size)) state.SkipWithError("read() failed");
    benchmark::DoNotOptimize(bytes.get());
    ::close(fd);
  }
  state.SetBytesProcessed(state.iterations() * qint64(size));
}

// Of the native file: the reference of the native read and of the .qlz open.
void BM_ReadSystem(benchmark::State& state) { readSystem(state, folder().filePath("bench.qlr"), "read()"); }

// Of the .qlz file, for its open beside the bytes it reads.
void BM_ReadSystemCompressed(benchmark::State& state) {
  readSystem(state, folder().filePath("bench.qlz"), "read() .qlz");
}

// And one write() of them to a new file that then replaces the old one, as the saved file
// does (without the sync).
void BM_WriteSystem(benchmark::State& state) {
  QFile in(folder().filePath("bench.qlr"));
  in.open(QIODevice::ReadOnly);
  const QByteArray bytes = in.readAll();
  const QByteArray target = QFile::encodeName(folder().filePath("system.bin")), beside = target + ".new";
  // The native rows replace a file there already, and so does every timed write here: the
  // file system's work for the replaced file is in both.
  QFile first(QFile::decodeName(target));
  if (!first.open(QIODevice::WriteOnly) || first.write(bytes) != bytes.size()) state.SkipWithError("no first copy");
  first.close();
  for (auto _ : state) {
    Stopwatch w("write()");
    const int fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size()))
      state.SkipWithError("write() failed");
    ::close(fd);
    std::rename(beside.constData(), target.constData());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_WriteCompressed(benchmark::State& state) {
  const QString plain = folder().filePath("bench.qlr"), packed = folder().filePath("bench.qlz");
  for (auto _ : state) benchmark::DoNotOptimize(Compress_File(plain, packed));
  state.SetBytesProcessed(state.iterations() * fileSize(plain));
  state.counters["ratio"] = double(fileSize(packed)) / double(fileSize(plain));
}

void BM_ReadCompressed(benchmark::State& state) {
  const QString packed = folder().filePath("bench.qlz");
  for (auto _ : state) {
    state.PauseTiming();
    emptyStore();
    state.ResumeTiming();
    Stopwatch w(".qlz open");
    QByteArray plain;
    Expand_Compressed_File(packed, plain);
    std::int32_t last = 0;
    benchmark::DoNotOptimize(Read_Native_Bytes(folder().filePath("tmp_qlr.qlr"), plain, last, true));
  }
  state.SetBytesProcessed(state.iterations() * fileSize(folder().filePath("bench.qlr")));
  state.counters["peak_MiB"] = peakRssMiB();
}

// Where a .qlz open's time goes: the unpacking alone.
void BM_ExpandCompressed(benchmark::State& state) {
  const QString packed = folder().filePath("bench.qlz");
  for (auto _ : state) {
    Stopwatch w("unpack");
    QByteArray plain;
    benchmark::DoNotOptimize(Expand_Compressed_File(packed, plain));
  }
}

// Bytes per track point that a load adds, resident afterwards and at its peak, measured in a
// fresh run of this program that only loads the file (the peak of this one is the writer's).
void loadAndMeasure(const QString& file) {
  emptyStore();
  const double before = residentBytes();
  std::int32_t last = 0;
  Read_Native_File(file, last, true);
  std::printf("%.2f %.2f\n", (residentBytes() - before) / kPoints, (peakResidentBytes() - before) / kPoints);
}

void BM_ReadMemory(benchmark::State& state) {
  double resident = 0, peak = 0;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QLR_BENCH_LOAD_ONLY", folder().filePath("bench.qlr"));
  for (auto _ : state) {
    const Peer_Run child = Run_Peer(state, QCoreApplication::applicationFilePath(), {}, 300000, env);
    if (!child.ok) return;
    const QList<QByteArray> f = child.out.simplified().split(' ');
    resident = f.value(0).toDouble();
    peak = f.value(1).toDouble();
  }
  state.counters["resident_B_per_point"] = resident;
  state.counters["peak_B_per_point"] = peak;
}

BENCHMARK(BM_WriteNative)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WriteNativeWithoutSync)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_WriteSystem)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadNative)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_GrowArrays)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadSystem)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ReadMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_WriteCompressed)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ReadCompressed)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ExpandCompressed)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ReadSystemCompressed)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  MaxGridIndex = qlrlib::GetNumMaxParameters(2);
  if (qEnvironmentVariableIsSet("QLR_BENCH_LOAD_ONLY")) {
    loadAndMeasure(qEnvironmentVariable("QLR_BENCH_LOAD_ONLY"));
    return 0;
  }
  const int failed = Run_Benchmarks(argc, argv);
  // Ours against the system's on the same bytes, best times of the run (a ratio of 1 would
  // be as fast as the system call alone).
  const auto ratio = [](const char* ours, const char* system, const char* what, const char* systemWhat) {
    if (!best.count(ours) || !best.count(system)) return;
    std::printf("%-34s %8.1f ms, %-30s %7.1f ms, ratio %.3f\n", what, best[ours] * 1e3, systemWhat,
                best[system] * 1e3, best[system] / best[ours]);
  };
  ratio("read", "read()", "native read", "read() of the .qlr bytes");
  ratio("write", "write()", "native write without the syncs", "write() of the .qlr bytes");
  // The reference of the .qlz open is read() of the native bytes it unpacks to; beside it,
  // read() of the .qlz file's own bytes.
  ratio(".qlz open", "read()", ".qlz open (unpack and read)", "read() of the unpacked bytes");
  ratio(".qlz open", "read() .qlz", ".qlz open (unpack and read)", "read() of the .qlz bytes");
  // Where the time goes: a part's best time and its share of the whole's.
  const auto share = [](const char* part, const char* whole, const char* what) {
    if (!best.count(part) || !best.count(whole)) return;
    std::printf("%-34s %8.1f ms, %.2f of the %s\n", what, best[part] * 1e3, best[part] / best[whole], whole);
  };
  share("growth", "read", "the arrays' growth alone");
  share("unpack", ".qlz open", "the unpacking alone");
  return failed;
}
