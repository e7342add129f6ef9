// The program in a real window against Viking, as a user sees either: on a private Xvfb screen
// of 1600 x 1000 with openbox, each program opens the same GPX file of 1,000,000 track points
// (100 winding rows that fill a rectangle, so that every view below still holds most of them)
// maximised; then xdotool turns the wheel a notch away over the map (one zoom step in, about
// the mouse) and presses the right arrow key (one pan step east). Both sides are timed the same
// way from outside: screenshots of the whole screen (xwd), one every kPollMs, until neither the
// screen nor the program's processor time has changed for kQuietMs; a figure runs from the
// launch or the gesture to the last screenshot that differed, and the picture then must show
// the track. The wheel steps differ (ours makes the span 2/3, Viking's halves it), so the
// rectangle is sized so that both reach the same scale after the wheel: Viking fits it at 128
// of its metres per pixel, ours fits it at 3/4 of that. Beside ours stand its own "painted"
// line (QLR_PRINT_WHEN_DRAWN) and the drawing core alone for the same view, apart. Three
// launches each; min and median. Run by hand: build with -DQLR_BENCH=ON, then bin/bench_window
// (needs Xvfb, xdotool and xwd; Viking is skipped when it is not installed).

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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
// A step ends with the last change of the screen after which it and the program stay still
// this long; the screen is looked at once every kPollMs (or as fast as xwd allows).
constexpr int kQuietMs = 2500, kPollMs = 25;
// Viking's metres per pixel, its own unit: a degree of longitude is 2^24 / 180 pixels at 1.
constexpr double kVikingUnit = 180.0 / 16777216.0;
// Viking fits a file to the power of two that shows it all, here 128 (the rectangle takes about
// 740 of its 1278 map pixels); ours fits it with its margins into its 1561 map pixels, a view
// 1.583 times the rectangle wide. The rectangle's width makes ours 3/4 of Viking's scale, so
// that one wheel step each (2/3 and 1/2) reaches the same scale.
constexpr double kVikingFitMpp = 128;
constexpr double kLonSpan = 0.75 * kVikingFitMpp * kVikingUnit * 1561 / 1.5827, kLatSpan = 0.5625 * kLonSpan;
constexpr double kLonWest = 0.02, kLatSouth = 0.02;

// `tracks` rows of equal length across the rectangle, each winding north and south within its
// band: points fill the rectangle evenly, whatever part of it a view shows.
QString Write_Winding_Tracks_GPX(std::int32_t points, std::int32_t tracks) {
  emptyStore();
  PointCount = points;
  PointGrowBound = points - 1;
  Grow_Data_Arrays();
  const std::int32_t perTrack = points / tracks;
  const double band = kLatSpan / tracks;
  for (std::int32_t t = 1; t <= tracks; ++t) {
    std::int32_t pos = 0;
    Add_Track_Header(pos);
    TrackName[size_t(t)] = QStringLiteral("Row %1").arg(t);
  }
  for (std::int32_t i = 1; i <= points; ++i) {
    const std::int32_t row = (i - 1) / perTrack, k = (i - 1) % perTrack;
    PointLon[size_t(i)] = kLonWest + kLonSpan * k / (perTrack - 1);
    PointLat[size_t(i)] = kLatSouth + band * (row + 0.5) + 0.45 * band * std::sin(2 * M_PI * k / 20);
    PointAltitude[size_t(i)] = float(i % 1000) + 0.5f;
    PointTime[size_t(i)] = 500000000 + i;
    PointOwner[size_t(i)] = 1 + row;
  }
  PointOwner[size_t(points) + 1] = 0;
  const QString file = folder().filePath("rows.gpx");
  return Write_GPX_File(file, gpx::AllKinds, false) ? file : QString();
}

// One "painted" line: when it came, and the map's size and view it reports.
struct Paint {
  double ms = 0;
  int visible = 0, width = 0, height = 0;
  double lonMin = 0, latMin = 0, lonMax = 0, latMax = 0;
  double degPerPixel() const { return width > 0 ? (lonMax - lonMin) / width : 0; }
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
  if (v.empty()) return {QStringLiteral("-"), QStringLiteral("-")};
  std::sort(v.begin(), v.end());
  return {QString::number(v.front(), 'f', 0), QString::number(v[v.size() / 2], 'f', 0)};
}
double minOf(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// Ground metres per pixel across the middle of the rectangle for a scale in degrees per pixel.
double metresPerPixel(double degPerPixel) {
  return degPerPixel * 111319.49 * std::cos((kLatSouth + kLatSpan / 2) * M_PI / 180);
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

// What a screenshot shows: its pixels' hash, and the columns where the track is drawn: the
// widest run of columns of the screen's middle band whose pixels are at least 4 % coloured
// (track lines are, window decorations and text mostly are not).
struct Shot {
  QByteArray hash;
  int left = -1, right = -1;  // the track's first and last column; -1 when none
  bool ok() const { return !hash.isEmpty(); }
  int trackWidth() const { return left < 0 ? 0 : right - left + 1; }
};

// Takes one screenshot of the display; analysed: with the track's columns too.
Shot screenshot(const QString& display, bool analysed) {
  Shot shot;
  QProcess xwd;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("DISPLAY"), display);
  xwd.setProcessEnvironment(env);
  xwd.start(QStringLiteral("xwd"), {"-root", "-silent"});
  if (!xwd.waitForFinished(60000) || xwd.exitCode() != 0) return shot;
  const QByteArray dump = xwd.readAllStandardOutput();
  if (dump.size() < 100) return shot;
  auto field = [&dump](int i) {
    const auto* b = reinterpret_cast<const unsigned char*>(dump.constData()) + 4 * i;
    return qint64(b[0]) << 24 | qint64(b[1]) << 16 | qint64(b[2]) << 8 | qint64(b[3]);
  };
  // The pixels alone: the colour map of the header holds bytes that differ between shots.
  const qint64 width = field(4), height = field(5), bitsPerPixel = field(11), perLine = field(12);
  const bool lsbFirst = field(7) == 0;
  const qint64 pixels = perLine * height;
  if (pixels <= 0 || pixels > dump.size()) return shot;
  const QByteArrayView image = QByteArrayView(dump).last(pixels);
  shot.hash = QCryptographicHash::hash(image, QCryptographicHash::Md5);
  if (!analysed || (bitsPerPixel != 24 && bitsPerPixel != 32)) return shot;
  const qint64 stride = bitsPerPixel / 8;
  const auto* p = reinterpret_cast<const unsigned char*>(image.data());
  const qint64 top = height * 3 / 10, bottom = height * 7 / 10;
  int runLeft = -1, runRight = -1;
  for (qint64 x = 0; x < width; ++x) {
    qint64 coloured = 0;
    for (qint64 y = top; y < bottom; ++y) {
      const unsigned char* px = p + y * perLine + stride * x;
      // Least significant byte first: blue, green, red (and the unused byte); else the other way.
      const unsigned char* rgb = lsbFirst ? px : px + stride - 3;
      if (std::max({rgb[0], rgb[1], rgb[2]}) - std::min({rgb[0], rgb[1], rgb[2]}) > 80) ++coloured;
    }
    if (coloured * 25 >= bottom - top) {
      // The longest run of such columns, gaps of a few allowed: icons make short ones.
      if (runLeft < 0 || x - runRight > 4) runLeft = int(x);
      runRight = int(x);
      if (runRight - runLeft > shot.right - shot.left) shot.left = runLeft, shot.right = runRight;
    }
  }
  return shot;
}

// A program under watch on the display: both sides are timed by the same observer.
class Watched {
 public:
  explicit Watched(const QString& display) : display_(display) {}
  virtual ~Watched() {
    process_.kill();
    process_.waitForFinished(-1);
  }
  double now() const { return double(clock_.nsecsElapsed()) / 1e6; }
  bool running() const { return process_.state() == QProcess::Running; }
  virtual QString name() const = 0;
  // The end of what the program wrote to its log.
  QString errors() const {
    QFile f(log_);
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()).trimmed().right(400) : QString();
  }
  qint64 pid() const { return process_.processId(); }
  // Reads what the program said meanwhile; ours reads its lines here.
  virtual void pump() {}

  // Screenshots until the screen and the program have been still for kQuietMs: the time of the
  // last change of the screen (negative when it never changed), with the last shot analysed.
  double settle(Shot& last, QString& why) {
    double changed = -1, quietSince = now();
    qint64 ticks = cpuTicks();
    while (true) {
      const double at = now();
      Shot shot = screenshot(display_, false);
      if (!shot.ok()) {
        why = QStringLiteral("xwd could not take a screenshot");
        return -1;
      }
      if (shot.hash != hash_) {
        hash_ = shot.hash;
        changed = at;
        quietSince = now();
      }
      const qint64 t = cpuTicks();
      if (t - ticks > 5) {  // more than 50 ms of work since the last look: still busy
        ticks = t;
        quietSince = now();
      }
      if (!running()) {
        why = name() + QStringLiteral(" ended: ") + errors();
        return -1;
      }
      if (at > kWaitMs) {
        why = name() + QStringLiteral(" did not settle within %1 s").arg(kWaitMs / 1000);
        return -1;
      }
      while (now() - at < kPollMs) {
        pump();
        QThread::msleep(1);
      }
      pump();
      if (now() - quietSince < kQuietMs) continue;
      // Still: the picture it shows, looked at closely; a change meanwhile goes on watching.
      const double lookedAt = now();
      last = screenshot(display_, true);
      if (last.hash == hash_) break;
      if (!last.ok()) {
        why = QStringLiteral("xwd could not take a screenshot");
        return -1;
      }
      hash_ = last.hash;
      changed = lookedAt;
      quietSince = now();
    }
    return changed;
  }

  // Makes the gesture; the time from it to the last change it made on the screen, which must
  // show the track.
  double gesture(const QString& gesture, Shot& shown, QString& why) {
    settle(shown, why);
    if (!why.isEmpty()) return -1;
    QProcess press;
    if (!pressKey(press, display_, gesture, why)) return -1;
    sent_ = now();
    const double changed = settle(shown, why);
    if (!pressDone(press, gesture, why)) return -1;
    if (!why.isEmpty()) return -1;
    if (changed < 0) {
      why = name() + QStringLiteral(" showed no change after %1").arg(gesture);
      return -1;
    }
    if (shown.trackWidth() < 50) {
      why = name() + QStringLiteral(" showed no track after %1").arg(gesture);
      return -1;
    }
    return changed - sent_;
  }
  // When the last gesture was made.
  double lastSent() const { return sent_; }

 protected:
  qint64 cpuTicks() const {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid()));
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // After the command name in parentheses: state is field 3, utime and stime 14 and 15.
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return f.size() > 12 ? f[11].toLongLong() + f[12].toLongLong() : 0;
  }
  // The program started on the screen as it stands now, its clock from there.
  void begin(const QString& program, const QStringList& arguments) {
    hash_ = screenshot(display_, false).hash;
    clock_.start();
    process_.start(program, arguments);
    process_.waitForStarted(-1);
  }
  QString display_;
  QElapsedTimer clock_;
  QByteArray hash_;
  double sent_ = 0;
  QProcess process_;
  QString log_;  // where its output goes: into a file, so that a talkative program never waits on a full pipe
};

// One launch of bin/qlr on the display; its "painted" lines are read between screenshots.
class Program : public Watched {
 public:
  Program(const QString& display, const QString& file, int run) : Watched(display) {
    QProcessEnvironment env = Program_Environment(run);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    process_.setProcessEnvironment(env);
    log_ = folder().filePath(QStringLiteral("qlr%1.err").arg(run));
    process_.setStandardErrorFile(log_);
    begin(QCoreApplication::applicationDirPath() + QStringLiteral("/qlr"), {file});
  }
  QString name() const override { return QStringLiteral("qlr"); }
  void pump() override {
    process_.waitForReadyRead(0);
    while (process_.canReadLine()) {
      const QByteArray line = process_.readLine().trimmed();
      if (line.startsWith("drawn ")) drawn_ = line.mid(6).toInt();
      if (auto p = parsePaint(line, now())) paints_.push_back(*p);
    }
  }
  // The "painted" lines read so far, taken.
  std::vector<Paint> takePaints() {
    pump();
    return std::exchange(paints_, {});
  }
  int drawn() const { return drawn_; }

 private:
  std::vector<Paint> paints_;
  int drawn_ = -1;
};

// One launch of Viking on the display, with settings of its own: no first-run question, and
// the window maximised at its start as ours is.
class Viking : public Watched {
 public:
  Viking(const QString& display, const QString& file, int run) : Watched(display) {
    const QString home = folder().filePath(QStringLiteral("viking%1").arg(run));
    const QString config = home + QStringLiteral("/.config/viking");
    QDir().mkpath(config);
    auto write = [&config](const char* name, const char* text) {
      QFile f(config + QLatin1Char('/') + QLatin1String(name));
      return f.open(QIODevice::WriteOnly) && f.write(text) == qint64(qstrlen(text));
    };
    write("viking.prefs", "viking.startup.restore_window_state=true\n");
    write("viking.ini", "[viking]\nwindow_maximized=true\nwindow_width=1600\nwindow_height=1000\n");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("DISPLAY"), display);
    process_.setProcessEnvironment(env);
    log_ = home + QStringLiteral("/output.txt");
    process_.setStandardOutputFile(log_, QIODevice::Append);
    process_.setStandardErrorFile(log_, QIODevice::Append);
    begin(QStringLiteral("viking"), {file});
  }
  QString name() const override { return QStringLiteral("viking"); }
};

// The figures of one side over its launches: on the screen, and (ours) by its own line.
struct Side_Runs {
  std::vector<double> start, wheel, pan;          // screenshots
  std::vector<double> ownStart, ownWheel, ownPan;  // ours: its last "painted" line
  Shot startShot, wheelShot, panShot;
  Paint startView, wheelView, panView;
  QString size;  // the window's size
};

// The last paint among those, which must be there.
bool lastPaint(Program& qlr, Paint& view, std::vector<double>* own, double from, QString& why, const char* step) {
  const std::vector<Paint> paints = qlr.takePaints();
  if (paints.empty()) {
    why = QStringLiteral("qlr painted no full redraw for the %1").arg(QLatin1String(step));
    return false;
  }
  view = paints.back();
  if (own) own->push_back(view.ms - from);
  return true;
}

// One launch of either side: start, wheel notch, pan step; ours also reads its own lines.
bool launch(Watched& side, Program* qlr, const QString& display, bool managed, const QString& title, Side_Runs& runs,
            QString& why) {
  const QString id = findWindow(display, title, why);
  if (id.isEmpty()) return false;
  Shot shot;
  double drawn = side.settle(shot, why);
  if (!why.isEmpty()) return false;
  if (!managed) {
    // Without a window manager the window is given the whole screen; that redraw is not timed.
    for (const QStringList& args : {QStringList{"windowmove", id, "0", "0"}, QStringList{"windowsize", id, "1600", "1000"}}) {
      xdotool(display, args, why);
      if (!why.isEmpty()) return false;
    }
    side.settle(shot, why);
    if (!why.isEmpty()) return false;
  }
  if (drawn < 0 || shot.trackWidth() < 50) {
    why = side.name() + QStringLiteral(" showed no track after its start");
    return false;
  }
  runs.start.push_back(drawn);
  runs.startShot = shot;
  if (qlr) {
    if (qlr->drawn() != kPoints) {
      why = QStringLiteral("qlr drew %1 in place of %2 points").arg(qlr->drawn()).arg(kPoints);
      return false;
    }
    if (!lastPaint(*qlr, runs.startView, &runs.ownStart, 0, why, "start")) return false;
  }
  runs.size = xdotool(display, {"getwindowgeometry", id}, why).section(QStringLiteral("Geometry: "), 1).trimmed();
  for (const QStringList& args : {QStringList{"mousemove", "800", "500"}, QStringList{"windowfocus", "--sync", id}}) {
    xdotool(display, args, why);
    if (!why.isEmpty()) return false;
  }
  struct Step {
    const char* name;
    const char* gesture;
    std::vector<double>& screen;
    std::vector<double>& own;
    Shot& shot;
    Paint& view;
  };
  for (const Step& s : {Step{"wheel step", "button4", runs.wheel, runs.ownWheel, runs.wheelShot, runs.wheelView},
                        Step{"pan step", "Right", runs.pan, runs.ownPan, runs.panShot, runs.panView}}) {
    if (qlr) qlr->takePaints();
    const double ms = side.gesture(QLatin1String(s.gesture), s.shot, why);
    if (ms < 0) return false;
    s.screen.push_back(ms);
    if (qlr && !lastPaint(*qlr, s.view, &s.own, side.lastSent(), why, s.name))
      return false;
  }
  return true;
}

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

QString uptime() {
  QProcess p;
  p.start(QStringLiteral("uptime"));
  p.waitForFinished(10000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

void BM_Window(benchmark::State& state) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"})
    if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
      state.SkipWithError((std::string(tool) + " is not installed: the window benchmark needs Xvfb, xdotool and xwd").c_str());
      return;
    }
  const QString file = Write_Winding_Tracks_GPX(kPoints, kTracks);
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
  Side_Runs ours;
  int run = 0;
  for (auto _ : state) {
    QString why;
    Program qlr(x.display(), file, run++);
    if (!launch(qlr, &qlr, x.display(), wm.running(), QStringLiteral("^GPS Quillorant"), ours, why)) {
      state.SkipWithError(why.toStdString().c_str());
      return;
    }
    state.SetIterationTime(ours.start.back() / 1000);
  }
  // Viking, where installed: each launch must stay alive and show the track after each step.
  Side_Runs viking;
  const bool haveViking = !QStandardPaths::findExecutable(QStringLiteral("viking")).isEmpty();
  for (int i = 0; haveViking && i < kRuns; ++i) {
    QString why;
    Viking peer(x.display(), file, i);
    if (!launch(peer, nullptr, x.display(), wm.running(), QStringLiteral(" - Viking$"), viking, why) || !peer.running()) {
      if (why.isEmpty()) why = QStringLiteral("viking ended: ") + peer.errors();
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

  // Scales: ours from its own view; Viking's from its fit (the track's width on the screen
  // at the start, in its unit rounded to the power of two it zooms by), halved by the wheel.
  const double vikingStart = viking.startShot.trackWidth() > 0
                                 ? std::exp2(std::round(std::log2(kLonSpan / viking.startShot.trackWidth() / kVikingUnit)))
                                 : 0;
  const double vikingScale[3] = {vikingStart * kVikingUnit, vikingStart * kVikingUnit / 2, vikingStart * kVikingUnit / 2};
  struct Row {
    const char* name;
    const std::vector<double>& ours;
    const std::vector<double>& own;
    const Paint& view;
    const std::vector<double>& peer;
    const Shot& ourShot;
    const Shot& peerShot;
  };
  const Row rows[] = {{"start", ours.start, ours.ownStart, ours.startView, viking.start, ours.startShot, viking.startShot},
                      {"wheel step", ours.wheel, ours.ownWheel, ours.wheelView, viking.wheel, ours.wheelShot, viking.wheelShot},
                      {"pan step", ours.pan, ours.ownPan, ours.panView, viking.pan, ours.panShot, viking.panShot}};
  std::printf("\n%d points in %d winding rows over %.4f x %.4f degrees; %s; %d launch(es) a side\n", int(kPoints),
              int(kTracks), kLonSpan, kLatSpan,
              wm.running() ? "openbox maximises both windows" : "no window manager: xdotool sizes both windows", kRuns);
  std::printf("load: %s\n", qPrintable(uptime()));
  std::printf("windows: qlr %s, Viking %s\n", qPrintable(ours.size), haveViking ? qPrintable(viking.size) : "-");
  std::printf("both timed by screenshots (xwd of the whole screen every %d ms) until the screen and the process are\n"
              "still for %d ms; ms from the launch or gesture to the last change, min / median\n",
              kPollMs, kQuietMs);
  std::printf("%-11s %15s %15s %7s %11s %11s %17s\n", "step", "qlr", "Viking", "ratio", "qlr m/px", "Viking m/px",
              "qlr in view/drawn");
  for (int i = 0; i < 3; ++i) {
    const Row& r = rows[i];
    QString peer = haveViking ? QStringLiteral("-") : QStringLiteral("absent"), ratio = QStringLiteral("-"),
            peerScale = QStringLiteral("-");
    if (!r.peer.empty()) {
      peer = stats(r.peer).join(QStringLiteral(" / "));
      ratio = QString::number(minOf(r.ours) / minOf(r.peer), 'f', 2) + QLatin1Char('x');
      peerScale = QString::number(metresPerPixel(vikingScale[i]), 'f', 1);
    }
    std::int32_t inView = 0;
    for (std::int32_t p = 1; p <= PointCount; ++p)
      if (PointLon[size_t(p)] >= r.view.lonMin && PointLon[size_t(p)] <= r.view.lonMax && PointLat[size_t(p)] >= r.view.latMin &&
          PointLat[size_t(p)] <= r.view.latMax)
        ++inView;
    std::printf("%-11s %15s %15s %7s %11.1f %11s %8d/%d\n", r.name, qPrintable(stats(r.ours).join(" / ")),
                qPrintable(peer), qPrintable(ratio), metresPerPixel(r.view.degPerPixel()), qPrintable(peerScale), int(inView),
                r.view.visible);
    const std::string key = QString::fromLatin1(r.name).section(' ', 0, 0).toStdString();
    state.counters[key + "_ms"] = minOf(r.ours);
    if (!r.peer.empty()) state.counters[key + "_viking_ms"] = minOf(r.peer);
  }
  std::printf("track on the screen, columns: ");
  for (const Row& r : rows)
    std::printf("%s qlr %d, Viking %d; ", r.name, r.ourShot.trackWidth(), r.peerShot.trackWidth());
  std::printf("\ngestures on both: a wheel notch away at (800, 500), then Right. qlr's wheel makes the span 2/3 and\n"
              "Right moves the view by 1/14 of its width; Viking's wheel halves its metres per pixel and Right\n"
              "moves it by half its width. qlr in view/drawn: the track points inside its view, and those its\n"
              "redraw listed (it thins points that fall on the same pixel).\n");
  // Ours by its own word, apart: not the same measure as the table above.
  std::printf("\nqlr alone, apart: its own \"painted\" line (read between screenshots) and the drawing core\n"
              "redrawing the same view in this process, ms min / median\n");
  std::printf("%-11s %15s %17s %15s\n", "step", "painted line", "map", "drawing core");
  for (const Row& r : rows) {
    int listed = 0;
    const std::vector<double> core = coreRedraw(r.view, listed);
    std::printf("%-11s %15s %17s %15s\n", r.name, qPrintable(stats(r.own).join(" / ")),
                qPrintable(QStringLiteral("%1x%2").arg(r.view.width).arg(r.view.height)),
                qPrintable(stats(core).join(" / ")));
  }
  if (!haveViking) std::printf("Viking is not installed: qlr's figures alone\n");
  std::fflush(stdout);
}
BENCHMARK(BM_Window)->Unit(benchmark::kMillisecond)->Iterations(kRuns)->UseManualTime();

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
