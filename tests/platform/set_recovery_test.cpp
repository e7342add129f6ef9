// Sets of files that a save left between its renames (the child stopped by strace), met by
// other actors before the program comes back to them: a program that writes over, replaces
// or deletes a file of the set, a folder copied or moved, a journal cut or planted, a second
// save at the same time, a folder that cannot be written. Each ends with the set all old,
// all new, or untouched with a message, and nothing outside the set changed.

#include "platform/atomic_file.h"
#include "platform/trash.h"

#include "real_files.h"
#include "support/installed_while_alive.h"
#include "support/tracing.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <map>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

const QStringList kSet = {"map.shp", "map.shx", "map.dbf"};
constexpr int kNewSize = 3000;
const QByteArray kNew(kNewSize, 'n');
QByteArray oldBytes(const QString& name) { return "old " + name.toUtf8(); }

class RecordedNotice final : public InterruptedSaveNotice {
 public:
  std::vector<SetLeftAsItIs> told;
  void Set_Left_As_It_Is(const SetLeftAsItIs& set) override { told.push_back(set); }
};

class Notices {
 public:
  RecordedNotice notice;

 private:
  InstalledWhileAlive<InterruptedSaveNotice, Install_Interrupted_Save_Notice> installed_{&notice};
};

// Every entry under root, with what it is: a folder, a link and where it leads, or a file's
// mode and bytes.
std::map<QString, QByteArray> snapshot(const QString& root) {
  std::map<QString, QByteArray> all;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QFileInfo fi(path);
    char link[4096] = {};
    if (fi.isSymLink() && ::readlink(QFile::encodeName(path).constData(), link, sizeof link - 1) > 0) all[path] = QByteArray("link ") + link;
    else if (fi.isDir()) all[path] = "folder";
    else all[path] = QByteArray::number(modeOf(path), 8) + ' ' + bytesOf(path);
  }
  return all;
}

// What differs between two snapshots, one entry a line.
std::string changes(const std::map<QString, QByteArray>& before, const std::map<QString, QByteArray>& after) {
  std::string said;
  for (const auto& [path, what] : before)
    if (!after.count(path) || after.at(path) != what) said += "\n  changed or gone: " + path.toStdString();
  for (const auto& [path, what] : after)
    if (!before.count(path)) said += "\n  new: " + path.toStdString();
  return said;
}

// The entries of a snapshot outside folder.
std::map<QString, QByteArray> outside(const std::map<QString, QByteArray>& all, const QString& folder) {
  std::map<QString, QByteArray> rest;
  for (const auto& [path, what] : all)
    if (path != folder && !path.startsWith(folder + "/")) rest[path] = what;
  return rest;
}

enum class Whole { Old, New, Mixed };

Whole wholeAt(const QString& folder) {
  int old = 0, fresh = 0;
  for (const QString& n : kSet) {
    const QByteArray now = bytesOf(folder + "/" + n);
    old += now == oldBytes(n);
    fresh += now == kNew;
  }
  return old == kSet.size() ? Whole::Old : fresh == kSet.size() ? Whole::New : Whole::Mixed;
}

void putOldSet(const QString& folder) {
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const QString& n : kSet) writeBytes(folder + "/" + n, oldBytes(n));
}

// Where the save was stopped.
enum class Stop {
  BeforeTheCommit,   // every file complete beside its target, the first target's journal being written
  BeforeTheRenames,  // every journal whole
  AfterOneRename,    // the first file in place, the others beside theirs
  PuttingBack,       // the second rename failed; the first file about to get its old bytes back
};

class StoppedSaves : public testing::Test {
 public:
  void SetUp() override {
    bool allowed = true;
    strace = Find_Strace(&allowed);
    ASSERT_FALSE(strace.isEmpty()) << "strace (scripts/install-deps.sh) stops the child";
    if (!allowed) GTEST_SKIP() << "this machine does not allow tracing a child process";
    ASSERT_TRUE(root.isValid() && notes.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    work = root.filePath("work");
    records = notes.filePath("records");
    putOldSet(work);
    // Another folder of the user's, with a file that names like the set's would not protect.
    ASSERT_TRUE(QDir().mkpath(root.filePath("victim")));
    writeBytes(root.filePath("victim/.profile"), "the user's own profile");
  }

  QProcessEnvironment childEnvironment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_DATA_HOME", root.filePath("xdg"));
    env.insert("QLR_SET_RECORDS", records);
    // A leak check at the end would stop the threads of a traced child with ptrace.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", asan.isEmpty() ? "detect_leaks=0" : asan + ":detect_leaks=0");
    return env;
  }

  // The child's save of the set in folder, under strace with the given rules; the calls it
  // made, when a log is asked.
  std::pair<QProcess::ExitStatus, int> saveUnder(const QStringList& rules, const QString& folder, const QString& log = {}) const {
    QProcess p;
    p.setProcessEnvironment(childEnvironment());
    QStringList args{"-qq", "-o", log.isEmpty() ? "/dev/null" : log};
    args << rules << QStringLiteral(QLR_BIN_DIR "/qlr_save_child") << "set" << "0" << QString::number(kNewSize);
    for (const QString& n : kSet) args << folder + "/" + n;
    p.start(strace, args);
    EXPECT_TRUE(p.waitForFinished(-1));
    return {p.exitStatus(), p.exitCode()};
  }

  // The place among the calls named `call` of the first such call after the first line of
  // the log that holds marker, in a run under faults.
  int callAfter(const QStringList& faults, const QString& traced, const QString& marker, const QString& call, const QString& folder) const {
    const QString log = root.filePath("calls.log");
    // A fault is injected only into a traced call.
    saveUnder(QStringList{"-e", "trace=link,linkat," + traced} + faults, folder, log);
    int seen = 0, at = 0;
    bool passed = false;
    for (const QByteArray& line : bytesOf(log).split('\n')) {
      const QString text = QString::fromUtf8(line);
      if (text.startsWith(call + "(") && ++seen && passed && !at) at = seen;
      if (text.contains(marker)) passed = true;
    }
    QFile::remove(log);
    QDir(folder).removeRecursively();
    putOldSet(folder);
    return at;
  }

  // Stops the save of the set in folder (old bytes there) at stop.
  void stopSave(Stop stop, const QString& folder, const QStringList& extra = {}) const {
    QStringList rules = extra;
    if (stop == Stop::BeforeTheCommit) {
      // At the first write of the first target's journal, the last one written.
      const int at = callAfter(extra, "openat,write", ".map.shp.set-", "write", folder);
      ASSERT_GT(at, 0);
      rules << "-e" << "trace=write,link,linkat" << "-e" << QString("inject=write:signal=KILL:when=%1").arg(at);
    }
    if (stop == Stop::BeforeTheRenames) rules << "-e" << "trace=rename,link,linkat" << "-e" << "inject=rename:signal=KILL:when=1";
    if (stop == Stop::AfterOneRename) rules << "-e" << "trace=rename,link,linkat" << "-e" << "inject=rename:signal=KILL:when=2";
    if (stop == Stop::PuttingBack) {
      // The second rename fails; the save marks its journal and syncs it, and is killed at
      // that sync.
      const QStringList fault{"-e", "inject=rename:error=EACCES:when=2"};
      const int at = callAfter(extra + fault, "pwrite64,fsync,rename", "pwrite64(", "fsync", folder);
      ASSERT_GT(at, 0) << "the journal is marked";
      rules << "-e" << "trace=rename,fsync,link,linkat" << fault << "-e" << QString("inject=fsync:signal=KILL:when=%1").arg(at);
    }
    const auto [status, code] = saveUnder(rules, folder);
    ASSERT_EQ(status, QProcess::CrashExit) << "stopped";
    const QByteArray commit = bytesOf(hidden(folder, "^\\.map\\.shp\\.set-"));
    EXPECT_EQ(commit.isEmpty(), stop == Stop::BeforeTheCommit);
    EXPECT_EQ(commit.startsWith('R'), stop == Stop::PuttingBack);
    EXPECT_EQ(bytesOf(folder + "/map.shp") == kNew, stop == Stop::AfterOneRename || stop == Stop::PuttingBack);
    EXPECT_EQ(bytesOf(folder + "/map.shx"), oldBytes("map.shx"));
  }

  QString hidden(const QString& folder, const QString& pattern) const {
    const QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(pattern));
    EXPECT_EQ(found.size(), 1) << pattern.toStdString();
    return found.isEmpty() ? QString() : folder + "/" + found.front();
  }

  QString strace;
  QTemporaryDir root, notes;  // the program's own notes apart from the user's folders
  QString work, records;
};

// What the program does when it comes back to the set.
enum class Back { Open, Start };

void comeBack(Back how, const QString& folder, const QString& records) {
  if (how == Back::Open) {
    Complete_Interrupted_Saves(folder + "/map.shx");
    return;
  }
  const QString before = SetSaveRecords;
  SetSaveRecords = records;
  Complete_Recorded_Saves();
  SetSaveRecords = before;
}

enum class Ends { AllOld, AllNew, Untouched };

// The recovery table: a save stopped at one place, then another actor's deed, then the
// program back at the set.
TEST_F(StoppedSaves, EndWholeOrUntouchedWithAMessage) {
  auto overwrite = [](const QString& file) { writeBytes(file, "another program's bytes, written in place"); };
  auto replace = [](const QString& file) {
    writeBytes(file + ".tmp", "another program's file");
    ASSERT_EQ(::rename(QFile::encodeName(file + ".tmp").constData(), QFile::encodeName(file).constData()), 0);
  };
  auto remove = [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); };
  struct Case {
    const char* what;
    Stop stop;
    std::function<QString(StoppedSaves&)> deed;  // gives the folder the program comes back to
    Back how;
    Ends ends;
    SetLeftBecause reason = SetLeftBecause::ChangedSince;
  };
  const auto none = [](StoppedSaves& t) { return t.work; };
  const auto on = [](std::function<void(const QString&)> act, const char* name) {
    return [act, name](StoppedSaves& t) {
      act(t.work + "/" + name);
      return t.work;
    };
  };
  const Case cases[] = {
      {"stopped before its commit", Stop::BeforeTheCommit, none, Back::Open, Ends::AllOld},
      {"stopped before its commit, at the next start", Stop::BeforeTheCommit, none, Back::Start, Ends::AllOld},
      {"stopped once committed, before the renames", Stop::BeforeTheRenames, none, Back::Open, Ends::AllNew},
      {"stopped after one rename", Stop::AfterOneRename, none, Back::Open, Ends::AllNew},
      {"stopped after one rename, at the next start", Stop::AfterOneRename, none, Back::Start, Ends::AllNew},
      {"stopped putting the old files back", Stop::PuttingBack, none, Back::Open, Ends::AllOld},
      {"stopped putting the old files back, at the next start", Stop::PuttingBack, none, Back::Start, Ends::AllOld},
      // Rolling forward.
      {"a file not yet renamed written over in place", Stop::AfterOneRename, on(overwrite, "map.dbf"), Back::Open, Ends::Untouched},
      {"a file not yet renamed replaced", Stop::AfterOneRename, on(replace, "map.dbf"), Back::Open, Ends::Untouched},
      {"a file not yet renamed deleted", Stop::AfterOneRename, on(remove, "map.dbf"), Back::Start, Ends::Untouched},
      {"a file already renamed written over", Stop::AfterOneRename, on(overwrite, "map.shp"), Back::Open, Ends::Untouched},
      {"a file already renamed deleted", Stop::AfterOneRename, on(remove, "map.shp"), Back::Open, Ends::Untouched},
      {"a new file beside deleted", Stop::AfterOneRename,
       [](StoppedSaves& t) {
         EXPECT_TRUE(QFile::remove(t.hidden(t.work, "^\\.map\\.dbf\\.saving-")));
         return t.work;
       },
       Back::Open, Ends::Untouched},
      // Rolling back.
      {"putting back: the renamed file written over", Stop::PuttingBack, on(overwrite, "map.shp"), Back::Open, Ends::Untouched},
      {"putting back: the renamed file replaced", Stop::PuttingBack, on(replace, "map.shp"), Back::Start, Ends::Untouched},
      {"putting back: the renamed file deleted", Stop::PuttingBack, on(remove, "map.shp"), Back::Open, Ends::Untouched},
      {"putting back: a file not renamed written over", Stop::PuttingBack, on(overwrite, "map.dbf"), Back::Open, Ends::Untouched},
      // Folders copied or moved with the half-saved set.
      {"the folder copied with its times", Stop::AfterOneRename,
       [](StoppedSaves& t) {
         const QString copy = t.root.filePath("copy");
         EXPECT_EQ(QProcess::execute("cp", {"-a", t.work, copy}), 0);
         return copy;
       },
       Back::Open, Ends::AllNew},
      {"the folder copied file by file", Stop::AfterOneRename,
       [](StoppedSaves& t) {
         const QString copy = t.root.filePath("copy");
         QDir().mkpath(copy);
         for (const QString& e : QDir(t.work).entryList(QDir::Files | QDir::Hidden)) EXPECT_TRUE(QFile::copy(t.work + "/" + e, copy + "/" + e));
         return copy;
       },
       Back::Open, Ends::AllNew},
      {"the folder moved, and a new set where it was", Stop::AfterOneRename,
       [](StoppedSaves& t) {
         const QString moved = t.root.filePath("moved");
         EXPECT_TRUE(QDir().rename(t.work, moved));
         putOldSet(t.work);
         return moved;
       },
       Back::Start, Ends::AllNew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(work).removeRecursively();
    QDir(root.filePath("copy")).removeRecursively();
    QDir(root.filePath("moved")).removeRecursively();
    QDir(records).removeRecursively();
    putOldSet(work);
    stopSave(c.stop, work);
    const QString folder = c.deed(*this);
    const auto before = snapshot(root.path());
    Notices notices;
    comeBack(c.how, folder, records);
    if (c.how == Back::Start && folder != work) {
      // The note names the set where it was: it reaches the moved set only at its own open.
      EXPECT_EQ(changes(before, snapshot(root.path())), "") << "nothing where the set was";
      comeBack(Back::Open, folder, records);
    }
    const auto after = snapshot(root.path());
    EXPECT_EQ(changes(outside(before, folder), outside(after, folder)), "") << "nothing outside the set changed";
    if (c.ends == Ends::Untouched) {
      EXPECT_EQ(changes(before, after), "") << "left as it is";
      // At the start, each file of the set noted finds it again: one message, said once.
      ASSERT_FALSE(notices.notice.told.empty());
      const SetLeftAsItIs& told = notices.notice.told.front();
      for (const SetLeftAsItIs& again : notices.notice.told) EXPECT_EQ(again.detail, told.detail);
      EXPECT_EQ(told.reason, c.reason);
      EXPECT_EQ(told.folder, folder);
      EXPECT_EQ(told.files, kSet);
      EXPECT_FALSE(told.detail.isEmpty());
      for (const QString& f : told.newFiles) {
        EXPECT_TRUE(f.startsWith(folder + "/.")) << f.toStdString();
        EXPECT_EQ(bytesOf(f), kNew) << "a new file named is there";
      }
      continue;
    }
    EXPECT_EQ(wholeAt(folder), c.ends == Ends::AllOld ? Whole::Old : Whole::New);
    EXPECT_EQ(leftovers(folder), QStringList{});
    EXPECT_TRUE(notices.notice.told.empty());
    if (folder == root.filePath("copy")) {
      // The original, still half saved, is completed at its own open.
      Complete_Interrupted_Saves(work + "/map.dbf");
      EXPECT_EQ(wholeAt(work), Whole::New);
      EXPECT_EQ(leftovers(work), QStringList{});
    }
  }
}

// The first target's journal (the commit) cut at every byte, emptied, written over or gone,
// in each state a stop leaves: the open of the first file ends with the set whole, and
// never without its first file.
TEST_F(StoppedSaves, ACommitJournalCutOrSpoiltNeverLeavesAMix) {
  struct Case {
    Stop stop;
    Whole ends;
  } cases[] = {
      {Stop::BeforeTheRenames, Whole::Old},  // nothing renamed: the commit may not have been whole
      {Stop::AfterOneRename, Whole::New},    // renames had begun, so the commit was whole
      {Stop::PuttingBack, Whole::New},       // the new set is still whole beside its targets
  };
  // Many small recoveries: in memory where the machine has it, as syncs cost nothing there.
  QTemporaryDir memory("/dev/shm/qlr-set-recovery-XXXXXX");
  const QString copy = memory.isValid() ? memory.filePath("copy") : root.filePath("copy");
  for (const Case& c : cases) {
    QDir(work).removeRecursively();
    putOldSet(work);
    stopSave(c.stop, work);
    const QString commitName = QFileInfo(hidden(work, "^\\.map\\.shp\\.set-")).fileName();
    const QByteArray commit = bytesOf(work + "/" + commitName);
    std::vector<std::pair<QString, std::optional<QByteArray>>> spoilt;
    for (qsizetype k = 0; k < commit.size(); ++k) spoilt.emplace_back(QString("cut at byte %1").arg(k), commit.left(k));
    spoilt.emplace_back("written over", QByteArray(commit.size(), 'x'));
    spoilt.emplace_back("its first line written over", "C\nanother program's line\n" + commit.mid(commit.indexOf('\n', 2) + 1));
    spoilt.emplace_back("gone", std::nullopt);
    for (const auto& [what, bytes] : spoilt) {
      SCOPED_TRACE(QString("stop %1, %2").arg(int(c.stop)).arg(what).toStdString());
      QDir(copy).removeRecursively();
      QDir().mkpath(copy);
      for (const QString& e : QDir(work).entryList(QDir::Files | QDir::Hidden)) ASSERT_TRUE(QFile::copy(work + "/" + e, copy + "/" + e));
      if (bytes) writeBytes(copy + "/" + commitName, *bytes);
      else ASSERT_TRUE(QFile::remove(copy + "/" + commitName));
      Notices notices;
      Complete_Interrupted_Saves(copy + "/map.shp");
      ASSERT_EQ(wholeAt(copy), c.ends);
      EXPECT_EQ(leftovers(copy), QStringList{});
      EXPECT_TRUE(notices.notice.told.empty());
    }
  }
}

// A journal of this version rewritten as someone who knows its form would, its checksum
// made again: `edit` changes the fields of each file's line.
QByteArray rewritten(const QByteArray& journal, const std::function<void(QList<QByteArray>& fields)>& edit) {
  QList<QByteArray> lines = journal.split('\n');
  QByteArray body = lines[1] + '\n';
  for (qsizetype i = 2; i < lines.size() && !lines[i].startsWith("end "); ++i) {
    QList<QByteArray> fields = lines[i].split('\t');
    edit(fields);
    body += fields.join('\t') + '\n';
  }
  return lines[0] + '\n' + body + "end " + QCryptographicHash::hash(body, QCryptographicHash::Blake2b_256).toHex() + '\n';
}

QByteArray percent(const QString& path) { return QFile::encodeName(path).toPercentEncoding(); }

// Journals planted beside a set (an unpacked archive may carry them) that name files in other
// folders, by absolute paths, by "..", or through links: neither the open of a file of the set
// nor a save of it renames or deletes anything for them; the journal is left and told.
TEST_F(StoppedSaves, APlantedJournalTouchesNothing) {
  const QString victim = root.filePath("victim/.profile");
  const QString scratch = root.filePath("scratch");
  putOldSet(scratch);
  stopSave(Stop::BeforeTheRenames, scratch);
  auto journals = [](const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression("\\.set-"));
  };
  auto editJournals = [&](const std::function<void(QList<QByteArray>&)>& edit) {
    for (const QString& j : journals(work)) writeBytes(work + "/" + j, rewritten(bytesOf(work + "/" + j), edit));
  };
  auto linkInstead = [&](const QString& name) {
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(name).constData()), 0);
  };
  struct Case {
    const char* what;
    std::function<void()> plant;
    SetLeftBecause reason;
    bool saveAfter;  // a save of the set follows (not through a link the plant made)
  };
  const Case cases[] = {
      {"a journal of the previous version naming another folder",
       [&] {
         for (const QString& j : journals(work)) QFile::remove(work + "/" + j);
         writeBytes(work + "/.map.shp.set-0badf00d", "C\n" + percent(victim) + '\t' + percent(work + "/map.shp") + "\t\n" + percent(work + "/map.shx") +
                                                      '\t' + percent(root.filePath("victim/other")) + "\t\n");
       },
       SetLeftBecause::NotItsOwn, true},
      {"a target by an absolute path", [&] { editJournals([&](QList<QByteArray>& f) { f[0] = percent(victim); }); },
       SetLeftBecause::NotItsOwn, true},
      {"a target through ..", [&] { editJournals([&](QList<QByteArray>& f) { f[0] = percent("../victim/.profile"); }); },
       SetLeftBecause::NotItsOwn, true},
      {"a new file from another folder", [&] { editJournals([&](QList<QByteArray>& f) { f[1] = percent("../victim/.profile"); }); },
       SetLeftBecause::NotItsOwn, true},
      {"an old file's second name in another folder",
       [&] { editJournals([&](QList<QByteArray>& f) { f[2] = percent(root.filePath("victim/.profile")); }); }, SetLeftBecause::NotItsOwn,
       true},
      {"a journal under a name not its set's",
       [&] {
         const QStringList own = journals(work);
         for (const QString& j : own) QFile::rename(work + "/" + j, work + "/" + QString(j).replace(".map.", ".doc."));
       },
       SetLeftBecause::NotItsOwn, true},
      {"a target that is a link to another folder", [&] { linkInstead(work + "/map.dbf"); }, SetLeftBecause::ChangedSince, false},
      {"a new file beside that is a link to another folder", [&] { linkInstead(hidden(work, "^\\.map\\.dbf\\.saving-")); },
       SetLeftBecause::ChangedSince, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    for (const QString& e : QDir(scratch).entryList(QDir::Files | QDir::Hidden)) ASSERT_TRUE(QFile::copy(scratch + "/" + e, work + "/" + e));
    c.plant();
    const auto before = snapshot(root.path());
    Notices notices;
    for (const QString& n : kSet) Complete_Interrupted_Saves(work + "/" + n);
    EXPECT_EQ(changes(before, snapshot(root.path())), "") << "the open renamed or deleted nothing";
    ASSERT_FALSE(notices.notice.told.empty());
    EXPECT_EQ(notices.notice.told.front().reason, c.reason);
    EXPECT_EQ(notices.notice.told.front().folder, work);
    if (!c.saveAfter) continue;
    // A save of the set goes ahead, and leaves the planted journal as it is.
    QString why;
    {
      AtomicFileSet set;
      for (const QString& n : kSet) ASSERT_TRUE(Write_File_Atomically(work + "/" + n, kNew, &why)) << why.toStdString();
      ASSERT_TRUE(set.Commit(&why)) << why.toStdString();
    }
    EXPECT_EQ(wholeAt(work), Whole::New);
    const auto after = snapshot(root.path());
    EXPECT_EQ(changes(outside(before, work), outside(after, work)), "") << "nothing outside the set changed";
    for (const auto& [path, what] : before)
      if (QFileInfo(path).fileName().contains(".set-")) {
        EXPECT_EQ(after.count(path) ? after.at(path) : "<gone>", what) << path.toStdString();
      }
  }
}

// Two saves of the same set at the same time, each by a program of its own: both may succeed,
// and the set is then wholly one save's; it is never a mix.
TEST_F(StoppedSaves, TwoSavesAtOnceNeverMix) {
  constexpr int kSize = 200000;
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::unique_ptr<QProcess>> savers;
    // The first save waits before its second rename, the other a little before its first, so
    // that the second puts its files in place while the first is halfway.
    for (const auto& [fill, pause] : {std::pair{"a", "delay_enter=200000:when=2"}, std::pair{"b", "delay_enter=50000:when=1"}}) {
      auto p = std::make_unique<QProcess>();
      QProcessEnvironment env = childEnvironment();
      env.insert("QLR_SAVE_FILL", fill);
      p->setProcessEnvironment(env);
      QStringList args{"-qq", "-o", "/dev/null", "-e", "trace=rename", "-e", QString("inject=rename:") + pause,
                       QStringLiteral(QLR_BIN_DIR "/qlr_save_child"), "set", "0", QString::number(kSize)};
      for (const QString& n : kSet) args << work + "/" + n;
      p->start(strace, args);
      savers.push_back(std::move(p));
    }
    bool bothSaved = true;
    for (auto& p : savers) {
      ASSERT_TRUE(p->waitForFinished(-1));
      ASSERT_EQ(p->exitStatus(), QProcess::NormalExit);
      if (p->exitCode() != 0) {
        EXPECT_FALSE(p->readAllStandardError().isEmpty()) << "a failed save says why";
      }
      bothSaved = bothSaved && p->exitCode() == 0;
    }
    std::map<QByteArray, int> holds;
    for (const QString& n : kSet) ++holds[bytesOf(work + "/" + n)];
    ASSERT_EQ(holds.size(), 1u) << "one save's files";
    const QByteArray now = holds.begin()->first;
    EXPECT_TRUE(now == QByteArray(kSize, 'a') || now == QByteArray(kSize, 'b') || (!bothSaved && now.startsWith("old ")));
    EXPECT_EQ(leftovers(work), QStringList{});
  }
}

// A set stopped between its renames in a folder that cannot be written at the next start:
// it is left as it is, told, and its note stays; an open of it then does not turn it back to
// the old set. Once the folder can be written, the next start completes it and drops the
// note. The finishing runs in a child, as the user nobody when the test runs as root.
TEST_F(StoppedSaves, AReadOnlyFolderKeepsTheNoteUntilTheSetIsFinished) {
  stopSave(Stop::AfterOneRename, work);
  ASSERT_EQ(QDir(records).entryList(QDir::Files).size(), 1) << "the set was noted";
  if (::geteuid() == 0) {
    const passwd* nobody = getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    for (const QString& top : {root.path(), notes.path()}) {
      ASSERT_EQ(::lchown(QFile::encodeName(top).constData(), nobody->pw_uid, nobody->pw_gid), 0);
      QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
      while (it.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(notes.path()).constData(), 0755), 0);
  }
  auto finish = [&](const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = childEnvironment();
    env.insert("QLR_CHILD_AS_NOBODY", "1");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QLR_BIN_DIR "/qlr_save_child"), args);
    EXPECT_TRUE(p.waitForFinished(-1));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return std::pair{p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput())};
  };
  ASSERT_EQ(::chmod(QFile::encodeName(work).constData(), 0555), 0);
  const auto before = snapshot(root.path());
  const auto [started, startSaid] = finish({"start"});
  EXPECT_EQ(started, 0);
  EXPECT_TRUE(startSaid.startsWith("left not-writable")) << startSaid.toStdString();
  EXPECT_EQ(QDir(records).entryList(QDir::Files).size(), 1) << "the note stays";
  const auto [opened, openSaid] = finish({"open", work + "/map.shx"});
  EXPECT_EQ(opened, 3) << "left for later";
  EXPECT_TRUE(openSaid.startsWith("left not-writable")) << openSaid.toStdString();
  EXPECT_EQ(changes(before, snapshot(root.path())), "") << "the set, its journal's state too, as it was";

  ASSERT_EQ(::chmod(QFile::encodeName(work).constData(), 0755), 0);
  const auto [again, againSaid] = finish({"start"});
  EXPECT_EQ(again, 0);
  EXPECT_EQ(againSaid, "");
  EXPECT_EQ(wholeAt(work), Whole::New) << "completed, not turned back";
  EXPECT_EQ(leftovers(work), QStringList{});
  EXPECT_EQ(QDir(records).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// On a file system without hard links (a memory card's) the old files are copied beside
// their targets: a failed rename puts them back with their modes, and so does the open
// after a stop while they were being put back.
TEST_F(StoppedSaves, WithoutHardLinksTheOldFilesAreCopied) {
  const QStringList noLinks{"-e", "inject=link,linkat:error=EPERM"};
  auto oldModes = [&] {
    for (const QString& n : kSet) ASSERT_EQ(::chmod(QFile::encodeName(work + "/" + n).constData(), 0640), 0);
  };
  oldModes();
  const auto [status, code] = saveUnder(QStringList{"-e", "trace=link,linkat,rename"} + noLinks + QStringList{"-e", "inject=rename:error=EACCES:when=2"}, work);
  ASSERT_EQ(status, QProcess::NormalExit);
  EXPECT_EQ(code, 1) << "the failed rename is reported";
  EXPECT_EQ(wholeAt(work), Whole::Old);
  for (const QString& n : kSet) EXPECT_EQ(modeOf(work + "/" + n), 0640u) << n.toStdString();
  EXPECT_EQ(leftovers(work), QStringList{});

  stopSave(Stop::PuttingBack, work, noLinks);
  EXPECT_EQ(QFileInfo(work + "/map.shx").isFile(), true);
  Notices notices;
  Complete_Interrupted_Saves(work + "/map.dbf");
  EXPECT_EQ(wholeAt(work), Whole::Old);
  EXPECT_EQ(leftovers(work), QStringList{});
  EXPECT_TRUE(notices.notice.told.empty());
}

// Long names of one set that differ only past their first sixty letters (a long base name
// with .shp, .shx and .dbf) keep hidden names of their own, and a set stopped between its
// renames completes as any other.
TEST_F(StoppedSaves, LongNamesOfOneSetKeepTheirOwnHiddenNames) {
  const QString base = QString(70, u'l') + QString::fromUtf8("é");
  QStringList names;
  for (const char* e : {".shp", ".shx", ".dbf"}) names << work + "/" + base + e;
  QString why;
  {
    AtomicFileSet set;
    for (const QString& n : names) ASSERT_TRUE(Write_File_Atomically(n, "first", &why)) << why.toStdString();
    ASSERT_TRUE(set.Commit(&why)) << why.toStdString();
  }
  QProcess p;
  p.setProcessEnvironment(childEnvironment());
  p.start(strace, QStringList{"-qq", "-o", "/dev/null", "-e", "trace=rename", "-e", "inject=rename:signal=KILL:when=2",
                              QStringLiteral(QLR_BIN_DIR "/qlr_save_child"), "set", "0", "10"} + names);
  ASSERT_TRUE(p.waitForFinished(-1));
  EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(bytesOf(names[1]), "first");
  Notices notices;
  Complete_Interrupted_Saves(names[2]);
  for (const QString& n : names) EXPECT_EQ(bytesOf(n), QByteArray(10, 'n'));
  EXPECT_EQ(leftovers(work), QStringList{});
  EXPECT_TRUE(notices.notice.told.empty());
}

// The journals name a set's files plainly beside them: a set whose file leads through a
// link into another folder is refused before anything is replaced.
TEST_F(StoppedSaves, ASetIsSavedInOneFolder) {
  ASSERT_EQ(::symlink(QFile::encodeName(root.filePath("victim/.profile")).constData(), QFile::encodeName(work + "/map.prj").constData()), 0);
  const auto before = snapshot(root.path());
  QString why;
  {
    AtomicFileSet set;
    for (const QString& n : QStringList{"map.shp", "map.prj"}) ASSERT_TRUE(Write_File_Atomically(work + "/" + n, kNew, &why));
    EXPECT_FALSE(set.Commit(&why));
  }
  EXPECT_TRUE(why.contains("one folder")) << why.toStdString();
  EXPECT_EQ(changes(before, snapshot(root.path())), "");
}

}  // namespace
