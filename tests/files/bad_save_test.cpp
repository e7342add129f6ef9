// Every kind of file the program writes, saved by an unprivileged user (a child process
// that drops to "nobody") under a file-size limit, on a full file system (a small tmpfs of
// the child's own user and mount namespace), over a read-only file, into a read-only
// folder, through symbolic links, with a folder in the way, and with the trash asked for
// or not. The limit and the free space are tried at each file of a set in turn. A first good save in a child
// of its own names the files of each kind; they are then put in place with old bytes. Every
// failure is reported and leaves every old file of the set byte for byte with its mode;
// saves through links keep the links and replace the files they point to; with the trash
// on, every replaced file of the set is there with its old bytes and a valid .trashinfo.

#include "fixture.h"

#include "files/open_dispatch.h"
#include "formats/common/file_messages.h"
#include "formats/exchange/exchange_window.h"
#include "formats/gis/savedxf.h"
#include "lang/own_texts.h"
#include "platform/atomic_file.h"
#include "platform/printer/printer.h"

#include "support/tracing.h"

#include <QApplication>
#include <QDateTime>
#include <QDirIterator>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <iterator>
#include <map>
#include <pwd.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimit = 4096;

struct Kind {
  const char* what;
  const char* name;  // the name saved under; "pdf" prints instead
  int fileType = 1;
};
const Kind kKinds[] = {
    {"native", "x.qlr"},          {"compressed", "x.qlz"},       {"program text", "x.txt", 5},
    {"shapefile", "x.shp"},       {"dBase tables", "x.dbf"},     {"worksheets", "x.xls"},
    {"MIF and MID", "x.mif"},     {"OziExplorer", "x.wpt", 16},  {"Magellan", "x.upt", 15},
    {"Lowrance", "x.usr"},        {"GPX", "x.gpx", 8},           {"KML", "x.kml"},
    {"DXF", "x.dxf"},             {"PCX5", "x.grm"},             {"PDF printout", "x.pdf"},
};

// The kinds written as a set of files, put in place together.
const char* const kSetKinds[] = {"shapefile", "dBase tables", "worksheets", "MIF and MID", "OziExplorer", "Magellan", "KML"};
bool isSetKind(const Kind& k) {
  return std::any_of(std::begin(kSetKinds), std::end(kSetKinds), [&](const char* name) { return QByteArray(k.what) == name; });
}

enum class Condition { None, SizeLimit, ReadOnlyFile, ReadOnlyFolder, SymbolicLinks, FolderInTheWay, TrashOn, TrashOff, FullDisk };
const Condition kConditions[] = {Condition::SizeLimit,      Condition::FullDisk,       Condition::ReadOnlyFile,
                                 Condition::ReadOnlyFolder, Condition::SymbolicLinks,  Condition::FolderInTheWay,
                                 Condition::TrashOn,        Condition::TrashOff};
const char* nameOf(Condition c) {
  switch (c) {
    case Condition::None: return "a good save";
    case Condition::SizeLimit: return "a file-size limit";
    case Condition::ReadOnlyFile: return "a read-only file";
    case Condition::ReadOnlyFolder: return "a read-only folder";
    case Condition::SymbolicLinks: return "symbolic links";
    case Condition::FolderInTheWay: return "a folder in the way";
    case Condition::TrashOn: return "replaced files kept in the trash";
    case Condition::TrashOff: return "the trash not asked for";
    case Condition::FullDisk: return "a full file system";
  }
  return "";
}

constexpr unsigned kOldMode = 0640;

class BadSave : public DispatchTest {
 protected:
  // A document whose files (the compressed one too) pass the limit, of every kind of data.
  static void bigDocument() {
    buildDocument();
    std::uint32_t seed = 7;
    for (int i = 0; i < 400; ++i) {
      seed = seed * 1103515245u + 12345u;
      Add_Waypoint(QString("P%1").arg(seed % 100000), -20 - (seed % 9973) * 1e-4, -45 + (seed % 7919) * 1e-4);
    }
    for (int i = 1; i <= WaypointCount; ++i) {
      seed = seed * 1103515245u + 12345u;
      WaypointComment[i] = QString("note %1 %2").arg(seed, 0, 36).arg(seed % 977);
    }
  }

  static bool print(const QString& file) {
    printer::PrinterObject& p = printer::Printer();
    p.SetOutputFile(file);
    p.SetFont("DejaVu Sans", 9);
    bool ok = true;
    for (int i = 0; ok && i < 400; ++i) ok = p.Print(QString("Line %1 of the printout, with enough text to fill it").arg(i));
    // As the printing commands do: a job that could not start or go on is not sent.
    if (ok && p.EndDoc()) return true;
    Show_File_Error(p.LastError());
    p.KillDoc();
    return false;
  }
};

// The child: one kind, one condition, the files already laid out by the parent. Prints the
// answer and the messages on standard output.
TEST_F(BadSave, OneCaseInAChild) {
  const QString which = qEnvironmentVariable("QLR_BAD_SAVE_KIND");
  if (which.isEmpty()) GTEST_SKIP() << "only in the children of EveryKindUnderEveryFault";
  const Kind& k = kKinds[which.toInt()];
  const auto condition = Condition(qEnvironmentVariableIntValue("QLR_BAD_SAVE_CONDITION"));
  const QString folder = qEnvironmentVariable("QLR_BAD_SAVE_FOLDER");
  if (qEnvironmentVariable("QLR_BAD_SAVE_LANGUAGE") == "pt") Load_Portuguese_Texts();

  bigDocument();
  // Waypoints in degrees for the shapefile and MIF writers, plain layers for DXF.
  dialogs.Drive_Windows_Of<savedxf>([](savedxf& w) {
    w.result.emplace();
    w.result->data = ExportData::Waypoints;
    w.result->textHeight = 500;
  });
  Scripted_Formats().exportOptions = [](std::int32_t) { return 1 | 4 | 8; };
  dialogs.Drive_Modal_Windows([](QDialog& w) { w.reject(); });  // the PCX5 version window
  const QString target = folder + "/" + k.name;
  CurrentFileName = folder + "/doc.qlr";  // saved as, so every kind is chosen alike
  dialogs.Answer_File(chosen({target}, k.fileType));
  DataModified = -1;

  RecycleBinBackup = condition == Condition::TrashOn ? -1 : 0;
  if (condition == Condition::SizeLimit) {
    std::signal(SIGXFSZ, SIG_IGN);
    const auto at = rlim_t(qEnvironmentVariableIntValue("QLR_BAD_SAVE_AMOUNT"));
    rlimit limit{at, at};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  const bool ok = QByteArray(k.name).endsWith(".pdf") ? print(target) : Save_Data_File(true, SaveMode::AskName);
  if (condition == Condition::FullDisk) {
    // The folder is seen only here: what the save left in it goes where the parent sees it.
    const QString after = qEnvironmentVariable("QLR_BAD_SAVE_AFTER");
    for (const QString& f : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
      writeBytes(after + "/" + f, bytesOf(folder + "/" + f));
      struct stat st {};
      ::stat(QFile::encodeName(folder + "/" + f).constData(), &st);
      ::chmod(QFile::encodeName(after + "/" + f).constData(), st.st_mode & 07777);
    }
  }
  std::printf("ANSWER %s%c%d%c%s%c%d\n", ok ? "true" : "false", 0x1F, int(DataModified), 0x1F,
              messages().join(" | ").replace('\n', ' ').toUtf8().constData(), 0x1F, int(::geteuid()));
  std::fflush(stdout);
}

struct Answer {
  bool ok = false;
  int modified = 0;
  QString messages;
};

void giveToNobody(const QString& root) {
  if (::geteuid() != 0) return;  // the child runs as this user, who owns everything already
  const passwd* nobody = getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  ASSERT_EQ(::lchown(QFile::encodeName(root).constData(), nobody->pw_uid, nobody->pw_gid), 0);
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) ASSERT_EQ(::lchown(QFile::encodeName(it.next()).constData(), nobody->pw_uid, nobody->pw_gid), 0);
}

// Writes text to a file of /proc from a child between fork and exec.
bool tell(const char* file, const QByteArray& text) {
  const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
  const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
  if (fd >= 0) ::close(fd);
  return ok;
}

// The child's own full file system over folder: a tmpfs of the child's user and mount
// namespaces (no root needed) with the old files copied in, and `free` pages left. Runs
// between fork and exec, so it only makes system calls on what was prepared.
struct FullDisk {
  QByteArray folder, size, uidMap, gidMap;
  std::vector<QByteArray> files;  // names in the folder, copied into the tmpfs
  bool Mount() const {
    const int under = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (under < 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    if (!tell("/proc/self/setgroups", "deny") || !tell("/proc/self/uid_map", uidMap) || !tell("/proc/self/gid_map", gidMap))
      return false;
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    if (::mount("tmpfs", folder.constData(), "tmpfs", MS_NOSUID | MS_NODEV, size.constData()) != 0) return false;
    const int over = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (const QByteArray& f : files) {
      char buffer[4096];
      const int in = ::openat(under, f.constData(), O_RDONLY | O_CLOEXEC);
      const ssize_t n = in >= 0 ? ::read(in, buffer, sizeof buffer) : -1;
      const int out = ::openat(over, f.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOldMode);
      if (n < 0 || out < 0 || ::write(out, buffer, size_t(n)) != n || ::fchmod(out, kOldMode) != 0) return false;
      ::close(in);
      ::close(out);
    }
    return true;
  }
};

// Runs the child for one case as the user nobody. With a full disk, `amount` is the free
// space in pages; with a size limit, the limit in bytes.
Answer runChild(size_t kind, Condition condition, const QString& folder, const QString& root, const char* language = "en",
                qint64 amount = kLimit, const QStringList& files = {}, int* exitCode = nullptr,
                const QStringList& tracer = {}) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QLR_BAD_SAVE_KIND", QString::number(kind));
  env.insert("QLR_BAD_SAVE_CONDITION", QString::number(int(condition)));
  env.insert("QLR_BAD_SAVE_FOLDER", folder);
  env.insert("QLR_BAD_SAVE_LANGUAGE", language);
  env.insert("QLR_BAD_SAVE_AMOUNT", QString::number(amount));
  env.insert("QLR_BAD_SAVE_AFTER", root + "/after");
  // Every per-user folder of the child is its own, writable by nobody.
  for (const auto& [name, sub] : std::map<QString, QString>{{"HOME", "home"}, {"QLR_HOME", "data"}, {"QLR_CONFIG_DIR", "config"},
                                                          {"XDG_DATA_HOME", "xdg-data"}, {"XDG_CONFIG_HOME", "xdg-config"},
                                                          {"XDG_CACHE_HOME", "xdg-cache"}, {"XDG_STATE_HOME", "xdg-state"},
                                                          {"XDG_RUNTIME_DIR", "xdg-runtime"}, {"TMPDIR", "tmp"}})
    env.insert(name, root + "/" + sub);
  child.setProcessEnvironment(env);
  const passwd* nobody = getpwnam("nobody");
  EXPECT_NE(nobody, nullptr);
  const uid_t uid = nobody ? nobody->pw_uid : 65534;
  const gid_t gid = nobody ? nobody->pw_gid : 65534;
  FullDisk disk;
  if (condition == Condition::FullDisk) {
    const uid_t me = ::geteuid() == 0 ? uid : ::geteuid();
    const gid_t myGroup = ::geteuid() == 0 ? gid : ::getegid();
    disk.folder = QFile::encodeName(folder);
    // Each old file takes a page.
    disk.size = "size=" + QByteArray::number((files.size() + amount) * 4096) + ",mode=0755";
    disk.uidMap = QByteArray::number(me) + " " + QByteArray::number(me) + " 1";
    disk.gidMap = QByteArray::number(myGroup) + " " + QByteArray::number(myGroup) + " 1";
    for (const QString& f : files) disk.files.push_back(QFile::encodeName(f));
    QDir().mkpath(root + "/after");
    giveToNobody(root + "/after");
  }
  child.setChildProcessModifier([uid, gid, condition, &disk] {
    // Dropped for good before the test program starts: root would pass every check. A run
    // that is not root is unprivileged already.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(97);
    // The change of user made the process's own files in /proc root's; its namespaces need them.
    if (condition == Condition::FullDisk && (::prctl(PR_SET_DUMPABLE, 1) != 0 || !disk.Mount())) ::_exit(96);
  });
  const QStringList test{QCoreApplication::applicationFilePath(), "--gtest_filter=BadSave.OneCaseInAChild"};
  const QStringList command = tracer + test;
  child.start(command.front(), command.mid(1));
  EXPECT_TRUE(child.waitForFinished(-1));
  if (exitCode) *exitCode = child.exitStatus() == QProcess::CrashExit ? -1 : child.exitCode();
  if (child.exitCode() == 96 || child.exitStatus() == QProcess::CrashExit) return {};
  const QByteArray out = child.readAllStandardOutput();
  const qsizetype at = out.indexOf("ANSWER ");
  EXPECT_GE(at, 0) << out.toStdString() << child.readAllStandardError().toStdString();
  Answer a;
  if (at < 0) return a;
  const QStringList got = QString::fromUtf8(out.mid(at + 7, out.indexOf('\n', at) - at - 7)).split(QChar(0x1F));
  EXPECT_EQ(got.size(), 4);
  if (got.size() != 4) return a;
  EXPECT_NE(got[3], "0") << "the child runs unprivileged";
  a.ok = got[0] == "true";
  a.modified = got[1].toInt();
  a.messages = got[2];
  return a;
}

void makeUserFolders(const QString& root) {
  for (const char* d : {"home", "data", "config", "xdg-data", "xdg-config", "xdg-cache", "xdg-state", "xdg-runtime", "tmp"})
    QDir().mkpath(root + "/" + d);
  ::chmod(QFile::encodeName(root + "/xdg-runtime").constData(), 0700);
}

unsigned modeOf(const QString& file) {
  struct stat st {};
  return ::lstat(QFile::encodeName(file).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

QByteArray oldBytes(const QString& name) { return "old bytes of " + name.toUtf8() + "\n"; }

TEST_F(BadSave, EveryKindUnderEveryFault) {
  bool namespaces = true;  // a machine may allow no user namespaces; the full disk is then left out
  const unsigned umaskNow = [] {
    const mode_t m = ::umask(0);
    ::umask(m);
    return unsigned(m);
  }();
  for (size_t kind = 0; kind < std::size(kKinds); ++kind) {
    const Kind& k = kKinds[kind];
    SCOPED_TRACE(k.what);
    // The files this kind writes, from a good save.
    QTemporaryDir probe;
    ::chmod(QFile::encodeName(probe.path()).constData(), 0755);
    makeUserFolders(probe.path());
    QDir().mkpath(probe.filePath("out"));
    giveToNobody(probe.path());
    const Answer good = runChild(kind, Condition::None, probe.filePath("out"), probe.path());
    ASSERT_TRUE(good.ok) << good.messages.toStdString();
    const QStringList files = QDir(probe.filePath("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(files.filter(".saving-"), QStringList{});
    qint64 largest = 0, pages = 0;
    std::vector<qint64> sizes;
    for (const QString& f : files) {
      sizes.push_back(QFileInfo(probe.filePath("out/" + f)).size());
      largest = std::max(largest, sizes.back());
      pages += (sizes.back() + 4095) / 4096;
      EXPECT_EQ(modeOf(probe.filePath("out/" + f)), 0666u & ~umaskNow) << f.toStdString() << " is made as every new file";
    }
    EXPECT_GT(largest, qint64(kLimit)) << "a file of the kind passes the limit";

    for (const Condition condition : kConditions) {
      SCOPED_TRACE(nameOf(condition));
      // A fault of one file of a set is tried on each file in turn, so that in a set written
      // one by one some others would already be replaced. A size limit is tried just below
      // the size of each file (only its last byte or two are refused: a tail that may go out
      // in the last flush of a buffer, after the writer has seeked back to its head), and the free space of a full
      // disk at every page of the new files and the journals of the set, so that each file
      // meets it.
      std::vector<std::pair<QString, qint64>> variants;
      if (condition == Condition::ReadOnlyFile || condition == Condition::FolderInTheWay) {
        for (const QString& f : files) variants.emplace_back(f, 0);
      } else if (condition == Condition::SizeLimit) {
        std::set<qint64> limits{qint64(kLimit)};
        // The printout is made in full elsewhere first: one byte short it is still whole.
        for (const qint64 size : sizes)
          if (size > 2 && !QByteArray(k.name).endsWith(".pdf")) limits.insert({size - 1, size - 2});
        for (const qint64 limit : limits) variants.emplace_back(files.last(), limit);
      } else if (condition == Condition::FullDisk) {
        if (!namespaces) continue;
        // One page less than the new files need (their sizes may vary by a few bytes).
        for (qint64 free = 0; free < pages - 1; free += std::max<qint64>(1, pages / 40)) variants.emplace_back(files.last(), free);
        // A set whose new files all fit, but not the journal of its renames.
        if (isSetKind(k)) variants.emplace_back(files.last(), pages);
      } else {
        variants.emplace_back(files.last(), 0);
      }
      for (const auto& [faulty, amount] : variants) {
        SCOPED_TRACE(faulty.toStdString() + " " + std::to_string(amount));
        QTemporaryDir root;
        ::chmod(QFile::encodeName(root.path()).constData(), 0755);
        makeUserFolders(root.path());
        const QString out = root.filePath("out"), real = root.filePath("real");
        QDir().mkpath(out);
        const QString holder = condition == Condition::SymbolicLinks ? real : out;
        QDir().mkpath(holder);
        for (const QString& f : files) {
          if (condition == Condition::FolderInTheWay && f == faulty) {
            QDir().mkpath(out + "/" + f);
            continue;
          }
          writeBytes(holder + "/" + f, oldBytes(f));
          ::chmod(QFile::encodeName(holder + "/" + f).constData(), condition == Condition::ReadOnlyFile && f == faulty ? 0440 : kOldMode);
          if (condition == Condition::SymbolicLinks) {
            ASSERT_EQ(::symlink(QFile::encodeName("../real/" + f).constData(), QFile::encodeName(out + "/" + f).constData()), 0);
          }
        }
        giveToNobody(root.path());
        if (condition == Condition::ReadOnlyFolder) ::chmod(QFile::encodeName(out).constData(), 0555);

        int exitCode = 0;
        const Answer a = runChild(kind, condition, out, root.path(), "en", amount, files, &exitCode);
        if (condition == Condition::FullDisk && exitCode == 96) {
          namespaces = false;
          break;
        }
        // A full file system is seen only by the child, which leaves a copy of the folder.
        const QString seen = condition == Condition::FullDisk ? root.filePath("after") : out;
        if (condition == Condition::TrashOn || condition == Condition::TrashOff) {
          EXPECT_TRUE(a.ok) << a.messages.toStdString();
          const QString trash = root.filePath("xdg-data/Trash");
          const QStringList entries = QDir(trash + "/files").entryList(QDir::Files | QDir::Hidden);
          if (condition == Condition::TrashOff) {
            EXPECT_EQ(entries, QStringList{}) << "nothing in the trash";
            continue;
          }
          // Each old file of the set, by its own path, with the bytes it had.
          std::map<QByteArray, QByteArray> byPath;
          for (const QString& e : entries) {
            const QList<QByteArray> info = bytesOf(trash + "/info/" + e + ".trashinfo").split('\n');
            ASSERT_GE(info.size(), 3) << e.toStdString();
            EXPECT_EQ(info[0], "[Trash Info]");
            EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(info[2].mid(13)), "yyyy-MM-ddTHH:mm:ss").isValid())
                << info[2].toStdString();
            if (info[1].startsWith("Path=")) byPath[QByteArray::fromPercentEncoding(info[1].mid(5))] = bytesOf(trash + "/files/" + e);
          }
          EXPECT_EQ(entries.size(), files.size());
          for (const QString& f : files) {
            EXPECT_EQ(byPath[QFile::encodeName(out + "/" + f)], oldBytes(f)) << f.toStdString() << " is in the trash";
            EXPECT_NE(bytesOf(out + "/" + f), oldBytes(f)) << f.toStdString() << " is replaced";
          }
          continue;
        }
        if (condition == Condition::SymbolicLinks) {
          EXPECT_TRUE(a.ok) << a.messages.toStdString();
          for (const QString& f : files) {
            char stays[4096] = {};
            EXPECT_GT(::readlink(QFile::encodeName(out + "/" + f).constData(), stays, sizeof stays - 1), 0) << f.toStdString();
            EXPECT_EQ(QByteArray(stays), QFile::encodeName("../real/" + f)) << "the link stays as it was";
            EXPECT_NE(bytesOf(real + "/" + f), oldBytes(f)) << f.toStdString() << " is written through its link";
            EXPECT_EQ(modeOf(real + "/" + f), kOldMode);
          }
          EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(".saving-"), QStringList{});
          continue;
        }
        EXPECT_FALSE(a.ok) << "the failure is reported";
        EXPECT_FALSE(a.messages.isEmpty()) << "a message says why";
        // The printout is made elsewhere first and says so in its own words.
        const bool ownWords = QByteArray(k.name).endsWith(".pdf");
        if ((condition == Condition::SizeLimit || condition == Condition::FullDisk) && !ownWords) {
          const QString reason = QString::fromLocal8Bit(std::strerror(condition == Condition::SizeLimit ? EFBIG : ENOSPC));
          EXPECT_TRUE(a.messages.contains(reason)) << "the system's reason: " << a.messages.toStdString();
        }
        if (!QByteArray(k.name).endsWith(".pdf")) {
          EXPECT_EQ(a.modified, -1) << "still unsaved";
        }
        for (const QString& f : files) {
          if (condition == Condition::FolderInTheWay && f == faulty) {
            EXPECT_TRUE(QFileInfo(seen + "/" + f).isDir());
            continue;
          }
          EXPECT_EQ(bytesOf(seen + "/" + f), oldBytes(f)) << f.toStdString() << " stays byte for byte";
          EXPECT_EQ(modeOf(seen + "/" + f), condition == Condition::ReadOnlyFile && f == faulty ? 0440u : kOldMode) << f.toStdString();
        }
        ::chmod(QFile::encodeName(out).constData(), 0755);
        EXPECT_EQ(QDir(seen).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(QRegularExpression("\\.(saving|old|set)-")),
                  QStringList{})
            << "nothing left beside the files";
      }
    }
  }
  if (!namespaces) std::printf("NOTE: no user namespaces here, so the full file system was not tried\n");
}

// Each set kind, its save stopped (SIGKILL, by strace) at each rename of its files in turn:
// the next open of a file of the set finds the whole old or the whole new set and nothing
// beside it, and so does the next save.
TEST_F(BadSave, SetsStoppedAtEachRenameComeBackWhole) {
  bool allowed = true;
  const QString strace = Find_Strace(&allowed);
  ASSERT_FALSE(strace.isEmpty()) << "strace (scripts/install-deps.sh) stops the child at each rename";
  if (!allowed) GTEST_SKIP() << "this machine does not allow tracing a child process";
  for (const char* kindName : kSetKinds) {
    SCOPED_TRACE(kindName);
    const auto named = [&](const Kind& k) { return QByteArray(k.what) == kindName; };
    const size_t kind = size_t(std::find_if(std::begin(kKinds), std::end(kKinds), named) - std::begin(kKinds));
    ASSERT_LT(kind, std::size(kKinds));
    // A good save, traced, names the files and the renames that put them in place.
    QTemporaryDir probe;
    ::chmod(QFile::encodeName(probe.path()).constData(), 0755);
    makeUserFolders(probe.path());
    QDir().mkpath(probe.filePath("out"));
    giveToNobody(probe.path());
    const QString log = probe.filePath("tmp/renames.log");
    const Answer good = runChild(kind, Condition::None, probe.filePath("out"), probe.path(), "en", kLimit, {}, nullptr,
                                 {strace, "-f", "-qq", "-o", log, "-e", "trace=rename"});
    ASSERT_TRUE(good.ok) << good.messages.toStdString();
    const QStringList files = QDir(probe.filePath("out")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // Each rename is known by its place among the renames of its thread.
    std::map<QByteArray, int> seen;
    std::vector<int> renames;
    for (const QByteArray& line : bytesOf(log).split('\n')) {
      const qsizetype call = line.indexOf("rename(");
      if (call < 0) continue;
      const int ordinal = ++seen[line.left(call).trimmed()];
      if (line.contains(QFile::encodeName(probe.filePath("out")))) renames.push_back(ordinal);
    }
    ASSERT_EQ(renames.size(), size_t(files.size())) << "one rename for each file of the set";

    int wholeOld = 0, wholeNew = 0;
    for (const int when : renames) {
      SCOPED_TRACE("rename #" + std::to_string(when));
      QTemporaryDir root;
      ::chmod(QFile::encodeName(root.path()).constData(), 0755);
      makeUserFolders(root.path());
      const QString out = root.filePath("out");
      QDir().mkpath(out);
      for (const QString& f : files) {
        writeBytes(out + "/" + f, oldBytes(f));
        ::chmod(QFile::encodeName(out + "/" + f).constData(), kOldMode);
      }
      giveToNobody(root.path());
      int exitCode = 0;
      runChild(kind, Condition::None, out, root.path(), "en", kLimit, {}, &exitCode,
               {strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename", "-e", QString("inject=rename:signal=KILL:when=%1").arg(when)});
      EXPECT_EQ(exitCode, -1) << "the save was stopped";
      // The open of a file of the set.
      dialogs.Clear();
      dialogs.Answer_Message(MsgAnswer::No);
      dialogs.Drive_Modal_Windows([](QDialog& w) { w.reject(); });  // the import window
      Open_Data_File(OpenRequest{{out + "/" + files.last()}, true}, true);
      int fresh = 0;
      for (const QString& f : files) {
        EXPECT_TRUE(QFileInfo::exists(out + "/" + f)) << f.toStdString();
        fresh += bytesOf(out + "/" + f) != oldBytes(f);
      }
      EXPECT_TRUE(fresh == 0 || fresh == files.size()) << fresh << " of " << files.size() << " files are new";
      (fresh == 0 ? wholeOld : wholeNew)++;
      const QRegularExpression beside("\\.(saving|old|set)-");
      EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(beside), QStringList{}) << "nothing beside";
      // The next save, after a stop at the same rename, finds what it left too.
      for (const QString& f : files) writeBytes(out + "/" + f, oldBytes(f));
      runChild(kind, Condition::None, out, root.path(), "en", kLimit, {}, &exitCode,
               {strace, "-f", "-qq", "-o", "/dev/null", "-e", "trace=rename", "-e", QString("inject=rename:signal=KILL:when=%1").arg(when)});
      const Answer next = runChild(kind, Condition::None, out, root.path());
      EXPECT_TRUE(next.ok) << next.messages.toStdString();
      for (const QString& f : files) EXPECT_NE(bytesOf(out + "/" + f), oldBytes(f)) << f.toStdString() << " is saved";
      EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::System).filter(beside), QStringList{}) << "nothing beside";
    }
    EXPECT_GT(wholeNew, 0);
  }
}

// The refusal of a read-only file and a save cut by a full disk say in the chosen language
// what happened and that the old file is kept.
TEST_F(BadSave, MessagesInTheChosenLanguage) {
  struct Case {
    const char* language;
    Condition condition;
    OwnText text;
  } cases[] = {
      {"en", Condition::ReadOnlyFile, OwnText::FileReadOnly}, {"pt", Condition::ReadOnlyFile, OwnText::FileReadOnly},
      {"en", Condition::SizeLimit, OwnText::FileNotWritten},  {"pt", Condition::SizeLimit, OwnText::FileNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + nameOf(c.condition));
    QTemporaryDir root;
    ::chmod(QFile::encodeName(root.path()).constData(), 0755);
    makeUserFolders(root.path());
    const QString out = root.filePath("out");
    QDir().mkpath(out);
    writeBytes(out + "/x.qlr", oldBytes("x.qlr"));
    ::chmod(QFile::encodeName(out + "/x.qlr").constData(), c.condition == Condition::ReadOnlyFile ? 0440 : kOldMode);
    giveToNobody(root.path());
    const Answer a = runChild(0, c.condition, out, root.path(), c.language);
    EXPECT_FALSE(a.ok);
    if (QString(c.language) == "pt") Load_Portuguese_Texts();
    else Load_English_Texts();
    EXPECT_TRUE(a.messages.contains(Own_Text(c.text))) << a.messages.toStdString();
    EXPECT_TRUE(a.messages.contains(out + "/x.qlr")) << "the file by its own name: " << a.messages.toStdString();
    EXPECT_FALSE(a.messages.contains(".saving-")) << a.messages.toStdString();
    if (c.condition == Condition::SizeLimit) {
      EXPECT_TRUE(a.messages.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << "the system's reason: " << a.messages.toStdString();
    }
    EXPECT_EQ(bytesOf(out + "/x.qlr"), oldBytes("x.qlr"));
  }
  Load_English_Texts();
}

// The program itself under a file-size limit: a write past the limit must fail like a full
// disk, not end the program (SIGXFSZ is ignored from the start).
TEST(Program, AFileSizeLimitDoesNotEndIt) {
  QTemporaryDir config, home;
  QProcess qlr;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QLR_CONFIG_DIR", config.path());
  env.insert("QLR_HOME", home.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  qlr.setProcessEnvironment(env);
  qlr.setChildProcessModifier([] {
    std::signal(SIGXFSZ, SIG_DFL);  // an ignored signal would pass through exec
    rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  });
  qlr.start(QStringLiteral(QLR_BIN_DIR "/qlr"), {});
  ASSERT_TRUE(qlr.waitForStarted(-1));
  EXPECT_FALSE(qlr.waitForFinished(3000)) << qlr.readAllStandardError().toStdString();
  QFile status(QString("/proc/%1/status").arg(qlr.processId()));
  ASSERT_TRUE(status.open(QIODevice::ReadOnly));
  const QByteArray text = status.readAll();
  const qsizetype at = text.indexOf("SigIgn:");
  ASSERT_GE(at, 0);
  const quint64 ignored = text.mid(at + 7, text.indexOf('\n', at) - at - 7).trimmed().toULongLong(nullptr, 16);
  EXPECT_TRUE(ignored & (quint64(1) << (SIGXFSZ - 1))) << text.toStdString();
  qlr.kill();
  qlr.waitForFinished(30000);
}

}  // namespace
