// Replaced files in the desktop trash, saves through symbolic links, the mode of new files,
// sets of files that replace all or nothing, and a save stopped at every step: all on real
// files, the trash in the test's own XDG_DATA_HOME.

#include "platform/atomic_file.h"
#include "platform/trash.h"

#include "real_files.h"
#include "support/sanitizer.h"
#include "support/tracing.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The trash and the setting of one test; both put back at the end.
class Trash : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid() && data.isValid());
    saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    RecycleBinBackup = 0;
  }
  void TearDown() override {
    RecycleBinBackup = 0;
    qputenv("XDG_DATA_HOME", saved);
  }
  QString trash(const QString& sub) const { return data.path() + "/Trash/" + sub; }
  QStringList entries() const { return QDir(trash("files")).entryList(QDir::Files | QDir::Hidden | QDir::System); }

  QTemporaryDir dir, data;
  QByteArray saved;
};

// The .trashinfo of an entry: [Trash Info], the original path percent-encoded, a local
// deletion date of now.
void expectValidInfo(const QString& info, const QString& original) {
  const QList<QByteArray> lines = bytesOf(info).split('\n');
  ASSERT_GE(lines.size(), 3) << info.toStdString();
  EXPECT_EQ(lines[0], "[Trash Info]");
  EXPECT_EQ(lines[1], "Path=" + QFile::encodeName(original).toPercentEncoding("/"));
  ASSERT_TRUE(lines[2].startsWith("DeletionDate="));
  const QDateTime when = QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)), "yyyy-MM-ddTHH:mm:ss");
  ASSERT_TRUE(when.isValid()) << lines[2].toStdString();
  EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(Trash, ReplacedFilesKeepTheirOldBytesThereWhenAsked) {
  struct Case {
    const char* name;
    bool on;
    OldFile old;
    bool hadOld;
    const char* entry;  // nullptr: nothing reaches the trash
  } cases[] = {
      {"map.gpx", true, OldFile::ToTrashWhenAsked, true, "map.gpx"},
      {"map.gpx", true, OldFile::ToTrashWhenAsked, true, "map.2.gpx"},  // the second replace of the same name
      {"old map ç#1.qlr", true, OldFile::ToTrashWhenAsked, true, "old map ç#1.qlr"},
      {"README", true, OldFile::ToTrashWhenAsked, true, "README"},
      {"README", true, OldFile::ToTrashWhenAsked, true, "README.2"},
      {"off.gpx", false, OldFile::ToTrashWhenAsked, true, nullptr},
      {"settings.ini", true, OldFile::Drop, true, nullptr},
      {"fresh.gpx", true, OldFile::ToTrashWhenAsked, false, nullptr},
  };
  int version = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString target = dir.filePath(QString::fromUtf8(c.name));
    const QByteArray oldBytes = "version " + QByteArray::number(++version);
    if (c.hadOld) writeBytes(target, oldBytes);
    const QStringList before = entries();
    RecycleBinBackup = c.on ? -1 : 0;
    QString why;
    ASSERT_TRUE(Write_File_Atomically(target, "the new bytes", &why, c.old)) << why.toStdString();
    EXPECT_EQ(bytesOf(target), "the new bytes");
    QStringList added = entries();
    for (const QString& e : before) added.removeOne(e);
    if (!c.entry) {
      EXPECT_EQ(added, QStringList{});
      continue;
    }
    ASSERT_EQ(added, QStringList{QString::fromUtf8(c.entry)});
    EXPECT_EQ(bytesOf(trash("files/") + added[0]), oldBytes);
    expectValidInfo(trash("info/") + added[0] + ".trashinfo", target);
  }
  EXPECT_EQ(modeOf(data.path() + "/Trash") & 077, 0u) << "the trash is the user's alone";
  EXPECT_EQ(leftovers(dir.path()), QStringList{});
}

// A trash on another file system than the file gets a copy with the file's mode.
TEST_F(Trash, AnotherFileSystemGetsACopy) {
  struct stat here {}, shm {};
  if (::stat("/dev/shm", &shm) != 0 || ::stat(QFile::encodeName(data.path()).constData(), &here) != 0 ||
      here.st_dev == shm.st_dev)
    GTEST_SKIP() << "no second file system to save on";
  QTemporaryDir elsewhere("/dev/shm/qlr-trash-test-XXXXXX");
  ASSERT_TRUE(elsewhere.isValid());
  const QString target = elsewhere.filePath("far.txt");
  writeBytes(target, "far away");
  ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
  RecycleBinBackup = -1;
  ASSERT_TRUE(Write_File_Atomically(target, "near"));
  ASSERT_EQ(entries(), QStringList{"far.txt"});
  EXPECT_EQ(bytesOf(trash("files/far.txt")), "far away");
  EXPECT_EQ(modeOf(trash("files/far.txt")), 0640u);
  expectValidInfo(trash("info/far.txt.trashinfo"), target);
}

// A save onto a link writes the file at the end of the link and leaves the link; the file
// keeps its mode and its old bytes reach the trash under its own path.
TEST_F(Trash, SavesThroughLinksKeepTheLink) {
  ASSERT_TRUE(QDir(dir.path()).mkpath("data"));
  struct Case {
    const char* link;
    const char* pointsTo;  // as stored in the link
    const char* real;      // the file that takes the bytes
    bool realExists;
  } cases[] = {
      {"absolute.gpx", nullptr, "data/a.gpx", true},
      {"relative.gpx", "data/r.gpx", "data/r.gpx", true},
      {"chain.gpx", "relative.gpx", "data/r.gpx", true},
      {"dangling.gpx", "data/new.gpx", "data/new.gpx", false},
  };
  RecycleBinBackup = -1;
  const unsigned umaskNow = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return unsigned(m);
  }();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    const QString link = dir.filePath(c.link), real = dir.filePath(c.real);
    const QString stored = c.pointsTo ? QString(c.pointsTo) : real;
    if (c.realExists && !QFile::exists(real)) {
      writeBytes(real, "real old");
      ASSERT_EQ(::chmod(QFile::encodeName(real).constData(), 0604), 0);
    }
    ASSERT_EQ(::symlink(QFile::encodeName(stored).constData(), QFile::encodeName(link).constData()), 0);
    const QByteArray before = bytesOf(real);
    const QStringList trashed = entries();
    EXPECT_EQ(Saved_File_Path(link), QFileInfo(real).absoluteFilePath());
    QString why;
    ASSERT_TRUE(Write_File_Atomically(link, QByteArray("through ") + c.link, &why)) << why.toStdString();
    char stays[4096] = {};
    ASSERT_GT(::readlink(QFile::encodeName(link).constData(), stays, sizeof stays - 1), 0) << "the link stays a link";
    EXPECT_EQ(QString::fromLocal8Bit(stays), stored);
    EXPECT_EQ(bytesOf(real), QByteArray("through ") + c.link);
    EXPECT_EQ(modeOf(real), c.realExists ? 0604u : 0666u & ~umaskNow);
    if (c.realExists) {
      QStringList added = entries();
      for (const QString& e : trashed) added.removeOne(e);
      ASSERT_EQ(added.size(), 1);
      EXPECT_EQ(bytesOf(trash("files/") + added[0]), before);
      expectValidInfo(trash("info/") + added[0] + ".trashinfo", Saved_File_Path(link));
    }
  }
  EXPECT_EQ(leftovers(dir.path()), QStringList{});
  EXPECT_EQ(leftovers(dir.filePath("data")), QStringList{});
}

TEST_F(Trash, NewFilesTakeTheUmaskAndReplacedOnesKeepTheirMode) {
  struct Case {
    mode_t umask;
    unsigned oldMode;  // 0: a new file
    unsigned expected;
  } cases[] = {{022, 0, 0644}, {027, 0, 0640}, {077, 0, 0600}, {077, 0664, 0664}, {022, 0600, 0600}};
  int n = 0;
  for (const Case& c : cases) {
    const QString target = dir.filePath(QString("file%1.txt").arg(++n));
    SCOPED_TRACE(target.toStdString());
    if (c.oldMode) {
      writeBytes(target, "old");
      ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), c.oldMode), 0);
    }
    const mode_t before = ::umask(c.umask);
    const bool written = Write_File_Atomically(target, "new");
    AtomicFile streamed(target + ".streamed");
    const bool opened = streamed.Open();
    streamed.Device().write("streamed");
    const bool committed = streamed.Commit();
    ::umask(before);
    ASSERT_TRUE(written && opened && committed);
    EXPECT_EQ(modeOf(target), c.expected);
    if (!c.oldMode) { EXPECT_EQ(modeOf(target + ".streamed"), c.expected); }
  }
}

// The files of a set are put in place together, or none is.
TEST_F(Trash, SetsReplaceAllOrNothing) {
  enum class Trouble { None, WriterFails, ReadOnlyTarget, FolderInTheWay, NoCommit, LeftOpen };
  struct Case {
    const char* what;
    Trouble trouble;
  } cases[] = {
      {"complete", Trouble::None},          {"a writer fails", Trouble::WriterFails},
      {"a read-only file", Trouble::ReadOnlyTarget}, {"a folder in the way", Trouble::FolderInTheWay},
      {"given up", Trouble::NoCommit},       {"a file left open", Trouble::LeftOpen},
  };
  RecycleBinBackup = -1;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString folder = dir.filePath(QString("set%1").arg(++n));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList names = {"map.shp", "map.shx", "map.dbf"};
    for (const QString& name : names) {
      writeBytes(folder + "/" + name, "old " + name.toUtf8());
      ASSERT_EQ(::chmod(QFile::encodeName(folder + "/" + name).constData(), 0640), 0);
    }
    if (c.trouble == Trouble::ReadOnlyTarget) {
      ASSERT_EQ(::chmod(QFile::encodeName(folder + "/map.dbf").constData(), 0444), 0);
    }
    const QStringList trashedBefore = entries();
    bool ok = true;
    QString why;
    {
      AtomicFileSet set;
      ok = Write_File_Atomically(folder + "/map.shp", "new shp", &why) && Write_File_Atomically(folder + "/map.shx", "new shx", &why);
      ASSERT_TRUE(ok) << why.toStdString() << " (written beside, not yet in place)";
      EXPECT_EQ(bytesOf(folder + "/map.shp"), "old map.shp");
      AtomicFile table(folder + "/map.dbf");
      if (c.trouble != Trouble::ReadOnlyTarget) {
        ASSERT_TRUE(table.Open(&why)) << why.toStdString();
        table.Device().write("new dbf");
        if (c.trouble == Trouble::WriterFails) set.Fail("the table writer stopped");
        if (c.trouble == Trouble::FolderInTheWay) {
          ASSERT_TRUE(QFile::remove(folder + "/map.dbf"));
          ASSERT_TRUE(QDir().mkpath(folder + "/map.dbf"));
        }
        if (c.trouble != Trouble::LeftOpen) { ASSERT_TRUE(table.Commit(&why)) << why.toStdString(); }
      } else {
        EXPECT_FALSE(table.Open(&why));
        set.Fail(why);
      }
      if (c.trouble != Trouble::NoCommit) ok = set.Commit(&why);
      else ok = false;
    }
    if (c.trouble == Trouble::None) {
      ASSERT_TRUE(ok) << why.toStdString();
      for (const char* type : {"shp", "shx", "dbf"}) {
        EXPECT_EQ(bytesOf(folder + "/map." + type), QByteArray("new ") + type);
        EXPECT_EQ(modeOf(folder + "/map." + type), 0640u);
      }
      QStringList added = entries();
      for (const QString& e : trashedBefore) added.removeOne(e);
      EXPECT_EQ(added.size(), 3) << "every old file of the set is in the trash";
    } else {
      EXPECT_FALSE(ok);
      if (c.trouble != Trouble::NoCommit) { EXPECT_FALSE(why.isEmpty()); }
      for (const QString& name : names) {
        if (c.trouble == Trouble::FolderInTheWay && name == "map.dbf") continue;
        EXPECT_EQ(bytesOf(folder + "/" + name), "old " + name.toUtf8()) << name.toStdString();
        EXPECT_EQ(modeOf(folder + "/" + name), c.trouble == Trouble::ReadOnlyTarget && name == "map.dbf" ? 0444u : 0640u);
      }
      EXPECT_EQ(entries(), trashedBefore) << "nothing replaced, nothing in the trash";
    }
    EXPECT_EQ(leftovers(folder), QStringList{});
  }
}

// The child program replaces its files while strace stops it with SIGKILL at one system call
// of the save after another: whichever the step, every target holds its old or its new
// bytes, never nothing and never a part; and once the next save or open has seen what it
// left, a set is all old or all new, with nothing left beside it.
TEST(AtomicFileKill, AStopAtAnyStepLeavesTheOldOrTheNewFile) {
  bool allowed = true;
  const QString strace = Find_Strace(&allowed);
  ASSERT_FALSE(strace.isEmpty()) << "strace (scripts/install-deps.sh) stops the child at each step";
  if (!allowed) GTEST_SKIP() << "this machine does not allow tracing a child process";
  const QString child = QStringLiteral(QLR_BIN_DIR "/qlr_save_child");
  const int size = 100000;
  const QByteArray fresh(size, 'n');
  const QString calls = "openat,write,fchmod,fsync,close,link,linkat,rename,renameat,renameat2,unlink,unlinkat";
  for (const QStringList& names : {QStringList{"track.gpx"}, QStringList{"map.shp", "map.shx", "map.dbf"}}) {
    SCOPED_TRACE(names.join(' ').toStdString());
    QTemporaryDir root;
    const QString work = root.filePath("work");
    auto prepare = [&] {
      QDir(work).removeRecursively();
      QDir().mkpath(work);
      for (const QString& n : names) writeBytes(work + "/" + n, "old " + n.toUtf8());
    };
    auto run = [&](const QStringList& straceArgs) {
      QProcess p;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("XDG_DATA_HOME", root.filePath("xdg"));
      // A leak check at the end stops the process's threads with ptrace, which strace holds:
      // under AddressSanitizer it would fail the child, so the traced child makes none.
      const QString asan = env.value("ASAN_OPTIONS");
      env.insert("ASAN_OPTIONS", asan.isEmpty() ? "detect_leaks=0" : asan + ":detect_leaks=0");
      p.setProcessEnvironment(env);
      QStringList args = straceArgs;
      args << "-qq" << child << (names.size() > 1 ? "set" : "single") << "1" << QString::number(size);
      for (const QString& n : names) args << work + "/" + n;
      // The sanitizer runtime reads the process's memory map more or fewer times as its
      // addresses fall, which moves the place of every later call: there the child runs at
      // fixed addresses.
      if (kAddressSanitizer) p.start("setarch", QStringList{"-R", strace} + args);
      else p.start(strace, args);
      EXPECT_TRUE(p.waitForFinished(-1));
      return std::pair{p.exitStatus(), p.exitCode()};
    };

    // A first run lists the calls; those from the first one on the work folder are the
    // steps of the save, each known by its name and its place among the calls of that name.
    prepare();
    const QString log = root.filePath("calls.log");
    const auto [status, code] = run({"-o", log, "-e", "trace=" + calls});
    ASSERT_EQ(status, QProcess::NormalExit);
    ASSERT_EQ(code, 0);
    for (const QString& n : names) ASSERT_EQ(bytesOf(work + "/" + n), fresh);
    std::map<QString, int> seen;
    std::vector<std::pair<QString, int>> steps;
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    bool started = false;
    for (const QByteArray& line : f.readAll().split('\n')) {
      const QRegularExpressionMatch m = QRegularExpression("^([a-z0-9_]+)\\(").match(QString::fromUtf8(line));
      if (!m.hasMatch()) continue;
      const QString call = m.captured(1);
      const int ordinal = ++seen[call];
      started = started || line.contains(work.toUtf8());
      if (started) steps.emplace_back(call, ordinal);
    }
    ASSERT_GE(steps.size(), names.size() * 4) << "open, write, sync and rename of every file";

    int killedOld = 0, killedNew = 0;
    for (const auto& [call, ordinal] : steps) {
      SCOPED_TRACE(QString("%1 #%2").arg(call).arg(ordinal).toStdString());
      prepare();
      const auto [stopped, exit] =
          run({"-o", "/dev/null", "-e", "trace=" + call, "-e", QString("inject=%1:signal=KILL:when=%2").arg(call).arg(ordinal)});
      EXPECT_EQ(stopped, QProcess::CrashExit) << "the child was stopped at this step";
      for (const QString& n : names) {
        const QByteArray now = bytesOf(work + "/" + n);
        EXPECT_TRUE(now == "old " + n.toUtf8() || now == fresh) << n.toStdString() << ": " << now.left(40).toStdString();
      }
      // The open of any one file of a set stopped at its renames completes it.
      Complete_Interrupted_Saves(work + "/" + names.back());
      int freshFiles = 0;
      for (const QString& n : names) {
        const QByteArray now = bytesOf(work + "/" + n);
        EXPECT_TRUE(now == "old " + n.toUtf8() || now == fresh) << n.toStdString() << ": " << now.left(40).toStdString();
        freshFiles += now == fresh;
      }
      EXPECT_TRUE(freshFiles == 0 || freshFiles == int(names.size())) << freshFiles << " of the set are new";
      (freshFiles > 0 ? killedNew : killedOld)++;
      // The next save of the set sees every file of it.
      for (const QString& n : names) Complete_Interrupted_Saves(work + "/" + n);
      EXPECT_EQ(leftovers(work), QStringList{});
    }
    EXPECT_GT(killedOld, 0);
    EXPECT_GT(killedNew, 0);
  }
}

// A set whose save was stopped at its first rename is completed at the next start of the
// program from its own note of the sets it was saving, with nothing left beside the files
// and no note left.
TEST(AtomicFileKill, TheNextStartCompletesTheSetsItWasSaving) {
  bool allowed = true;
  const QString strace = Find_Strace(&allowed);
  ASSERT_FALSE(strace.isEmpty()) << "strace (scripts/install-deps.sh) stops the child at its first rename";
  if (!allowed) GTEST_SKIP() << "this machine does not allow tracing a child process";
  QTemporaryDir root;
  const QString work = root.filePath("work"), records = root.filePath("records");
  QDir().mkpath(work);
  const QStringList names = {"map.mif", "map.mid"};
  for (const QString& n : names) writeBytes(work + "/" + n, "old " + n.toUtf8());
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QLR_SET_RECORDS", records);
  p.setProcessEnvironment(env);
  QStringList args{"-qq", "-o", "/dev/null", "-e", "trace=rename", "-e", "inject=rename:signal=KILL:when=1",
                   QStringLiteral(QLR_BIN_DIR "/qlr_save_child"), "set", "0", "100"};
  for (const QString& n : names) args << work + "/" + n;
  p.start(strace, args);
  ASSERT_TRUE(p.waitForFinished(-1));
  EXPECT_EQ(p.exitStatus(), QProcess::CrashExit) << "stopped at the first rename";
  EXPECT_EQ(QDir(records).entryList(QDir::Files).size(), 1) << "the set was noted";
  EXPECT_FALSE(leftovers(work).isEmpty());

  const QString before = SetSaveRecords;
  SetSaveRecords = records;
  Complete_Recorded_Saves();
  SetSaveRecords = before;
  for (const QString& n : names) EXPECT_EQ(bytesOf(work + "/" + n), QByteArray(100, 'n')) << n.toStdString();
  EXPECT_EQ(leftovers(work), QStringList{});
  EXPECT_EQ(QDir(records).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

}  // namespace
