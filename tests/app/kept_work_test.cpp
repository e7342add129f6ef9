// The work kept when a session ended without asking, offered back at the next start: the
// whole program put together in this process on an offscreen screen, the user's answers
// scripted through the program's dialogs. Each file is claimed by the copy of the program
// that keeps its work there; another copy's work waiting to be offered is never written over.

#include "app/assembly.h"
#include "app/kept_work_offer.h"
#include "app/program_end.h"
#include "core/data.h"
#include "core/program_state.h"
#include "files/kept_work.h"
#include "files/native_format.h"
#include "files/save_dispatch.h"
#include "mainwindow/mainform.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "platform/atomic_file.h"
#include "settings/startup.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QApplication& App() {
  static int argc = 1;
  static char name[] = "test_program";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Assemble_Program();
    return new QApplication(argc, argv);
  }();
  return *app;
}

QByteArray Trip_Bytes() {
  NativeDocument doc;
  NativeWaypoint camp, peak;
  camp.lat = 45.8, camp.lon = 6.86, camp.name = "CAMP      ";
  peak.lat = 45.83, peak.lon = 6.865, peak.name = "PEAK      ";
  doc.waypoints = {camp, peak};
  return Encode_Native_File(doc);
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

class KeptWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(home_.isValid());
    for (const char* d : {"config", "data", "tmp"}) ASSERT_TRUE(QDir().mkpath(home_.filePath(d)));
    qputenv("QLR_CONFIG_DIR", home_.filePath("config").toUtf8());
    qputenv("QLR_HOME", home_.filePath("data").toUtf8());
    qputenv("QLR_TEMP_ROOT", home_.filePath("tmp").toUtf8());
    registry::closeAll();
  }
  void TearDown() override {
    Destroy_Program_Windows();
    registry::closeAll();
    for (const char* v : {"QLR_CONFIG_DIR", "QLR_HOME", "QLR_TEMP_ROOT"}) qunsetenv(v);
  }

  // The program's start, up to where the offer comes.
  void startProgram() {
    Start_Program();
    ASSERT_NE(MainFormRef, nullptr);
    Wait_Until([] { return MainFormRef->StartupFinished(); });
  }

  QString autosave() const { return home_.filePath("data/autosave.qlr"); }
  QStringList notes() const { return QDir(home_.filePath("data/kept")).entryList(QDir::Files | QDir::Hidden); }

  // What an earlier copy of the program left when its session ended without asking.
  void keptByAnEarlierCopy(const QString& file, const QByteArray& bytes, const QString& document) {
    ASSERT_EQ(Claim_Kept_Work_File(file, document, QStringLiteral("earlier copy")).file, file);
    ASSERT_TRUE(Write_File_Atomically(file, bytes));
  }

  QTemporaryDir home_;
  ScriptedDialogs dialogs_;
  ScopedDialogs installed_{dialogs_};
};

TEST_F(KeptWorkTest, TheNextStartSaysWhereTheWorkIsAndOpensItOnYes) {
  keptByAnEarlierCopy(autosave(), Trip_Bytes(), QStringLiteral("/home/u/trip.qlr"));
  startProgram();
  dialogs_.Answer_Message(MsgAnswer::Yes);
  Offer_Kept_Work();
  ASSERT_EQ(dialogs_.messageTexts().size(), 1) << dialogs_.messageTexts().join('\n').toStdString();
  const QString asked = dialogs_.messageTexts()[0];
  EXPECT_TRUE(asked.contains(autosave())) << asked.toStdString();
  EXPECT_TRUE(asked.contains("/home/u/trip.qlr")) << asked.toStdString();
  EXPECT_EQ(WaypointCount, 2);
  EXPECT_EQ(CurrentFileName, autosave());
  // Offered once: the note goes, the file stays as it was.
  EXPECT_TRUE(notes().isEmpty()) << notes().join(' ').toStdString();
  EXPECT_EQ(Contents(autosave()), Trip_Bytes());
  dialogs_.Clear();
  Offer_Kept_Work();
  EXPECT_TRUE(dialogs_.messageTexts().isEmpty());
}

TEST_F(KeptWorkTest, NoForgetsTheOfferAndCancelAsksAgainAtTheNextStart) {
  keptByAnEarlierCopy(autosave(), Trip_Bytes(), QString());
  startProgram();
  dialogs_.Answer_Message(MsgAnswer::Cancel);
  Offer_Kept_Work();
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(notes().size(), 1);
  dialogs_.Answer_Message(ScriptedDialogs::kEscape);
  Offer_Kept_Work();
  EXPECT_EQ(notes().size(), 1);
  dialogs_.Answer_Message(MsgAnswer::No);
  Offer_Kept_Work();
  EXPECT_EQ(dialogs_.messageTexts().size(), 3);
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_TRUE(notes().isEmpty());
  EXPECT_EQ(Contents(autosave()), Trip_Bytes());
}

// A kept file damaged or planted since: opening it fails with the open's own message, and
// the file stays byte for byte.
TEST_F(KeptWorkTest, AKeptFileThatCannotBeReadIsSaidSoAndKept) {
  const QByteArray garbage = QByteArray("not a data file\0\xff\xfe", 19).repeated(40);
  keptByAnEarlierCopy(autosave(), garbage, QString());
  startProgram();
  dialogs_.Answer_Message(MsgAnswer::Yes);
  Offer_Kept_Work();
  EXPECT_EQ(dialogs_.messageTexts().size(), 2) << dialogs_.messageTexts().join('\n').toStdString();
  EXPECT_EQ(WaypointCount, 0);
  EXPECT_EQ(PointCount, 0);
  EXPECT_EQ(Contents(autosave()), garbage);
}

// Notes that offer nothing: one that cannot be read, one whose name is not its file's, one
// whose file is gone. None is asked about and none stays; no file is touched.
TEST_F(KeptWorkTest, NotesThatNameNothingToOfferAreDropped) {
  const QString other = home_.filePath("elsewhere.qlr");
  ASSERT_TRUE(Write_File_Atomically(other, Trip_Bytes()));
  keptByAnEarlierCopy(autosave(), Trip_Bytes(), QString());
  const QString kept = home_.filePath("data/kept");
  const QString note = kept + "/" + notes().value(0);
  // A note moved under another name, one cut short, one for a file since deleted.
  const QByteArray text = Contents(note);
  ASSERT_TRUE(QFile::rename(note, kept + "/0123456789abcdef0123456789abcdef.note"));
  ASSERT_TRUE(Write_File_Atomically(kept + "/cut.note", text.left(text.size() / 2)));
  keptByAnEarlierCopy(home_.filePath("data/gone.qlr"), Trip_Bytes(), QString());
  ASSERT_TRUE(QFile::remove(home_.filePath("data/gone.qlr")));
  startProgram();
  Offer_Kept_Work();
  EXPECT_TRUE(dialogs_.messageTexts().isEmpty()) << dialogs_.messageTexts().join('\n').toStdString();
  EXPECT_TRUE(notes().isEmpty()) << notes().join(' ').toStdString();
  EXPECT_EQ(Contents(autosave()), Trip_Bytes());
  EXPECT_EQ(Contents(other), Trip_Bytes());
}

// This copy ends without asking while another copy's work waits in the autosave file: its
// own work goes beside it, and a third copy's beside both.
TEST_F(KeptWorkTest, WorkWaitingToBeOfferedIsNeverWrittenOver) {
  keptByAnEarlierCopy(autosave(), Trip_Bytes(), QStringLiteral("/home/u/trip.qlr"));
  startProgram();
  dialogs_.Answer_Message(MsgAnswer::Cancel);
  Offer_Kept_Work();
  // One waypoint of this session's own.
  WaypointCount = 1;
  WaypointLat[1] = 10, WaypointLon[1] = 20, WaypointName[1] = QStringLiteral("MINE");
  DataModified = -1;
  ASSERT_TRUE(Save_Autosave());
  EXPECT_EQ(Contents(autosave()), Trip_Bytes());
  const QString mine = home_.filePath("data/autosave-2.qlr");
  NativeDocument saved;
  ASSERT_EQ(Parse_Native_File(Contents(mine), saved), NativeParse::Ok);
  ASSERT_EQ(saved.waypoints.size(), 1u);
  EXPECT_EQ(saved.waypoints[0].name.trimmed(), QByteArray("MINE"));
  // The same copy again takes its own file; another copy the next free one.
  EXPECT_EQ(Claim_Kept_Work_File(autosave(), QString()).file, mine);
  EXPECT_EQ(Claim_Kept_Work_File(autosave(), QString(), "third copy").file, home_.filePath("data/autosave-3.qlr"));
  // The navigation's autosave, written over again and again, keeps off both.
  EXPECT_EQ(Unclaimed_File(autosave()), mine);
  // Ended by the user, this copy's claims go; the others' wait for their offer.
  Forget_This_Copys_Kept_Work();
  EXPECT_EQ(notes().size(), 2);
}

}  // namespace
