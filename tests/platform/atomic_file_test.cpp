// The atomic writer over real files: a complete write replaces the file and keeps its mode,
// an abandoned one or a read-only file leaves the old bytes.

#include "platform/atomic_file.h"

#include "real_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(AtomicFile, ReplacesOnlyWhatMayBeReplacedAndKeepsTheMode) {
  QTemporaryDir dir;
  const auto userBits = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
  struct Case {
    const char* name;
    QFile::Permissions mode;  // empty: no old file
    bool replaced;
  } cases[] = {
      {"new.bin", {}, true},
      {"group.bin", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup, true},
      {"script.sh", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner, true},
      {"readonly.bin", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString p = dir.filePath(c.name);
    if (c.mode) {
      writeBytes(p, "old");
      ASSERT_TRUE(QFile::setPermissions(p, c.mode));
    }
    QString why;
    EXPECT_EQ(Write_File_Atomically(p, "new bytes", &why), c.replaced);
    EXPECT_EQ(bytesOf(p), c.replaced ? "new bytes" : "old");
    if (c.mode) {
      EXPECT_EQ(QFile::permissions(p) & ~userBits, c.mode);
    }
    EXPECT_EQ(why.isEmpty(), c.replaced) << why.toStdString();
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "nothing left beside";
}

TEST(AtomicFile, AbandonedWritesAndFoldersLeaveEverything) {
  QTemporaryDir dir;
  const QString p = dir.filePath("kept.txt");
  writeBytes(p, "old");
  QString why;
  EXPECT_FALSE(Write_File_Atomically(
      p,
      [](QIODevice& out, QString* error) {
        out.write("half of it");
        *error = "stopped by the writer";
        return false;
      },
      &why));
  EXPECT_EQ(why, "stopped by the writer");
  EXPECT_EQ(bytesOf(p), "old");
  {
    AtomicFile f(p);
    ASSERT_TRUE(f.Open());
    f.Device().write("never committed");
  }
  EXPECT_EQ(bytesOf(p), "old");
  ASSERT_TRUE(QDir().mkpath(dir.filePath("folder.txt")));
  EXPECT_FALSE(Write_File_Atomically(dir.filePath("folder.txt"), "x", &why));
  EXPECT_TRUE(why.contains("folder")) << why.toStdString();
  EXPECT_FALSE(File_May_Be_Replaced(dir.filePath("folder.txt")));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.txt"});

  // A complete file moved into place takes the old one's mode.
  const QString done = dir.filePath(".kept.txt.new");
  writeBytes(done, "complete");
  ASSERT_TRUE(QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
  bool called = false;
  EXPECT_TRUE(Move_File_Into_Place(done, p, [&] { called = true; }, &why));
  EXPECT_TRUE(called);
  EXPECT_EQ(bytesOf(p), "complete");
  EXPECT_TRUE(QFile::permissions(p) & QFile::ReadOther);
  EXPECT_FALSE(QFile::exists(done));
}

// A writer that appends over many calls may seek back to patch its head; the step before
// the rename sees the old file still in place.
TEST(AtomicFile, SeekBackAndStepBeforeTheRename) {
  QTemporaryDir dir;
  const QString p = dir.filePath("table.bin");
  writeBytes(p, "old");
  AtomicFile f(p);
  ASSERT_TRUE(f.Open());
  EXPECT_TRUE(f.Is_Open());
  f.Device().write("xxxx body");
  ASSERT_TRUE(f.Device().seek(0));
  f.Device().write("head");
  bool sawOld = false;
  ASSERT_TRUE(f.Commit(nullptr, [&] { sawOld = bytesOf(p) == "old"; }));
  EXPECT_TRUE(sawOld);
  EXPECT_EQ(bytesOf(p), "head body");
  EXPECT_FALSE(f.Is_Open());
}

}  // namespace
