// The real program ended as a desktop ends it: a logout or `kill` (SIGTERM), a closed
// terminal (SIGHUP), Ctrl+C (SIGINT). On a private X display, with every per-user folder in a
// home of the test's own, a native file is opened and changed as a user changes it (keys
// sent to the window); the signal then finds the settings written, the change in the
// autosave file, the temporary folder gone and the program ended with code 0. The next start
// offers that work back; two copies ended at once keep theirs in two files.

#include "files/native_format.h"
#include "platform/atomic_file.h"
#include "real_program.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <csignal>
#include <memory>

namespace {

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

class SessionEnd : public RealProgram {
 protected:
  void SetUp() override {
    RealProgram::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Write_File_Atomically(trip(), Encode_Native_File(Trip())));
  }

  QString trip() const { return home_.filePath("trip.qlr"); }

  // Opens the trip and changes it as a user does: select all, reverse the track. The save
  // question of File > New proves the change (and that the keys were taken); Esc cancels it.
  std::unique_ptr<QProcess> startWithChangedTrip(bool keepQuestion) {
    auto qlr = start({"trip.qlr"});
    if (!qlr->waitForStarted(-1)) return qlr;
    const QString main = window("GPS Quillorant - " + trip(), *qlr);
    if (main.isEmpty()) return qlr;
    type(main, {"ctrl+a", "ctrl+d", "ctrl+n"});
    question_ = window("GPS Quillorant", *qlr);
    if (question_.isEmpty() || keepQuestion) return qlr;
    typeUntilGone(question_, {"Escape"}, *qlr);
    // The question is gone and the window is back.
    windowGone("GPS Quillorant", *qlr);
    return qlr;
  }

  QString keptNotes() const { return home_.filePath("data/kept"); }
  QStringList notes() const { return QDir(keptNotes()).entryList(QDir::Files | QDir::Hidden); }

  // The autosave file holds the whole trip, the track reversed.
  void expectTripInAutosave(const QString& file = {}) const {
    QFile f(file.isEmpty() ? autosave() : file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly))
        << "no autosave file; the data folder holds: "
        << QDir(home_.filePath("data")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString();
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
      ASSERT_NEAR(saved.trackPoints[i].lat, original.trackPoints[n - 1 - i].lat, 1e-9) << i;
      ASSERT_EQ(saved.trackPoints[i].altitude, original.trackPoints[n - 1 - i].altitude) << i;
    }
    ASSERT_EQ(saved.trackHeaders.size(), 1u);
    EXPECT_EQ(saved.trackHeaders[0].name.trimmed(), QByteArray("ASCENT"));
  }

  QString question_;
};

TEST_F(SessionEnd, ASignalKeepsTheWorkAndTheSettingsAndLeavesNothingBehind) {
  const std::pair<const char*, int> kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
  for (const auto& [name, signal] : kSignals) {
    SCOPED_TRACE(name);
    QFile::remove(autosave());
    QDir(keptNotes()).removeRecursively();
    QFile::remove(settings());
    question_.clear();  // the last round's must not stand for this one's
    auto qlr = startWithChangedTrip(false);
    ASSERT_FALSE(question_.isEmpty()) << "the change was not taken: " << qlr->readAllStandardError().toStdString();
    ASSERT_EQ(tempFolders().size(), 1) << tempFolders().join(' ').toStdString();
    EXPECT_EQ(end(*qlr, signal), 0);
    SCOPED_TRACE("the program said: " + qlr->readAllStandardError().toStdString());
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
  // Nothing was changed in that run: the autosave file of the first is left as it was, and
  // its offer, not answered, waits for the next start.
  expectTripInAutosave();
  EXPECT_EQ(notes().size(), 1) << notes().join(' ').toStdString();
}

// The next start says where the work kept at the signal is and opens it on Enter (Yes); the
// window then shows the autosave file as its document.
TEST_F(SessionEnd, TheNextStartOffersTheKeptWorkAndOpensIt) {
  auto first = startWithChangedTrip(false);
  ASSERT_FALSE(question_.isEmpty()) << "the change was not taken: " << first->readAllStandardError().toStdString();
  ASSERT_EQ(end(*first, SIGTERM), 0) << first->readAllStandardError().toStdString();
  expectTripInAutosave();

  auto next = start({"trip.qlr"});
  ASSERT_TRUE(next->waitForStarted(-1));
  // The offer comes once the window has opened the file of the command line.
  ASSERT_FALSE(window("GPS Quillorant - " + trip(), *next).isEmpty()) << next->readAllStandardError().toStdString();
  const QString offer = window("GPS Quillorant", *next);
  ASSERT_FALSE(offer.isEmpty()) << next->readAllStandardError().toStdString();
  typeUntilGone(offer, {"Return"}, *next);
  EXPECT_FALSE(window("GPS Quillorant - " + autosave(), *next).isEmpty()) << next->readAllStandardError().toStdString();
  EXPECT_EQ(end(*next, SIGTERM), 0) << next->readAllStandardError().toStdString();
  // Offered once; the work is still in its file, which nothing changed since.
  EXPECT_TRUE(notes().isEmpty()) << notes().join(' ').toStdString();
  expectTripInAutosave();
}

// Two copies of the program that a logout ends at once keep their work in two files: neither
// writes over the other's.
TEST_F(SessionEnd, TwoCopiesEndedAtOnceKeepTwoFiles) {
  auto one = startWithChangedTrip(false);
  ASSERT_FALSE(question_.isEmpty()) << one->readAllStandardError().toStdString();
  question_.clear();
  auto two = startWithChangedTrip(false);
  ASSERT_FALSE(question_.isEmpty()) << two->readAllStandardError().toStdString();
  ::kill(pid_t(one->processId()), SIGTERM);
  ::kill(pid_t(two->processId()), SIGTERM);
  EXPECT_EQ(exitCode(*one), 0);
  EXPECT_EQ(exitCode(*two), 0);
  // What each copy said, for a failure below.
  SCOPED_TRACE("first copy: " + one->readAllStandardError().toStdString());
  SCOPED_TRACE("second copy: " + two->readAllStandardError().toStdString());
  expectTripInAutosave(autosave());
  expectTripInAutosave(home_.filePath("data/autosave-2.qlr"));
  EXPECT_EQ(notes().size(), 2) << notes().join(' ').toStdString();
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

// A port named by hand in the settings file while the program runs, as the README says to,
// is still there after the program has written its settings at its end.
TEST_F(SessionEnd, APortAddedToTheSettingsWhileRunningIsKept) {
  auto qlr = start({});
  ASSERT_TRUE(qlr->waitForStarted(-1));
  ASSERT_FALSE(window("GPS Quillorant", *qlr).isEmpty()) << qlr->readAllStandardError().toStdString();
  {
    QFile f(settings());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("\n[Ports]\nCOM3=/dev/ttyUSB0\n");
  }
  EXPECT_EQ(end(*qlr, SIGTERM), 0) << qlr->readAllStandardError().toStdString();
  QSettings written(settings(), QSettings::IniFormat);
  EXPECT_EQ(written.value("Ports/COM3").toString(), "/dev/ttyUSB0");
  EXPECT_EQ(written.value("Startup/baud_rate").toString(), "9600  ");
}

}  // namespace
