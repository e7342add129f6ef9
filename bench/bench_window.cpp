// The program in a real window, as a user feels it: on a private Xvfb screen of 1600 x 1000,
// bin/qlr opens a GPX file of 1,000,000 track points in 100 tracks named on its command line,
// maximised; then xdotool presses F2 (one zoom step in), turns the wheel a notch away over the
// map (another zoom step in, about the mouse) and presses the right arrow key (one pan step
// east). Two files: straight tracks, which the redraw thins to a few points, so that what the
// window adds to the drawing stands out, and random walks over the whole view, which it draws
// nearly whole. Each figure runs from the launch or the gesture to the last paint that shows a
// finished full redraw (the program says so on its standard output with QLR_PRINT_WHEN_DRAWN
// set: "drawn" once the file is on the screen, "painted" with the view after each redraw).
// Beside each stands the drawing core alone for the same view, data and map size, drawn in
// this process, and the ratio; and, when Viking is installed, the same gesture in Viking
// (its last screen change, as seen in screenshots). Three launches; min and median.
// Run by hand: build with -DQLR_BENCH=ON, then bin/bench_window (needs Xvfb and xdotool).

#include <QCoreApplication>
#include <QDir>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "bench/fixture.h"
#include "core/colours.h"
#include "core/data.h"
#include "core/library.h"
#include "core/program_state.h"
#include "core/styles.h"
#include "core/variables.h"
#include "formats/exchange/gpx_file.h"
#include "lang/texts.h"
#include "render/redraw.h"
#include "render/render_state.h"
#include "tests/support/absent_map.h"
#include "tests/support/xserver.h"

namespace {

const std::int32_t kPoints = Sized(1'000'000, 20'000), kTracks = 100;
const int kRuns = Sized(3, 1);
constexpr int kWaitMs = 10 * 60 * 1000;
// A gesture's last paint is the one after which the program stays quiet this long.
constexpr int kQuietMs = 1500;

// One "painted" line: when it came, and the map's size and view it reports.
struct Paint {
  double ms = 0;
  int visible = 0, width = 0, height = 0;
  double lonMin = 0, latMin = 0, lonMax = 0, latMax = 0;
};

std::optional<Paint> parsePaint(const QByteArray& line, double ms) {
  const QList<QByteArray> f = line.split(' ');
  if (f.size() != 7 || f[0] != "painted") return std::nullopt;
  const QList<QByteArray> size = f[2].split('x');
  if (size.size() != 2) return std::nullopt;
  Paint p;
  p.ms = ms;
  p.visible = f[1].toInt();
  p.width = size[0].toInt();
  p.height = size[1].toInt();
  p.lonMin = f[3].toDouble(), p.latMin = f[4].toDouble(), p.lonMax = f[5].toDouble(), p.latMax = f[6].toDouble();
  return p;
}

QStringList stats(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {QString::number(v.front(), 'f', 1), QString::number(v[v.size() / 2], 'f', 1)};
}

// Runs xdotool on the display to its end; its standard output, or nothing with why set.
QString xdotool(const QString& display, const QStringList& args, QString& why) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"), args);
  if (!p.waitForStarted(-1) || !p.waitForFinished(120000) || p.exitCode() != 0) {
    p.kill();
    p.waitForFinished(-1);
    why = QStringLiteral("xdotool %1 failed: %2").arg(args.join(' '), QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
    return QString();
  }
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The window whose title matches pattern, waited for.
QString findWindow(const QString& display, const QString& pattern, QString& why) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < kWaitMs) {
    QString ignored;
    const QString id = xdotool(display, {"search", "--onlyvisible", "--name", pattern}, ignored).section('\n', 0, 0);
    if (!id.isEmpty()) return id;
    QThread::msleep(200);
  }
  why = QStringLiteral("no window named %1 appeared").arg(pattern);
  return QString();
}

// A gesture as xdotool makes it: a key pressed (without its default pause between key down
// and up) or a button clicked where the mouse is (4: the wheel a notch away from the user).
QStringList xdotoolGesture(const QString& gesture) {
  if (gesture.startsWith(QLatin1String("button")))
    return {"click", gesture.mid(6)};
  return {"key", "--delay", "0", gesture};
}

// Starts xdotool making the gesture on the display; false when it does not start.
bool pressKey(QProcess& press, const QString& display, const QString& gesture, QString& why) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  press.setProcessEnvironment(env);
  press.start(QStringLiteral("xdotool"), xdotoolGesture(gesture));
  if (press.waitForStarted(-1)) return true;
  why = QStringLiteral("xdotool did not start");
  return false;
}

// Waits for xdotool to end; false, with why, when it crashed or failed, for a gesture it did
// not make gives no figure.
bool pressDone(QProcess& press, const QString& gesture, QString& why) {
  press.waitForFinished(-1);
  if (press.exitStatus() == QProcess::NormalExit && press.exitCode() == 0) return true;
  if (why.isEmpty()) why = QStringLiteral("xdotool %1 failed").arg(gesture);
  return false;
}

// One launch of bin/qlr on the display, read line by line with the time each line came.
class Program {
 public:
  Program(const QString& display, const QString& file, int run) {
    QProcessEnvironment env = Program_Environment(run);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    qlr_.setProcessEnvironment(env);
    // Into a file, so that a talkative program never waits on a full pipe.
    errors_ = folder().filePath(QStringLiteral("qlr%1.err").arg(run));
    qlr_.setStandardErrorFile(errors_);
    clock_.start();
    qlr_.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qlr"), {file});
    qlr_.waitForStarted(-1);
  }
  ~Program() {
    qlr_.kill();
    qlr_.waitForFinished(-1);
  }
  double now() const { return double(clock_.nsecsElapsed()) / 1e6; }
  // The next line within waitMs, stamped with the time it was read.
  bool next(QByteArray& line, double& ms, int waitMs) {
    QElapsedTimer t;
    t.start();
    while (!qlr_.canReadLine()) {
      if (qlr_.state() != QProcess::Running || t.elapsed() >= waitMs) return false;
      qlr_.waitForReadyRead(std::max(1, int(std::min<qint64>(50, waitMs - t.elapsed()))));
    }
    ms = now();
    line = qlr_.readLine().trimmed();
    return true;
  }
  bool running() const { return qlr_.state() == QProcess::Running; }
  QString errors() const {
    QFile f(errors_);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed().right(400) : QString();
  }

  // Reads until the program has been quiet for kQuietMs: the last paint seen, if any.
  std::optional<Paint> settle(QString& why) {
    std::optional<Paint> last;
    QByteArray line;
    double ms = 0;
    const double start = now();
    while (next(line, ms, kQuietMs)) {
      if (auto p = parsePaint(line, ms)) last = p;
      if (now() - start > kWaitMs) break;
    }
    if (!running()) why = QStringLiteral("qlr ended: ") + errors();
    return last;
  }

 private:
  QProcess qlr_;
  QElapsedTimer clock_;
  QString errors_;
};

// Presses key in the program's window; the milliseconds from the press until the last paint
// that follows it, and that paint.
double gesture(Program& qlr, const QString& display, const QString& key, Paint& shown, QString& why) {
  qlr.settle(why);
  if (!why.isEmpty()) return -1;
  QProcess press;
  if (!pressKey(press, display, key, why)) return -1;
  const double sent = qlr.now();
  // The first paint after the press, then any later one until the program is quiet.
  std::optional<Paint> last;
  QByteArray line;
  double ms = 0;
  while (!last && qlr.next(line, ms, kWaitMs))
    if (auto p = parsePaint(line, ms)) last = p;
  if (last)
    if (auto later = qlr.settle(why)) last = later;
  pressDone(press, key, why);
  if (!last && why.isEmpty()) why = QStringLiteral("no redraw was painted after %1").arg(key);
  if (!why.isEmpty()) return -1;
  shown = *last;
  return shown.ms - sent;
}

// The views and figures of all launches.
struct Window_Runs {
  std::vector<double> first, start, zoom, wheel, pan;
  Paint firstView, startView, zoomView, wheelView, panView;
};

// The map's own window manager (openbox), which maximises the window as the program asks; none
// when openbox is not installed.
class Window_Manager {
 public:
  explicit Window_Manager(const QString& display) {
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    wm_.setProcessEnvironment(env);
    wm_.start(QStringLiteral("openbox"), {"--sm-disable"});
    if (!wm_.waitForStarted(-1)) return;
    // Running once it has named itself on the root window (or after a while, without xprop).
    const bool prop = !QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < (prop ? 60000 : 2000) && wm_.state() == QProcess::Running) {
      QThread::msleep(100);
      if (!prop) continue;
      QProcess check;
      check.setProcessEnvironment(env);
      check.start(QStringLiteral("xprop"), {"-root", "_NET_SUPPORTING_WM_CHECK"});
      if (check.waitForFinished(30000) && check.readAllStandardOutput().contains("window id")) break;
    }
    running_ = wm_.state() == QProcess::Running;
  }
  ~Window_Manager() {
    wm_.terminate();
    if (!wm_.waitForFinished(5000)) wm_.kill();
  }
  bool running() const { return running_; }

 private:
  QProcess wm_;
  bool running_ = false;
};

bool launch(const QString& display, bool managed, const QString& file, int run, Window_Runs& runs, QString& why) {
  Program qlr(display, file, run);
  QByteArray line;
  double ms = 0;
  std::optional<Paint> first;
  bool drawn = false;
  while (!(drawn && first) && qlr.next(line, ms, kWaitMs)) {
    if (line.startsWith("drawn ")) {
      if (line != "drawn " + QByteArray::number(kPoints)) {
        why = QStringLiteral("qlr drew %1 in place of %2 points").arg(QString::fromLatin1(line.mid(6))).arg(kPoints);
        return false;
      }
      drawn = true;
      runs.first.push_back(ms);
    } else if (auto p = parsePaint(line, ms)) {
      first = p;
    }
  }
  if (!drawn || !first) {
    why = qlr.running() ? QStringLiteral("qlr did not draw the file within %1 s").arg(kWaitMs / 1000)
                        : QStringLiteral("qlr ended before drawing: ") + qlr.errors();
    return false;
  }
  runs.firstView = *first;
  // The window manager maximises the window: the start ends with the last paint after it.
  std::optional<Paint> last = qlr.settle(why);
  if (!why.isEmpty()) return false;
  const QString id = findWindow(display, QStringLiteral("^GPS Quillorant"), why);
  if (id.isEmpty()) return false;
  if (!managed) {
    // Without one the window is given the whole screen as a window manager would; that
    // redraw is not timed.
    for (const QStringList& args : {QStringList{"windowmove", id, "0", "0"}, QStringList{"windowsize", id, "1600", "1000"}}) {
      xdotool(display, args, why);
      if (!why.isEmpty()) return false;
    }
    last = qlr.settle(why);
    if (!why.isEmpty()) return false;
    if (last) last->ms = runs.first.back();
  }
  if (!last) last = first;
  runs.start.push_back(last->ms);
  runs.startView = *last;
  for (const QStringList& args : {QStringList{"mousemove", "800", "500"}, QStringList{"windowfocus", "--sync", id}}) {
    xdotool(display, args, why);
    if (!why.isEmpty()) return false;
  }
  const double zoom = gesture(qlr, display, QStringLiteral("F2"), runs.zoomView, why);
  if (zoom < 0) return false;
  runs.zoom.push_back(zoom);
  const double wheel = gesture(qlr, display, QStringLiteral("button4"), runs.wheelView, why);
  if (wheel < 0) return false;
  runs.wheel.push_back(wheel);
  const double pan = gesture(qlr, display, QStringLiteral("Right"), runs.panView, why);
  if (pan < 0) return false;
  runs.pan.push_back(pan);
  return true;
}

// The drawing core's full redraw of view on a map of its size, on the file's data read
// here: min and median of three, and the points it listed.
std::vector<double> coreRedraw(const Paint& view, int& listed) {
  static AbsentMap map;
  QImage image(view.width, view.height, QImage::Format_RGB32);
  render::Set_Window_Image(&image);
  std::vector<double> ms;
  for (int i = 0; i < 3; ++i) {
    ViewLonMin = float(view.lonMin), ViewLatMin = float(view.latMin);
    ViewLonMax = float(view.lonMax), ViewLatMax = float(view.latMax);
    QElapsedTimer t;
    t.start();
    render::MapSurface->clear(render::COLORREF(MapBackColor));
    Draw(0);
    render::Window_Surface()->flush();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  listed = VisiblePointCount;
  render::Set_Window_Image(nullptr);
  return ms;
}

void Prepare_Core_Drawing() {
  Load_English_Texts();
  DefaultFontName = LabelFontName = QStringLiteral("DejaVu Sans");
  static const std::uint8_t table[13] = {6, 9, 12, 10, 2, 13, 1, 4, 14, 11, 5, 0, 15};
  for (size_t i = 0; i < 13; ++i) TrackColourTable[i] = table[i];
  // The program's defaults for a new user.
  ShowWaypoints = ShowTracks = ShowRoutes = ShowTrackLabels = ShowScaleBar = ShowGrid = -1;
  MapBackColor = Rgb(255, 255, 255);
  LabelFontSize = 12;
  CoordinateFormat = QStringLiteral("dd.ddddd");
  SemiMajorAxis = 6378137;
  PrinterLineWidth = 1;
  SymbolSize = 16;
}

// Viking on the same file and the same kind of gestures, timed to its last change on the
// screen: screenshots of the display (xwd) taken one after another, until neither the screen
// nor Viking's processor time has changed for kQuietMs.
struct Viking_Runs {
  std::vector<double> start, zoom, wheel, pan;
};

class Viking {
 public:
  Viking(const QString& display, const QString& file, int run) : display_(display) {
    // A settings file of its own, so that the first-run question is not asked.
    const QString home = folder().filePath(QStringLiteral("viking%1").arg(run));
    QDir().mkpath(home + QStringLiteral("/.config/viking"));
    QFile ini(home + QStringLiteral("/.config/viking/viking.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("DISPLAY"), display);
    viking_.setProcessEnvironment(env);
    output_ = home + QStringLiteral("/output.txt");
    viking_.setStandardOutputFile(output_, QIODevice::Append);
    viking_.setStandardErrorFile(output_, QIODevice::Append);
    clock_.start();
    viking_.start(QStringLiteral("viking"), {file});
    viking_.waitForStarted(-1);
    shot_ = screenshot();
  }
  ~Viking() {
    viking_.kill();
    viking_.waitForFinished(-1);
  }
  double now() const { return double(clock_.nsecsElapsed()) / 1e6; }
  bool running() const { return viking_.state() == QProcess::Running; }

  // Waits for the screen and Viking to be still: the time of the last change of the screen,
  // or a negative number when nothing changed.
  double settle(QString& why) {
    double changed = -1, quietSince = now();
    qint64 ticks = cpuTicks();
    while (now() - quietSince < kQuietMs) {
      const double at = now();
      const QByteArray shot = screenshot();
      if (shot.isEmpty()) {
        why = QStringLiteral("xwd could not take a screenshot");
        return -1;
      }
      if (shot != shot_) {
        shot_ = shot;
        changed = at;
        quietSince = now();
      }
      const qint64 t = cpuTicks();
      if (t - ticks > 5) {  // more than 50 ms of work since the last look: still busy
        ticks = t;
        quietSince = now();
      }
      if (!running()) {
        QFile f(output_);
        why = QStringLiteral("viking ended: ") + (f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).right(400) : QString());
        return -1;
      }
      if (at > kWaitMs) {
        why = QStringLiteral("viking did not settle within %1 s").arg(kWaitMs / 1000);
        return -1;
      }
    }
    return changed;
  }
  // Presses key; the time from the press until the last change it made on the screen.
  double gesture(const QString& key, QString& why) {
    settle(why);
    if (!why.isEmpty()) return -1;
    QProcess press;
    if (!pressKey(press, display_, key, why)) return -1;
    const double sent = now();
    const double changed = settle(why);
    if (!pressDone(press, key, why)) return -1;
    if (why.isEmpty() && changed < 0) why = QStringLiteral("viking showed no change after %1").arg(key);
    return why.isEmpty() ? changed - sent : -1;
  }

 private:
  QByteArray screenshot() {
    QProcess xwd;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    xwd.setProcessEnvironment(env);
    xwd.start(QStringLiteral("xwd"), {"-root", "-silent"});
    if (!xwd.waitForFinished(60000) || xwd.exitCode() != 0) return QByteArray();
    // The pixels alone: the colour map of the header holds bytes that differ between shots.
    const QByteArray dump = xwd.readAllStandardOutput();
    if (dump.size() < 100) return QByteArray();
    auto field = [&dump](int i) {
      const auto* b = reinterpret_cast<const unsigned char*>(dump.constData()) + 4 * i;
      return qint64(b[0]) << 24 | qint64(b[1]) << 16 | qint64(b[2]) << 8 | qint64(b[3]);
    };
    const qint64 pixels = field(12) * field(5);  // bytes per line x height
    if (pixels <= 0 || pixels > dump.size()) return QByteArray();
    return QCryptographicHash::hash(QByteArrayView(dump).last(pixels), QCryptographicHash::Md5);
  }
  qint64 cpuTicks() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(viking_.processId()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // After the command name in parentheses: state is field 3, utime and stime 14 and 15.
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? f[11].toLongLong() + f[12].toLongLong() : 0;
  }
  QString display_, output_;
  QProcess viking_;
  QElapsedTimer clock_;
  QByteArray shot_;
};

bool vikingLaunch(const QString& display, const QString& file, int run, Viking_Runs& runs, QString& why) {
  Viking viking(display, file, run);
  const QString id = findWindow(display, QStringLiteral(" - Viking$"), why);
  if (id.isEmpty()) return false;
  const double drawn = viking.settle(why);
  if (!why.isEmpty()) return false;
  if (drawn < 0) {
    why = QStringLiteral("viking showed nothing");
    return false;
  }
  runs.start.push_back(drawn);
  // Maximised as far as xdotool can (it has no maximise); not timed.
  for (const QStringList& args : {QStringList{"windowmove", id, "0", "0"}, QStringList{"windowsize", id, "100%", "100%"},
                                  QStringList{"mousemove", "900", "500"}, QStringList{"windowfocus", "--sync", id}}) {
    xdotool(display, args, why);
    if (!why.isEmpty()) return false;
  }
  const double zoom = viking.gesture(QStringLiteral("ctrl+plus"), why);
  if (zoom < 0) return false;
  runs.zoom.push_back(zoom);
  const double wheel = viking.gesture(QStringLiteral("button4"), why);
  if (wheel < 0) return false;
  runs.wheel.push_back(wheel);
  const double pan = viking.gesture(QStringLiteral("Right"), why);
  if (pan < 0) return false;
  runs.pan.push_back(pan);
  return true;
}

void BM_Window(benchmark::State& state) {
  for (const char* tool : {"Xvfb", "xdotool"})
    if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
      state.SkipWithError((std::string(tool) + " is not installed: the window benchmark needs Xvfb and xdotool").c_str());
      return;
    }
  const bool walks = state.range(0) == 1;
  const QString file = walks ? Write_Random_Tracks_GPX(kPoints, kTracks) : Write_Line_Tracks_GPX(kPoints, kTracks);
  if (file.isEmpty()) {
    state.SkipWithError("cannot write the GPX file");
    return;
  }
  XServer x("1600x1000x24");
  if (x.display().isEmpty()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  Window_Manager wm(x.display());
  Window_Runs runs;
  int run = 0;
  for (auto _ : state) {
    QString why;
    if (!launch(x.display(), wm.running(), file, run++, runs, why)) {
      state.SkipWithError(why.toStdString().c_str());
      return;
    }
    state.SetIterationTime(runs.start.back() / 1000);
  }
  // Viking, where installed and xwd can watch its screen.
  Viking_Runs viking;
  const bool haveViking = !QStandardPaths::findExecutable(QStringLiteral("viking")).isEmpty() &&
                          !QStandardPaths::findExecutable(QStringLiteral("xwd")).isEmpty();
  for (int i = 0; haveViking && i < kRuns; ++i) {
    QString why;
    if (!vikingLaunch(x.display(), file, i, viking, why)) {
      state.SkipWithError(why.toStdString().c_str());
      return;
    }
  }
  // The drawing core on the same data, read from the same file.
  emptyStore();
  bool read = false;
  Read_GPX_File(file, 7, &read);
  if (!read || PointCount != kPoints) {
    state.SkipWithError("cannot read the GPX file back");
    return;
  }
  Prepare_Core_Drawing();
  struct Row {
    const char* name;
    const std::vector<double>& wall;
    const Paint& view;
    const std::vector<double>* peer;
  };
  const Row rows[] = {{"first picture", runs.first, runs.firstView, &viking.start},
                      {"start, maximised", runs.start, runs.startView, nullptr},
                      {"zoom step", runs.zoom, runs.zoomView, &viking.zoom},
                      {"wheel step", runs.wheel, runs.wheelView, &viking.wheel},
                      {"pan step", runs.pan, runs.panView, &viking.pan}};
  std::printf("\n%d points in %d %s; %s; %d launch(es); ms as min / median on the wall clock\n", int(kPoints),
              int(kTracks), walks ? "random walks" : "straight tracks", wm.running() ? "openbox maximises" : "no window manager: xdotool sizes the window", kRuns);
  std::printf("%-17s %10s %17s %15s %7s %15s %17s %7s\n", "gesture", "map", "window", "drawing core", "ratio", "listed",
              "Viking", "ratio");
  for (const Row& r : rows) {
    int listed = 0;
    const std::vector<double> core = coreRedraw(r.view, listed);
    const double ours = *std::min_element(r.wall.begin(), r.wall.end()),
                 alone = *std::min_element(core.begin(), core.end());
    QString peer = QStringLiteral("-"), peerRatio = QStringLiteral("-");
    if (!haveViking && r.peer) peer = QStringLiteral("absent");
    if (r.peer && !r.peer->empty()) {
      peer = stats(*r.peer).join(QStringLiteral(" / "));
      peerRatio = QString::number(ours / *std::min_element(r.peer->begin(), r.peer->end()), 'f', 2) + QLatin1Char('x');
    }
    std::printf("%-17s %10s %17s %15s %6.1fx %15s %17s %7s\n", r.name,
                qPrintable(QStringLiteral("%1x%2").arg(r.view.width).arg(r.view.height)), qPrintable(stats(r.wall).join(" / ")),
                qPrintable(stats(core).join(" / ")), ours / alone,
                qPrintable(QStringLiteral("%1/%2").arg(r.view.visible).arg(listed)), qPrintable(peer), qPrintable(peerRatio));
    const std::string key = QString::fromLatin1(r.name).section(' ', 0, 0).remove(QLatin1Char(',')).toStdString();
    state.counters[key + "_ms"] = ours;
    state.counters[key + "_core_ms"] = alone;
  }
  std::printf("gestures: F2, a wheel notch and Right in qlr (zoom to 2/3 of the span, pan by 1/14 of the width);\n"
              "ctrl+plus, a wheel notch and Right in Viking (its own steps); Viking starts in its own 1000x800 window,\n"
              "timed by screenshots (xwd)\n");
  if (!haveViking) std::printf("Viking is not installed (or xwd is missing): qlr's figures alone\n");
  std::fflush(stdout);
}
// 0: straight tracks; 1: random walks.
BENCHMARK(BM_Window)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(kRuns)->UseManualTime();

}  // namespace
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  TempMapPath = folder().filePath("tmp_map");
  CurrentDatum = 217;
  qlrlib::LoadSystemVars(0, 217);
  MaxDatumIndex = qlrlib::GetNumMaxParameters(0);
  return Run_Benchmarks(argc, argv);
}
