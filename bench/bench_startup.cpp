// From launch until the window shows a GPX file of 1,000,000 track points in 100 tracks
// named on the command line, as a user starts the program: the benchmark writes the file,
// then starts bin/qlr with it three times (its settings and data folders in a scratch
// folder) and takes the wall time from each launch until that copy's map has painted the
// file's picture (the program says so on its standard output with QLR_PRINT_WHEN_DRAWN
// set). Run by hand: build with -DQLR_BENCH=ON (Release), then bin/bench_startup (offscreen)
// or xvfb-run -a -s "-screen 0 1280x1024x24" bin/bench_startup with QT_QPA_PLATFORM=xcb.

#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/variables.h"
#include "formats/exchange/gpx_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/fixture.h"

namespace {

const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 100;
constexpr int kWaitMs = 10 * 60 * 1000;

// One launch: its milliseconds until the picture, or a negative number with the reason.
double launchUntilDrawn(const QString& program, const QString& file, int run, QString& why) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  const QString config = folder().filePath(QStringLiteral("config%1").arg(run)),
                home = folder().filePath(QStringLiteral("home%1").arg(run));
  QDir().mkpath(config);
  QDir().mkpath(home);
  env.insert(QStringLiteral("QLR_CONFIG_DIR"), config);
  env.insert(QStringLiteral("QLR_HOME"), home);
  env.insert(QStringLiteral("QLR_PRINT_WHEN_DRAWN"), QStringLiteral("1"));
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess qlr;
  qlr.setProcessEnvironment(env);
  QElapsedTimer t;
  t.start();
  qlr.start(program, {file});
  QByteArray line;
  double ms = -1;
  if (!qlr.waitForStarted(-1)) {
    why = QStringLiteral("did not start: ") + qlr.errorString();
  } else {
    while (!qlr.canReadLine() && qlr.state() == QProcess::Running && t.elapsed() < kWaitMs) qlr.waitForReadyRead(1000);
    ms = double(t.nsecsElapsed()) / 1e6;
    line = qlr.readLine().trimmed();
    if (line.startsWith("drawn ") && line != "drawn " + QByteArray::number(kPoints))
      why = QStringLiteral("drew %1 in place of %2 points").arg(QString::fromLatin1(line.mid(6))).arg(kPoints);
    else if (!line.startsWith("drawn ") && qlr.state() != QProcess::Running)
      why = QStringLiteral("ended before drawing: ") + QString::fromLocal8Bit(qlr.readAllStandardError());
    else if (!line.startsWith("drawn "))
      why = QStringLiteral("did not draw the file within %1 s").arg(kWaitMs / 1000);
    if (!why.isEmpty()) ms = -1;
  }
  qlr.kill();
  qlr.waitForFinished(-1);
  return ms;
}

void BM_StartUntilDrawn(benchmark::State& state) {
  const QString file = folder().filePath("big.gpx");
  Fill_Line_Tracks(kPoints, kTracks, true);
  CurrentFileName = file;
  if (!Write_GPX_File(kGpxAllKinds, false)) {
    state.SkipWithError("cannot write the GPX file");
    return;
  }
  emptyStore();
  const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/qlr");
  std::vector<double> runs;
  int run = 0;
  for (auto _ : state) {
    QString why;
    const double ms = launchUntilDrawn(program, file, run++, why);
    if (ms < 0) {
      state.SkipWithError(("qlr " + why).toStdString().c_str());
      break;
    }
    state.SetIterationTime(ms / 1000);
    runs.push_back(ms);
  }
  if (runs.empty()) return;
  std::sort(runs.begin(), runs.end());
  state.counters["points"] = kPoints;
  state.counters["file_MB"] = double(QFileInfo(file).size()) / 1e6;
  state.counters["min_ms"] = runs.front();
  state.counters["median_ms"] = runs[runs.size() / 2];
}
BENCHMARK(BM_StartUntilDrawn)->Unit(benchmark::kMillisecond)->Iterations(Sized(3, 1))->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  return Run_Benchmarks(argc, argv);
}
