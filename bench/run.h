#pragma once
// How every benchmark program runs: at its full size by hand, or once at a small size with
// QLR_BENCH_SMOKE=1 (as ctest runs it, to show that each still works). A benchmark that
// reports an error, a peer that fails and an exception out of a benchmark (an interface
// not installed) make the program exit with 1; the figures themselves are never judged.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <string>
#include <unistd.h>
#include <vector>

inline bool Smoke() {
  static const bool smoke = qEnvironmentVariableIntValue("QLR_BENCH_SMOKE") != 0;
  return smoke;
}

// The full size of a benchmark's data, or its small one in a smoke run.
template <class T>
T Sized(T full, T small) {
  return Smoke() ? small : full;
}

// Whether a run ended in an error: Google Benchmark 1.7 says so in error_occurred, later
// versions in skipped (where a run skipped with a message alone is no error).
namespace bench_detail {
template <class Run>
auto Failed(const Run& r, int) -> decltype(bool(r.error_occurred)) {
  return r.error_occurred;
}
template <class Run>
auto Failed(const Run& r, long) -> decltype(bool(r.skipped)) {
  return r.skipped == decltype(r.skipped)::SkippedWithError;
}
}  // namespace bench_detail
inline bool Run_Failed(const benchmark::BenchmarkReporter::Run& r) { return bench_detail::Failed(r, 0); }

// The console report, counting the benchmarks that ended in an error (Google Benchmark
// reports them but still exits with 0).
class CheckedReporter : public benchmark::ConsoleReporter {
 public:
  CheckedReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}
  int failed = 0;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (Run_Failed(r)) ++failed;
    ConsoleReporter::ReportRuns(runs);
  }
};

// The program's main after its own setting up: 0 when every benchmark ran without an error.
inline int Run_Benchmarks(int argc, char** argv, CheckedReporter* reporter = nullptr) {
  std::vector<char*> args(argv, argv + argc);
  // One short round each (seconds as a plain number); flags given after it still count.
  static char once[] = "--benchmark_min_time=0.01";
  if (Smoke()) args.insert(args.begin() + 1, once);
  int count = int(args.size());
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  CheckedReporter own;
  CheckedReporter& shown = reporter ? *reporter : own;
  try {
    benchmark::RunSpecifiedBenchmarks(&shown);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "a benchmark stopped: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  if (shown.failed > 0) {
    std::fprintf(stderr, "%d benchmark(s) failed\n", shown.failed);
    return 1;
  }
  return 0;
}

struct Peer_Run {
  bool ok = false;
  double ms = 0;  // on the wall clock, from the start to the exit
  QByteArray out, err;
};

// Runs an outside program (or this one) to its end. When it does not start, does not end
// within limitMs or exits with anything but 0, the benchmark is marked failed and ok is
// false: no figure is ever taken from a run that did not happen.
inline Peer_Run Run_Peer(benchmark::State& state, const QString& program, const QStringList& args,
                         int limitMs = 30 * 60 * 1000,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  Peer_Run run;
  QProcess p;
  p.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  p.start(program, args);
  QString why;
  if (!p.waitForStarted(-1)) {
    why = QStringLiteral("did not start: ") + p.errorString();
  } else if (!p.waitForFinished(limitMs)) {
    p.kill();
    p.waitForFinished(-1);
    why = QStringLiteral("did not finish within %1 s").arg(limitMs / 1000);
  }
  run.ms = double(t.nsecsElapsed()) / 1e6;
  run.out = p.readAllStandardOutput();
  run.err = p.readAllStandardError();
  if (why.isEmpty() && p.exitStatus() != QProcess::NormalExit) why = QStringLiteral("crashed");
  if (why.isEmpty() && p.exitCode() != 0)
    why = QStringLiteral("exited with %1: %2").arg(p.exitCode()).arg(QString::fromLocal8Bit(run.err).trimmed().right(400));
  if (!why.isEmpty()) {
    const std::string text = (program + QLatin1Char(' ') + args.join(QLatin1Char(' ')) + QStringLiteral(" ") + why).toStdString();
    state.SkipWithError(text.c_str());
    return run;
  }
  run.ok = true;
  return run;
}

// The same under /usr/bin/time, which tells the peak resident memory of the program's process.
inline Peer_Run Run_Peer_Measured(benchmark::State& state, const QString& program, const QStringList& args) {
  return Run_Peer(state, QStringLiteral("/usr/bin/time"), QStringList{QStringLiteral("-f"), QStringLiteral("peak_kB=%M"), program} + args);
}

// The peak of a run of Run_Peer_Measured in MiB; 0 when it told none.
inline double Peak_MiB(const Peer_Run& run) {
  const QString err = QString::fromUtf8(run.err);
  const qsizetype at = err.lastIndexOf(QStringLiteral("peak_kB="));
  return at >= 0 ? err.mid(at + 8).trimmed().toDouble() / 1024 : 0;
}
