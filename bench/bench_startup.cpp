// From launch until the window has drawn a GPX file of 1,000,000 track points in 100
// tracks named on the command line. The program writes the file, then starts itself three
// times as the program is started (its window, its settings in a scratch folder) and takes
// the time from each launch until that copy reports the first paint of the map after all
// points were loaded and drawn. Run by hand under an X server: build with -DQLR_BENCH=ON
// (Release), then xvfb-run -a -s "-screen 0 1280x1024x24" bin/bench_startup.

#include "app/assembly.h"
#include "core/data.h"
#include "core/library.h"
#include "settings/startup.h"
#include "core/variables.h"
#include "formats/exchange/gpx_file.h"
#include "mainwindow/mainform.h"
#include "mainwindow/seams.h"
#include "render/render_state.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/fixture.h"

namespace {

constexpr std::int32_t kPoints = 1'000'000, kTracks = 100;

void writeFile(const QString& path) {
  Fill_Line_Tracks(kPoints, kTracks, true);
  CurrentFileName = path;
  if (!Write_GPX_File(7, false)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    std::exit(1);
  }
}

// Says "drawn" on the first paint of the map after a drawing of every point has ended
// (the drawing itself shows its progress on the way).
class FirstPicture : public QObject {
 public:
  FirstPicture() {
    connect(&poll_, &QTimer::timeout, this, [this] {
      if (PointCount >= kPoints && ::DrawingInProgress) started_ = true;
    });
    poll_.start(2);
  }
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && started_ && !::DrawingInProgress && !done_) {
      done_ = true;
      // After this paint has reached the window.
      QTimer::singleShot(0, [] {
        std::printf("drawn\n");
        std::fflush(stdout);
        std::_Exit(0);
      });
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  QTimer poll_;
  bool started_ = false, done_ = false;
};

// One start of the program with the file, as app/main.cpp starts it.
int startOnce(int argc, char** argv, const QString& file) {
  QApplication app(argc, argv);
  Set_Command_Line({file});
  Assemble_Program();
  Start_Program();
  if (!MainFormRef || !MainFormRef->Map) return 2;
  FirstPicture watch;
  MainFormRef->Map->installEventFilter(&watch);
  // Without a window manager nobody activates the window, and the file opens on activation.
  MainFormRef->activateWindow();
  QTimer::singleShot(60000, [] { std::_Exit(3); });
  return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && QByteArray(argv[1]) == "--open") return startOnce(1, argv, QString::fromLocal8Bit(argv[2]));
  QCoreApplication app(argc, argv);
  const QString file = folder().filePath("big.gpx");
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  writeFile(file);
  std::vector<double> runs;
  for (int k = 0; k < 3; ++k) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QDir(folder().path()).mkpath(QStringLiteral("config%1").arg(k));
    QDir(folder().path()).mkpath(QStringLiteral("home%1").arg(k));
    env.insert(QStringLiteral("QLR_CONFIG_DIR"), folder().filePath(QStringLiteral("config%1").arg(k)));
    env.insert(QStringLiteral("QLR_HOME"), folder().filePath(QStringLiteral("home%1").arg(k)));
    QProcess child;
    child.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open"), file});
    const bool drawn = child.waitForStarted(-1) && child.waitForReadyRead(90000) && child.readLine().trimmed() == "drawn";
    const double ms = double(t.elapsed());
    child.waitForFinished(10000);
    if (!drawn) {
      std::fprintf(stderr, "the program did not draw the file: %s\n", child.readAllStandardError().constData());
      return 1;
    }
    runs.push_back(ms);
    std::printf("start until drawn, run %d: %.0f ms\n", k + 1, ms);
  }
  std::sort(runs.begin(), runs.end());
  std::printf("start until drawn of %d points (%.1f MB): min %.0f ms, median %.0f ms\n", kPoints,
              double(QFileInfo(file).size()) / 1e6, runs.front(), runs[1]);
  return 0;
}
