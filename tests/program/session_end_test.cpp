// The real program ended as a desktop ends it: a logout or `kill` (SIGTERM), a closed
// terminal (SIGHUP), Ctrl+C (SIGINT). On a private X display, with every per-user folder in a
// home of the test's own, a native file is opened and changed as a user changes it (keys
// sent to the window); the signal then finds the settings written, the change in the
// autosave file, the temporary folder gone and the program ended with code 0.

#include "files/native_format.h"
#include "platform/atomic_file.h"
#include "support/xserver.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

namespace {

QString Xdotool(const QStringList& args, const QString& display) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"), args);
  p.waitForFinished(-1);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Polls until the test gives a non-empty answer or the program ends.
QString Wait_For(const std::function<QString()>& probe, QProcess& program) {
  QString answer;
  Wait_Until([&] {
    if (program.state() != QProcess::Running) return true;
    answer = probe();
    // Waiting on the program, so that its end is seen at once.
    return !answer.isEmpty() || program.waitForFinished(100);
  });
  return answer;
}

NativeDocument Trip() {
  NativeDocument doc;
  NativeWaypoint camp, peak;
  camp.lat = 45.8, camp.lon = 6.86, camp.name = "CAMP      ", camp.altitude = 1040;
  peak.lat = 45.83, peak.lon = 6.865, peak.name = "PEAK      ", peak.altitude = 4808;
  doc.waypoints = {camp, peak};
  for (int i = 0; i < 3; ++i) {
    NativeTrackPoint p;
    p.lat = 45.8 + 0.01 * i, p.lon = 6.86 + 0.002 * i, p.altitude = float(1040 + 1000 * i);
    p.increment = i == 0 ? 1 : 0;
    doc.trackPoints.push_back(p);
  }
  NativeTrackHeader header;
  header.name = "ASCENT";
  doc.trackHeaders = {header};
  return doc;
}

class SessionEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XServer(); }
  static void TearDownTestSuite() {
    delete x_;
    x_ = nullptr;
  }

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " is needed";
    ASSERT_FALSE(x_->display().isEmpty()) << "no display from Xvfb";
    ASSERT_TRUE(home_.isValid());
    for (const char* d : {"config", "data", "tmp", "run", "xdg-data", "xdg-config", "xdg-cache", "xdg-state"})
      ASSERT_TRUE(QDir().mkpath(home_.filePath(QLatin1String(d))));
    QFile::setPermissions(home_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Write_File_Atomically(trip(), Encode_Native_File(Trip())));
  }

  QString trip() const { return home_.filePath("trip.qlr"); }
  QString autosave() const { return home_.filePath("data/autosave.qlr"); }
  QString settings() const { return home_.filePath("config/settings.ini"); }
  QStringList tempFolders() const {
    return QDir(home_.filePath("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  std::unique_ptr<QProcess> start(const QStringList& args) {
    auto qlr = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_.path());
    env.insert("QLR_CONFIG_DIR", home_.filePath("config"));
    env.insert("QLR_HOME", home_.filePath("data"));
    env.insert("QLR_TEMP_ROOT", home_.filePath("tmp"));
    env.insert("XDG_RUNTIME_DIR", home_.filePath("run"));
    for (const char* d : {"data", "config", "cache", "state"})
      env.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(d).toUpper()), home_.filePath("xdg-" + QString(d)));
    env.insert("DISPLAY", x_->display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    qlr->setProcessEnvironment(env);
    qlr->setWorkingDirectory(home_.path());
    qlr->start(QStringLiteral(QLR_BIN_DIR "/qlr"), args);
    return qlr;
  }

  // The window whose whole title is caption.
  QString window(const QString& caption, QProcess& qlr) const {
    const QString pattern = "^" + QRegularExpression::escape(caption) + "$";
    return Wait_For([&] { return Xdotool({"search", "--name", pattern}, x_->display()).section('\n', 0, 0); }, qlr);
  }

  // Opens the trip and changes it as a user does: select all, reverse the track. The save
  // question of File > New proves the change (and that the keys were taken); Esc cancels it.
  std::unique_ptr<QProcess> startWithChangedTrip(bool keepQuestion) {
    auto qlr = start({"trip.qlr"});
    if (!qlr->waitForStarted(-1)) return qlr;
    const QString main = window("GPS Quillorant - " + trip(), *qlr);
    if (main.isEmpty()) return qlr;
    Xdotool({"windowfocus", "--sync", main}, x_->display());
    Xdotool({"key", "--clearmodifiers", "ctrl+a", "ctrl+d", "ctrl+n"}, x_->display());
    question_ = window("GPS Quillorant", *qlr);
    if (question_.isEmpty() || keepQuestion) return qlr;
    Xdotool({"windowfocus", "--sync", question_}, x_->display());
    Xdotool({"key", "Escape"}, x_->display());
    // The question is gone and the window is back.
    Wait_For([&] { return Xdotool({"search", "--name", "^GPS Quillorant$"}, x_->display()).isEmpty() ? "gone" : ""; },
             *qlr);
    return qlr;
  }

  // Sends the signal and waits for the end; the exit code, or -1.
  static int end(QProcess& qlr, int signal) {
    ::kill(pid_t(qlr.processId()), signal);
    if (!qlr.waitForFinished(-1)) return -1;
    return qlr.exitStatus() == QProcess::NormalExit ? qlr.exitCode() : -1;
  }

  // The autosave file holds the whole trip, the track reversed.
  void expectTripInAutosave() const {
    QFile f(autosave());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "no autosave file";
    NativeDocument saved;
    ASSERT_EQ(Parse_Native_File(f.readAll(), saved), NativeParse::Ok);
    const NativeDocument original = Trip();
    ASSERT_EQ(saved.waypoints.size(), original.waypoints.size());
    for (size_t i = 0; i < saved.waypoints.size(); ++i) {
      EXPECT_EQ(saved.waypoints[i].name.left(4), original.waypoints[i].name.left(4));
      EXPECT_NEAR(saved.waypoints[i].lat, original.waypoints[i].lat, 1e-9);
      EXPECT_NEAR(saved.waypoints[i].lon, original.waypoints[i].lon, 1e-9);
      EXPECT_EQ(saved.waypoints[i].altitude, original.waypoints[i].altitude);
    }
    ASSERT_EQ(saved.trackPoints.size(), original.trackPoints.size());
    const size_t n = saved.trackPoints.size();
    for (size_t i = 0; i < n; ++i) {
      EXPECT_NEAR(saved.trackPoints[i].lat, original.trackPoints[n - 1 - i].lat, 1e-9) << i;
      EXPECT_EQ(saved.trackPoints[i].altitude, original.trackPoints[n - 1 - i].altitude) << i;
    }
    ASSERT_EQ(saved.trackHeaders.size(), 1u);
    EXPECT_EQ(saved.trackHeaders[0].name.trimmed(), QByteArray("ASCENT"));
  }

  QTemporaryDir home_;
  QString question_;
  static XServer* x_;
};
XServer* SessionEnd::x_ = nullptr;

TEST_F(SessionEnd, ASignalKeepsTheWorkAndTheSettingsAndLeavesNothingBehind) {
  const std::pair<const char*, int> kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
  for (const auto& [name, signal] : kSignals) {
    SCOPED_TRACE(name);
    QFile::remove(autosave());
    QFile::remove(settings());
    question_.clear();  // the last round's must not stand for this one's
    auto qlr = startWithChangedTrip(false);
    ASSERT_FALSE(question_.isEmpty()) << "the change was not taken: " << qlr->readAllStandardError().toStdString();
    ASSERT_EQ(tempFolders().size(), 1) << tempFolders().join(' ').toStdString();
    EXPECT_EQ(end(*qlr, signal), 0) << qlr->readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(settings()));
    expectTripInAutosave();
    EXPECT_TRUE(tempFolders().isEmpty()) << tempFolders().join(' ').toStdString();
    // The file the user opened is as it was: only the autosave file holds the change.
    QFile f(trip());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), Encode_Native_File(Trip()));
  }

  // A second start finds nothing of the first: one temporary folder, its own. (Qt's own
  // options pass to Qt: the window shows, with no file.)
  auto again = start({"-style", "Fusion"});
  ASSERT_TRUE(again->waitForStarted(-1));
  ASSERT_FALSE(window("GPS Quillorant", *again).isEmpty()) << again->readAllStandardError().toStdString();
  EXPECT_EQ(tempFolders().size(), 1) << tempFolders().join(' ').toStdString();
  EXPECT_EQ(end(*again, SIGTERM), 0);
  EXPECT_TRUE(tempFolders().isEmpty()) << tempFolders().join(' ').toStdString();
  // Nothing was changed in that run: the autosave file of the first is left as it was.
  expectTripInAutosave();
}

// The signal comes while a question is up (here the save question of File > New): nobody
// answers it, and the program ends all the same with the work kept.
TEST_F(SessionEnd, ASignalDuringAQuestionEndsTheProgramInOrder) {
  auto qlr = startWithChangedTrip(true);
  ASSERT_FALSE(question_.isEmpty()) << "the change was not taken: " << qlr->readAllStandardError().toStdString();
  EXPECT_EQ(end(*qlr, SIGTERM), 0) << qlr->readAllStandardError().toStdString();
  EXPECT_TRUE(QFile::exists(settings()));
  expectTripInAutosave();
  EXPECT_TRUE(tempFolders().isEmpty()) << tempFolders().join(' ').toStdString();
}

}  // namespace
