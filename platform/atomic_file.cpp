#include "platform/atomic_file.h"

#include "platform/installed.h"
#include "platform/trash.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

thread_local AtomicFileSet* g_currentSet = nullptr;

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

bool keepsOldInTrash(OldFile old, bool existed) { return old == OldFile::ToTrashWhenAsked && existed && RecycleBinBackup != 0; }

// The part of a file's name that the hidden names beside it carry: the name itself, or for
// a long one its beginning and a digest of the whole, so that hidden names stay within the
// file system's limit and two long names of one set (a long base name with .shp, .shx and
// .dbf) never share one.
QString hiddenStem(const QString& name) {
  if (name.size() <= 60) return name;
  const qsizetype cut = name.at(47).isHighSurrogate() ? 47 : 48;
  return name.left(cut) + QLatin1Char('~') + QString::fromLatin1(QCryptographicHash::hash(encoded(name), QCryptographicHash::Md5).toHex().left(8));
}

// The hidden name ".stem.tag-id" of a file beside the file name.
QString hiddenName(const QString& name, const char* tag, const QString& id) {
  return QLatin1Char('.') + hiddenStem(name) + QLatin1Char('.') + QLatin1String(tag) + QLatin1Char('-') + id;
}

// The same beside target, with its folder.
QString besideName(const QString& target, const char* tag, const QString& id) {
  const QFileInfo fi(target);
  return fi.absolutePath() + QLatin1Char('/') + hiddenName(fi.fileName(), tag, id);
}

QString randomId() { return QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')); }

// A hidden name of its own beside target; the file is made at once (0666 less the umask) and
// its descriptor given back, or -1 with errno set.
int makeBeside(const QString& target, const char* tag, QString& beside) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside = besideName(target, tag, randomId());
    const int fd = ::open(encoded(beside).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Syncs the folder that holds path, so that a rename in it survives a crash.
void syncFolder(const QString& path) {
  const int fd = ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Why a write to file failed. A short write inside Qt's buffer leaves no reason of the
// system's; one more byte at the end of the file, which is thrown away anyway, gets it.
QString systemReason(QFile& file) {
  if (file.error() != QFileDevice::NoError && file.errorString() != QLatin1String("Unknown error")) return file.errorString();
  const int fd = file.handle();
  if (fd >= 0 && ::lseek(fd, 0, SEEK_END) >= 0 && ::write(fd, "", 1) < 0) return systemError(errno);
  return file.errorString();
}

// A file whose writes are whole or fail: QFile takes a short write (the disk full, a size
// limit reached within the block) for a success of fewer bytes with no error; the rest is
// tried again through the descriptor, so that the system says why it cannot go on. The
// first failure stays: Qt's buffer also goes out in the flush of a size() or seek(), whose
// failure the next successful seek would clear, and a writer that then seeks back to patch
// its head would commit a file cut at the limit.
class CheckedFile final : public QFile {
 public:
  QString failure;  // the system's reason of the first write that failed

  bool seek(qint64 pos) override { return flushed() && QFile::seek(pos); }
  qint64 size() const override { return const_cast<CheckedFile*>(this)->flushed() ? QFile::size() : 0; }

 protected:
  qint64 writeData(const char* data, qint64 len) override {
    if (!failure.isEmpty()) {
      setErrorString(failure);
      return -1;
    }
    qint64 n = QFile::writeData(data, len);
    if (n < 0) {
      noteFailure();
      return n;
    }
    while (n < len) {
      const ssize_t more = ::write(handle(), data + n, size_t(len - n));
      if (more < 0 && errno == EINTR) continue;
      if (more <= 0) {
        if (failure.isEmpty()) failure = systemError(more < 0 ? errno : EIO);
        setErrorString(failure);
        return -1;
      }
      n += more;
    }
    return n;
  }
  qint64 readData(char* data, qint64 len) override { return flushed() ? QFile::readData(data, len) : -1; }

 private:
  bool flushed() {
    if (failure.isEmpty() && QFile::flush()) return true;
    noteFailure();
    return false;
  }
  void noteFailure() {
    if (failure.isEmpty()) failure = systemReason(*this);
    if (failure.isEmpty()) failure = systemError(EIO);
    setErrorString(failure);
  }
};

// Why writing to the file failed.
QString writeFailure(QFile& file) {
  if (auto* checked = dynamic_cast<CheckedFile*>(&file); checked && !checked->failure.isEmpty()) return checked->failure;
  return systemReason(file);
}

bool hasFailed(QFile& file) {
  const auto* checked = dynamic_cast<const CheckedFile*>(&file);
  return file.error() != QFileDevice::NoError || (checked && !checked->failure.isEmpty());
}

// A file beside its target is locked while its save lives, so that the next save of that
// target tells a file left by a stopped save from one still being written. The lock is on
// a second descriptor, which outlives the closing of the file until it is put in place.
int holdLock(int fd) {
  if (::flock(fd, LOCK_EX) != 0) return -1;
  return ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
}

void releaseLock(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// True when the file at path is locked by a live save.
bool lockedByASave(const QString& path) {
  const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return true;  // gone or not ours to judge
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

bool renameOver(const QString& from, const QString& to, QString* error) {
  if (std::rename(encoded(from).constData(), encoded(to).constData()) == 0) return true;
  return fail(error, QStringLiteral("%1\n%2").arg(to, systemError(errno)));
}

// Renames complete over target, its old bytes kept in the trash first when trash is asked
// and an old file is there. Without a trash the replace still goes ahead (the user asked for
// it) and he is told afterwards. On failure the trash entry goes again and complete stays.
bool replaceWith(const QString& complete, const QString& target, bool trash, const std::function<void()>& beforeReplace,
                 QString* error) {
  const bool backup = trash && QFileInfo::exists(target);
  QString trashFailure;
  const QString trashed = backup ? Keep_Copy_In_Trash(target, &trashFailure) : QString();
  if (beforeReplace) beforeReplace();
  if (!renameOver(complete, target, error)) {
    Remove_Trash_Entry(trashed);
    return false;
  }
  syncFolder(target);
  if (backup && trashed.isEmpty()) Backup_Notice().Backup_Not_Kept(target, trashFailure);
  return true;
}

}  // namespace

bool File_May_Be_Replaced(const QString& path, QString* error) {
  const QFileInfo target(path);
  if (!target.exists()) return true;
  if (target.isDir()) return fail(error, QStringLiteral("%1\nThis is a folder, not a file.").arg(path));
  // Root passes every access() check (QFileInfo's "user" bits too), so a file with no write
  // bit at all is read-only for everyone; others also need the bit the system applies.
  const QFileDevice::Permissions p = target.permissions();
  if (!(p & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther)) ||
      !target.isWritable())
    return fail(error, QStringLiteral("%1\nPermission denied: the file is read-only.").arg(path));
  return true;
}

QString Saved_File_Path(const QString& path) {
  QString p = QFileInfo(path).absoluteFilePath();
  // The kernel gives up after 40 links; so does this.
  for (int hop = 0; hop < 40; ++hop) {
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(encoded(p).constData(), buffer, sizeof buffer);
    if (n <= 0 || size_t(n) >= sizeof buffer) return p;
    const QString next = QFile::decodeName(QByteArray(buffer, n));
    p = QDir::isAbsolutePath(next) ? next : QFileInfo(p).absolutePath() + QLatin1Char('/') + next;
  }
  return p;
}

AtomicFile::AtomicFile(const QString& path, OldFile old) : path_(path), old_(old) {}

AtomicFile::~AtomicFile() { Cancel(); }

bool AtomicFile::Open(QString* error) {
  Cancel();
  target_ = Saved_File_Path(path_);
  Complete_Interrupted_Saves(target_);
  if (!File_May_Be_Replaced(target_, error)) return false;
  struct stat st {};
  existed_ = ::stat(encoded(target_).constData(), &st) == 0;
  mode_ = existed_ ? unsigned(st.st_mode & 07777) : 0;
  const int fd = makeBeside(target_, "saving", beside_);
  if (fd < 0) {
    const int code = errno;
    beside_.clear();
    return fail(error, QStringLiteral("%1\n%2").arg(path_, systemError(code)));
  }
  lock_ = holdLock(fd);
  file_ = std::make_unique<CheckedFile>();
  if (!file_->open(fd, QIODevice::ReadWrite, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    const QString reason = file_->errorString();
    Cancel();
    return fail(error, QStringLiteral("%1\n%2").arg(path_, reason));
  }
  set_ = g_currentSet;
  orphaned_ = false;
  if (set_) set_->writing_.push_back(this);
  return true;
}

void AtomicFile::leaveSet() {
  if (set_) std::erase(set_->writing_, this);
  set_ = nullptr;
}

QIODevice& AtomicFile::Device() {
  // Writes before Open land in a closed device and fail, as they should.
  if (!file_) file_ = std::make_unique<QFile>();
  return *file_;
}

void AtomicFile::Cancel() {
  // A file of a set given up makes the whole set fail.
  if (set_) set_->Fail(QStringLiteral("%1\nWriting was cancelled.").arg(path_));
  leaveSet();
  if (file_ && file_->isOpen()) file_->close();
  file_.reset();
  if (!beside_.isEmpty()) ::unlink(encoded(beside_).constData());
  beside_.clear();
  releaseLock(lock_);
}

bool AtomicFile::Is_Open() const { return file_ && file_->isOpen(); }

bool AtomicFile::finish(QString* error) {
  if (!Is_Open()) return fail(error, QStringLiteral("%1\nThe file was not written.").arg(path_));
  // Every write is checked here at the end: a short buffered write (a full disk, a
  // file-size limit) leaves the error state set, and flush, sync and close must all succeed.
  bool ok = !hasFailed(*file_) && file_->flush() && !hasFailed(*file_);
  QString reason = ok ? QString() : writeFailure(*file_);
  const int fd = file_->handle();
  if (ok && existed_ && ::fchmod(fd, mode_) != 0) {
    // A replaced file keeps its mode; one that cannot is not put in its place.
    ok = false;
    reason = systemError(errno);
  }
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    reason = systemError(errno);
  }
  file_->close();
  if (ok && file_->error() != QFileDevice::NoError) {
    ok = false;
    reason = file_->errorString();
  }
  file_.reset();
  if (!ok) {
    const QString why = QStringLiteral("%1\n%2").arg(path_, reason.isEmpty() ? systemError(EIO) : reason);
    if (set_) set_->Fail(why);
    Cancel();
    return fail(error, why);
  }
  return true;
}

bool AtomicFile::Commit(QString* error, const std::function<void()>& beforeReplace) {
  if (orphaned_) {
    Cancel();
    return fail(error, QStringLiteral("%1\nThe files written with this one were given up.").arg(path_));
  }
  if (!finish(error)) return false;
  if (set_) {
    AtomicFileSet* set = set_;
    leaveSet();
    set->members_.push_back({beside_, target_, keepsOldInTrash(old_, existed_), lock_});
    beside_.clear();  // the set owns it now
    lock_ = -1;
    if (beforeReplace) beforeReplace();
    return true;
  }
  // The target may have changed while the file was written.
  if (!File_May_Be_Replaced(target_, error) || !replaceWith(beside_, target_, keepsOldInTrash(old_, existed_), beforeReplace, error)) {
    Cancel();
    return false;
  }
  beside_.clear();
  releaseLock(lock_);
  return true;
}

bool Write_File_Atomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& produce, QString* error,
                           OldFile old) {
  AtomicFile file(path, old);
  if (!file.Open(error)) return false;
  QString why;
  if (!produce(file.Device(), &why)) {
    // A writer that stops on a failed write has nothing better to say than the device; the
    // device may know no more than "Unknown error" after a short write.
    auto* device = qobject_cast<QFile*>(&file.Device());
    if (device) {
      const bool deviceFailed = hasFailed(*device);
      const bool saidByDevice = !why.isEmpty() && why == device->errorString();
      if ((why.isEmpty() && deviceFailed) || saidByDevice) why = QStringLiteral("%1\n%2").arg(path, writeFailure(*device));
    }
    file.Cancel();
    return fail(error, why.isEmpty() ? QStringLiteral("%1\nWriting was cancelled.").arg(path) : why);
  }
  return file.Commit(error);
}

bool Write_File_Atomically(const QString& path, const QByteArray& bytes, QString* error, OldFile old) {
  return Write_File_Atomically(
      path,
      [&](QIODevice& out, QString* why) {
        if (out.write(bytes) != bytes.size()) {
          *why = QStringLiteral("%1\n%2").arg(path, out.errorString());
          return false;
        }
        return true;
      },
      error, old);
}

AtomicFileSet::AtomicFileSet() : outer_(g_currentSet) { g_currentSet = this; }

AtomicFileSet::~AtomicFileSet() {
  release();
  if (!done_) discard();
  if (g_currentSet == this) g_currentSet = outer_;
}

void AtomicFileSet::Fail(const QString& why) {
  if (!failed_) failure_ = why;
  failed_ = true;
}

// Files still being written when the set ends can no longer join it.
void AtomicFileSet::release() {
  for (AtomicFile* f : writing_) {
    f->set_ = nullptr;
    f->orphaned_ = true;
  }
  writing_.clear();
}

void AtomicFileSet::discard() {
  for (Member& m : members_) {
    ::unlink(encoded(m.beside).constData());
    releaseLock(m.lock);
  }
  members_.clear();
}

namespace {

// The renames of a set are journalled, so that a save stopped between two of them (the
// program killed, the machine down) is completed or undone from the files alone. Before the
// first rename, each old file gets a second name beside it, and a journal goes beside each
// target, the first target's last: every journal names the whole set by plain names in the
// folder, each file's size and digest before and after, and ends with a checksum. The first
// target's journal is the commit: once it is whole, the new set is put in place; its first
// byte turns to 'R' when a rename failed and the old set is being put back. It goes last,
// once every file is in place and everything else beside is gone. The other journals say
// what the set is when the commit was cut or spoilt: which of its files were renamed then
// tells whether the renames had begun.
struct Version {
  qint64 size = -1;  // -1: no file
  QByteArray digest;
  bool operator==(const Version&) const = default;
};

struct Planned {
  QString target, beside, backup;  // plain names in the set's folder; backup empty when there was no old file
  Version old, fresh;
};

struct Plan {
  QString folder, id;
  std::vector<Planned> files;
  QString at(const QString& name) const { return folder + QLatin1Char('/') + name; }
  QString journal(size_t i) const { return hiddenName(files[i].target, "set", id); }
};

constexpr QCryptographicHash::Algorithm kDigest = QCryptographicHash::Blake2b_256;
constexpr char kJournalHead[] = "qlr-set 2 ";
constexpr qint64 kLargestJournal = 1 << 20;

// The size and digest of what fd holds, read from its start.
bool versionOf(int fd, Version& v) {
  QCryptographicHash hash(kDigest);
  std::vector<char> buffer(1 << 20);
  qint64 at = 0;
  for (;;) {
    const ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;
    hash.addData(QByteArrayView(buffer.data(), n));
    at += n;
  }
  v = {at, hash.result().toHex()};
  return true;
}

// The regular file at path, opened for reading without following a link; -1 for anything else.
int openRegular(const QString& path) {
  const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  struct stat st {};
  if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool present(const QString& path) {
  struct stat st {};
  return ::lstat(encoded(path).constData(), &st) == 0;
}

QByteArray journalBody(const Plan& plan) {
  QByteArray body = kJournalHead + plan.id.toLatin1() + '\n';
  for (const Planned& p : plan.files)
    body += encoded(p.target).toPercentEncoding() + '\t' + encoded(p.beside).toPercentEncoding() + '\t' +
            encoded(p.backup).toPercentEncoding() + '\t' + QByteArray::number(p.old.size) + '\t' + p.old.digest + '\t' +
            QByteArray::number(p.fresh.size) + '\t' + p.fresh.digest + '\n';
  return body;
}

QByteArray journalText(const Plan& plan) {
  const QByteArray body = journalBody(plan);
  return "C\n" + body + "end " + QCryptographicHash::hash(body, kDigest).toHex() + '\n';
}

// What a journal file holds: a whole journal of this version; one cut short (the machine
// stopped while it was written, or it was spoilt since), recognised by its beginning; or
// anything else (another program's file, a journal of an older version).
enum class Journal { Whole, Cut, Foreign };

Journal readJournal(int fd, char& state, QByteArray& body) {
  QByteArray text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Journal::Cut;
    if (n == 0) break;
    text.append(buffer, n);
    if (text.size() > kLargestJournal) return Journal::Foreign;
  }
  const QByteArray start = QByteArray("C\n") + kJournalHead;
  if (text.size() >= 1 && text[0] != 'C' && text[0] != 'R') return Journal::Foreign;
  if (text.size() < start.size()) return start.startsWith(text.mid(1).prepend('C')) ? Journal::Cut : Journal::Foreign;
  if (!text.mid(1).startsWith(start.mid(1))) return Journal::Foreign;
  state = text[0];
  const qsizetype end = text.lastIndexOf("\nend ");
  if (end < 0 || !text.endsWith('\n')) return Journal::Cut;
  body = text.mid(2, end - 1);
  const QByteArray sum = text.mid(end + 5, text.size() - end - 6);
  return sum == QCryptographicHash::hash(body, kDigest).toHex() ? Journal::Whole : Journal::Cut;
}

bool plainName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(u'/') &&
         !name.contains(QChar(0));
}

bool digestText(const QByteArray& d) {
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
  return hex.match(QString::fromLatin1(d)).hasMatch();
}

// The set a whole journal of the id names, when it is the set of a save of this program:
// each file by a plain name in the folder with its new file and its old one
// beside it under the names the save gives them. Anything else is not acted on.
bool planOf(const QByteArray& body, const QString& folder, const QString& id, Plan& plan) {
  QList<QByteArray> lines = body.split('\n');
  if (lines.size() < 3 || !lines.back().isEmpty() || lines.front() != kJournalHead + id.toLatin1()) return false;
  plan = {folder, id, {}};
  static const QRegularExpression saving(QStringLiteral("^\\.(.*)\\.saving-[0-9a-f]{8}$"));
  for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
    const QList<QByteArray> f = lines[i].split('\t');
    if (f.size() != 7) return false;
    auto name = [&](int k) { return QFile::decodeName(QByteArray::fromPercentEncoding(f[k])); };
    Planned p{name(0), name(1), name(2), {}, {}};
    bool sized = false, freshSized = false;
    p.old = {f[3].toLongLong(&sized), f[4]};
    p.fresh = {f[5].toLongLong(&freshSized), f[6]};
    const auto m = saving.match(p.beside);
    const bool hadOld = !p.backup.isEmpty();
    if (!plainName(p.target) || !m.hasMatch() || m.captured(1) != hiddenStem(p.target) || !sized || !freshSized ||
        p.fresh.size < 0 || !digestText(p.fresh.digest) ||
        (hadOld ? p.backup != hiddenName(p.target, "old", id) || p.old.size < 0 || !digestText(p.old.digest)
                : p.old.size != -1 || !p.old.digest.isEmpty()))
      return false;
    for (const Planned& q : plan.files)
      if (q.target == p.target || q.beside == p.beside) return false;
    plan.files.push_back(std::move(p));
  }
  return !plan.files.empty();
}

// What a name of the set holds now: the file's old version, its new one (both when they are
// the same bytes), nothing, or something else (another program's file, a link, a folder).
struct Seen {
  bool absent = false, old = false, fresh = false;
};

Seen seenAt(const QString& path, const Version& old, const Version& fresh) {
  struct stat st {};
  if (::lstat(encoded(path).constData(), &st) != 0) return {errno == ENOENT, false, false};
  if (!S_ISREG(st.st_mode) || (st.st_size != old.size && st.st_size != fresh.size)) return {};
  const int fd = openRegular(path);
  Version now;
  const bool read = fd >= 0 && versionOf(fd, now);
  if (fd >= 0) ::close(fd);
  if (!read) return {};
  return {false, old.size >= 0 && now == old, fresh.size >= 0 && now == fresh};
}

// A name that holds only what the save had there: its old file, or nothing when it had none.
bool asBefore(const Seen& s, const Planned& p) { return p.backup.isEmpty() ? s.absent : s.old; }

enum class Step { None, Forward, Back, Drop };  // what each file of a set needs, or why not

struct FileState {
  Seen target, beside, backup;
};

// The step that puts the new file in place, if the files are as the save left them.
bool forwardStep(const Planned& p, const FileState& s, Step& step) {
  if (s.beside.fresh && asBefore(s.target, p)) step = Step::Forward;
  else if (s.beside.absent && s.target.fresh) step = Step::None;
  else return false;
  return true;
}

// The step that puts the old file back, if the files are as the save left them.
bool backStep(const Planned& p, const FileState& s, Step& step) {
  if (!s.beside.absent && !s.beside.fresh) return false;
  if (asBefore(s.target, p)) step = Step::None;  // the new file beside, if any, goes with the rest
  else if (s.beside.absent && s.target.fresh && (p.backup.isEmpty() || s.backup.old)) step = p.backup.isEmpty() ? Step::Drop : Step::Back;
  else return false;
  return true;
}

// How the recovery of one set ended.
enum class Outcome { Done, Told, Later };

// Removes what the set left beside its targets, the commit journal last.
void cleanUp(const Plan& plan) {
  for (const Planned& p : plan.files) {
    ::unlink(encoded(plan.at(p.beside)).constData());
    if (!p.backup.isEmpty()) ::unlink(encoded(plan.at(p.backup)).constData());
  }
  for (size_t i = plan.files.size(); i-- > 1;) ::unlink(encoded(plan.at(plan.journal(i))).constData());
  syncFolder(plan.at(plan.journal(0)));
  ::unlink(encoded(plan.at(plan.journal(0))).constData());
  syncFolder(plan.at(plan.journal(0)));
}

void tell(SetLeftAsItIs left) { Interrupted_Save_Notice().Set_Left_As_It_Is(left); }

QStringList newFilesOf(const Plan& plan) {
  QStringList files;
  for (const Planned& p : plan.files)
    if (present(plan.at(p.beside))) files << plan.at(p.beside);
  return files;
}

QStringList targetsOf(const Plan& plan) {
  QStringList files;
  for (const Planned& p : plan.files) files << p.target;
  return files;
}

// Completes or undoes the set whose journals (named, in folder) carry id, unless its save
// still runs; touches nothing unless every file is as the save left it.
Outcome recoverSet(const QString& folder, const QString& id, const QStringList& journals) {
  struct Read {
    QString name;
    int fd = -1;
    Journal kind = Journal::Cut;
    char state = 'C';
    QByteArray body;
  };
  std::vector<Read> reads;
  auto closeAll = [&] {
    for (Read& r : reads) releaseLock(r.fd);
  };
  for (const QString& name : journals) {
    Read r;
    r.name = name;
    r.fd = openRegular(folder + QLatin1Char('/') + name);
    if (r.fd < 0) {
      if (present(folder + QLatin1Char('/') + name)) r.kind = Journal::Foreign;
    } else if (::flock(r.fd, LOCK_EX | LOCK_NB) != 0) {
      // Its save is still putting the files in place.
      releaseLock(r.fd);
      closeAll();
      return Outcome::Later;
    } else {
      r.kind = readJournal(r.fd, r.state, r.body);
    }
    reads.push_back(std::move(r));
  }
  // The set, from every whole journal of the id, which must all agree.
  Plan plan;
  bool planned = false;
  QString refused;  // the first journal that is not of a set of this program's
  for (const Read& r : reads) {
    Plan p;
    bool ownName = false;
    if (r.kind == Journal::Whole && planOf(r.body, folder, id, p))
      for (size_t i = 0; i < p.files.size(); ++i) ownName = ownName || p.journal(i) == r.name;
    if (ownName && !planned) {
      plan = p;
      planned = true;
    } else if (!ownName && r.kind != Journal::Cut && refused.isEmpty()) {
      refused = r.name;
    }
  }
  if (!planned) {
    closeAll();
    if (!refused.isEmpty()) {
      tell({folder, {refused}, {}, SetLeftBecause::NotItsOwn, refused});
      return Outcome::Told;
    }
    // Only journals cut short: the first was being written when the save stopped, before
    // any rename.
    for (const Read& r : reads) ::unlink(encoded(folder + QLatin1Char('/') + r.name).constData());
    return Outcome::Done;
  }
  // Under the set's own names, a whole journal that names another set is not this one's to
  // judge; one cut or spoilt says nothing. Journals of the id under other names are not the
  // set's and stay.
  char state = '?';  // the commit decides when it is whole; cut, spoilt or gone, the files do
  for (const Read& r : reads) {
    bool ofTheSet = false;
    for (size_t i = 0; i < plan.files.size(); ++i) ofTheSet = ofTheSet || plan.journal(i) == r.name;
    if (!ofTheSet || r.kind != Journal::Whole) continue;
    Plan p;
    if (!planOf(r.body, folder, id, p) || journalBody(p) != journalBody(plan)) {
      closeAll();
      tell({folder, {r.name}, {}, SetLeftBecause::NotItsOwn, r.name});
      return Outcome::Told;
    }
    if (r.name == plan.journal(0)) state = r.state;
  }

  std::vector<FileState> files;
  for (const Planned& p : plan.files)
    files.push_back({seenAt(plan.at(p.target), p.old, p.fresh), seenAt(plan.at(p.beside), {}, p.fresh),
                     p.backup.isEmpty() ? Seen{true, false, false} : seenAt(plan.at(p.backup), p.old, {})});
  std::vector<Step> forward(plan.files.size()), back(plan.files.size());
  bool canForward = true, canBack = true, renamed = false;
  for (size_t i = 0; i < plan.files.size(); ++i) {
    canForward = forwardStep(plan.files[i], files[i], forward[i]) && canForward;
    canBack = backStep(plan.files[i], files[i], back[i]) && canBack;
    renamed = renamed || !asBefore(files[i].target, plan.files[i]);
  }
  const std::vector<Step>* steps = nullptr;
  if (state == 'C') steps = canForward ? &forward : nullptr;
  else if (state == 'R') steps = canBack ? &back : nullptr;
  else if (!renamed && canBack) steps = &back;  // stopped before its commit was whole
  else if (canForward) steps = &forward;
  else if (canBack) steps = &back;
  if (!steps) {
    closeAll();
    QString changed;
    for (size_t i = 0; i < plan.files.size() && changed.isEmpty(); ++i) {
      Step ignored;
      const bool fits = state == 'R' ? backStep(plan.files[i], files[i], ignored) : forwardStep(plan.files[i], files[i], ignored);
      if (!fits) changed = plan.files[i].target;
    }
    if (changed.isEmpty()) changed = plan.files.front().target;
    tell({folder, targetsOf(plan), newFilesOf(plan), SetLeftBecause::ChangedSince, changed});
    return Outcome::Told;
  }
  for (size_t i = 0; i < plan.files.size(); ++i) {
    const Planned& p = plan.files[i];
    QString why;
    bool ok = true;
    switch ((*steps)[i]) {
      case Step::None: break;
      case Step::Forward: ok = renameOver(plan.at(p.beside), plan.at(p.target), &why); break;
      case Step::Back: ok = renameOver(plan.at(p.backup), plan.at(p.target), &why); break;
      case Step::Drop:
        ok = ::unlink(encoded(plan.at(p.target)).constData()) == 0 || errno == ENOENT;
        if (!ok) why = QStringLiteral("%1\n%2").arg(plan.at(p.target), systemError(errno));
        break;
    }
    if (!ok) {
      // A folder that cannot be written now (read-only, a medium write-protected): the set
      // stays as it is, journal and all, for a later open or start.
      closeAll();
      tell({folder, targetsOf(plan), newFilesOf(plan), SetLeftBecause::NotWritable, why.section(u'\n', 1)});
      return Outcome::Later;
    }
  }
  syncFolder(plan.at(plan.files.front().target));
  cleanUp(plan);
  closeAll();
  return Outcome::Done;
}

// Takes the lock of a folder in which sets are put in place, so that two saves of a set (or
// a save and the recovery of a stopped one) never mix their renames. A folder that cannot be
// locked (a network file system without locks) goes on without.
class FolderLock {
 public:
  FolderLock(const QString& folder, bool wait) {
    fd_ = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    int r;
    do r = ::flock(fd_, wait ? LOCK_EX : LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    busy_ = r != 0 && errno == EWOULDBLOCK;
  }
  ~FolderLock() { releaseLock(fd_); }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Busy() const { return busy_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

// The names that a save leaves beside the file "name" in a folder, and the journals of every set there.
struct Leftovers {
  QStringList own;                 // after ".name.": "set-id", "saving-id", "old-id"
  std::map<QString, QStringList> journals;  // id -> journal names in the folder
  bool readable = true;
};

Leftovers leftoversIn(const QString& folder, const QByteArray& prefix) {
  Leftovers found;
  DIR* d = ::opendir(encoded(folder).constData());
  if (!d) {
    found.readable = errno == ENOENT || errno == ENOTDIR;
    return found;
  }
  // Every save runs this: a plain walk of the folder, with no sorting and no file details.
  while (const dirent* e = ::readdir(d)) {
    const size_t length = std::strlen(e->d_name);
    if (e->d_name[0] != '.') continue;
    if (std::strncmp(e->d_name, prefix.constData(), size_t(prefix.size())) == 0)
      found.own << QFile::decodeName(e->d_name + prefix.size());
    if (length > 14 && std::strncmp(e->d_name + length - 13, ".set-", 5) == 0)
      found.journals[QString::fromLatin1(e->d_name + length - 8)] << QFile::decodeName(e->d_name);
  }
  ::closedir(d);
  return found;
}

}  // namespace

InterruptedSaveNotice* Install_Interrupted_Save_Notice(InterruptedSaveNotice* notice) {
  return Installed<InterruptedSaveNotice>::Install(notice);
}
InterruptedSaveNotice& Interrupted_Save_Notice() { return Installed<InterruptedSaveNotice>::Required("interrupted save notice is"); }

QString SetSaveRecords;

bool Complete_Interrupted_Saves(const QString& path) {
  const QFileInfo fi(Saved_File_Path(path));
  const QByteArray prefix = encoded(QLatin1Char('.') + hiddenStem(fi.fileName()) + QLatin1Char('.'));
  const QString folder = fi.absolutePath();
  Leftovers found = leftoversIn(folder, prefix);
  if (!found.readable) return false;
  if (found.own.isEmpty()) return true;
  static const QRegularExpression kind(QStringLiteral("^(set|saving|old)-([0-9a-f]{8})$"));
  // Not while another save puts a set in place here.
  const FolderLock lock(folder, false);
  if (lock.Busy()) return false;
  bool finished = true;
  // The sets this file is in: those with a journal beside it, or with its old file's second
  // name beside it and journals elsewhere in the folder (its own journal spoilt or gone).
  std::set<QString> ids;
  for (const QString& e : found.own)
    if (const auto m = kind.match(e); m.hasMatch() && m.captured(1) != QLatin1String("saving") && found.journals.count(m.captured(2)))
      ids.insert(m.captured(2));
  for (const QString& id : ids)
    if (recoverSet(folder, id, found.journals[id]) == Outcome::Later) finished = false;
  // What is left beside the file is in no set being put in place: files beside of saves
  // stopped before their journals, and second names of old files whose journals are gone.
  // While any set of the folder is left as it is, its files beside may be among them.
  found = leftoversIn(folder, prefix);
  if (!found.journals.empty()) return finished;
  for (const QString& e : found.own) {
    const auto m = kind.match(e);
    if (!m.hasMatch()) continue;
    const QString name = folder + QLatin1Char('/') + QFile::decodeName(prefix) + e;
    if (m.captured(1) != QLatin1String("saving") || !lockedByASave(name)) ::unlink(encoded(name).constData());
  }
  return finished;
}

void Complete_Recorded_Saves() {
  if (SetSaveRecords.isEmpty()) return;
  const QStringList records = QDir(SetSaveRecords).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : records) {
    const QString record = SetSaveRecords + QLatin1Char('/') + name;
    const int fd = ::open(encoded(record).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      QFile in;
      bool finished = true;
      if (in.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        for (const QByteArray& line : in.readAll().split('\n'))
          if (!line.isEmpty()) finished = Complete_Interrupted_Saves(QFile::decodeName(QByteArray::fromPercentEncoding(line))) && finished;
      // A set that could not be finished now (its folder read-only) is tried at the next start.
      if (finished) ::unlink(encoded(record).constData());
    }
    ::close(fd);
  }
}

namespace {

void markRollBack(int journal) {
  if (journal >= 0 && ::pwrite(journal, "R", 1, 0) == 1) ::fsync(journal);
}

// A second name for the old file at target, so that a failed rename can put it back, and
// what the old file is. A file system without hard links gets a copy with the file's mode
// and times.
bool keepOld(const QString& target, const QString& backup, Version& old, QString* error) {
  auto failed = [&](int code) {
    ::unlink(encoded(backup).constData());
    return fail(error, QStringLiteral("%1\n%2").arg(target, systemError(code)));
  };
  int made = ::link(encoded(target).constData(), encoded(backup).constData());
  if (made != 0 && errno == EEXIST) {
    ::unlink(encoded(backup).constData());
    made = ::link(encoded(target).constData(), encoded(backup).constData());
  }
  if (made == 0) {
    const int fd = openRegular(backup);
    const bool read = fd >= 0 && versionOf(fd, old);
    const int code = errno;
    if (fd >= 0) ::close(fd);
    return read || failed(code ? code : EIO);
  }
  const int in = openRegular(target);
  if (in < 0) return failed(errno);
  struct stat st {};
  ::fstat(in, &st);
  const int out = ::open(encoded(backup).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int code = errno;
    ::close(in);
    return failed(code);
  }
  QCryptographicHash hash(kDigest);
  std::vector<char> buffer(1 << 20);
  qint64 size = 0;
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      ok = w > 0;
      done += std::max<ssize_t>(w, 0);
    }
    if (!ok) break;
    hash.addData(QByteArrayView(buffer.data(), n));
    size += n;
  }
  const timespec times[2] = {st.st_atim, st.st_mtim};
  ok = ok && ::fchmod(out, st.st_mode & 07777) == 0 && ::futimens(out, times) == 0 && ::fsync(out) == 0;
  const int code = errno;
  ::close(in);
  if (::close(out) != 0) ok = false;
  if (!ok) return failed(code ? code : EIO);
  old = {size, hash.result().toHex()};
  return true;
}

}  // namespace

// A later file for the same target takes the place of the earlier.
void AtomicFileSet::dropRepeated() {
  for (size_t i = members_.size(); i-- > 0;)
    for (size_t k = 0; k < i; ++k)
      if (members_[k].target == members_[i].target) {
        ::unlink(encoded(members_[k].beside).constData());
        releaseLock(members_[k].lock);
        members_.erase(members_.begin() + std::ptrdiff_t(k));
        --i;
        break;
      }
}

bool AtomicFileSet::Commit(QString* error) {
  if (g_currentSet == this) g_currentSet = outer_;
  done_ = true;
  if (!writing_.empty() && !failed_) Fail(QStringLiteral("%1\nThe file was not completed.").arg(writing_.front()->path_));
  release();
  if (failed_) {
    discard();
    return fail(error, failure_);
  }
  if (members_.empty()) return true;
  dropRepeated();
  // Every target must still take its new file before any is touched.
  for (const Member& m : members_)
    if (!File_May_Be_Replaced(m.target, error)) {
      discard();
      return false;
    }
  // The journals name the files plainly beside them: a set is in one folder.
  Plan plan{QFileInfo(members_.front().target).absolutePath(), randomId(), {}};
  struct stat home {};
  const bool homeKnown = ::stat(encoded(plan.folder).constData(), &home) == 0;
  for (const Member& m : members_) {
    struct stat st {};
    const QString folder = QFileInfo(m.target).absolutePath();
    if (!homeKnown || ::stat(encoded(folder).constData(), &st) != 0 || st.st_dev != home.st_dev || st.st_ino != home.st_ino) {
      // The message first: discarding the set frees the member that names the file.
      const QString why = QStringLiteral("%1\nThe files saved together must be in one folder; this one leads to %2.")
                              .arg(m.target, folder);
      discard();
      return fail(error, why);
    }
  }
  const FolderLock lock(plan.folder, true);

  std::vector<QString> trashed;
  std::vector<std::pair<QString, QString>> notKept;  // target, why
  for (const Member& m : members_)
    if (m.trash && QFileInfo::exists(m.target)) {
      QString why;
      trashed.push_back(Keep_Copy_In_Trash(m.target, &why));
      if (trashed.back().isEmpty()) notKept.emplace_back(m.target, why);
    }
  auto forgetTrash = [&] {
    for (const QString& t : trashed) Remove_Trash_Entry(t);
  };
  auto giveUp = [&](const QString& why) {
    for (const Planned& p : plan.files)
      if (!p.backup.isEmpty()) ::unlink(encoded(plan.at(p.backup)).constData());
    discard();
    forgetTrash();
    return fail(error, why);
  };
  // What every file was and becomes, the old ones with a second name beside them.
  for (const Member& m : members_) {
    Planned p{QFileInfo(m.target).fileName(), QFileInfo(m.beside).fileName(), {}, {}, {}};
    const int fresh = openRegular(m.beside);
    const bool read = fresh >= 0 && versionOf(fresh, p.fresh);
    const int code = errno;
    if (fresh >= 0) ::close(fresh);
    if (!read) return giveUp(QStringLiteral("%1\n%2").arg(m.target, systemError(code ? code : EIO)));
    const bool hadOld = present(m.target);
    if (hadOld) p.backup = hiddenName(p.target, "old", plan.id);
    plan.files.push_back(p);
    QString why;
    if (hadOld && !keepOld(m.target, plan.at(p.backup), plan.files.back().old, &why)) return giveUp(why);
  }
  // The program's own note of the set, for its next start; the save goes on without one.
  int record = -1;
  QString recordName;
  if (!SetSaveRecords.isEmpty() && QDir().mkpath(SetSaveRecords)) {
    recordName = SetSaveRecords + QLatin1Char('/') + plan.id;
    record = ::open(encoded(recordName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QByteArray targets;
    for (const Planned& p : plan.files) targets += encoded(plan.at(p.target)).toPercentEncoding() + '\n';
    if (record >= 0 && (::flock(record, LOCK_EX) != 0 || ::write(record, targets.constData(), size_t(targets.size())) != targets.size() ||
                        ::fsync(record) != 0)) {
      ::unlink(encoded(recordName).constData());
      releaseLock(record);
    }
  }
  auto dropRecord = [&] {
    if (record < 0) return;
    ::unlink(encoded(recordName).constData());
    releaseLock(record);
  };
  // The journals, the first target's (the commit) last.
  const QByteArray text = journalText(plan);
  std::vector<int> journals(plan.files.size(), -1);
  auto closeJournals = [&] {
    for (int& fd : journals) releaseLock(fd);
  };
  for (size_t i = plan.files.size(); i-- > 0;) {
    const QString name = plan.at(plan.journal(i));
    errno = 0;
    const int fd = ::open(encoded(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 &&
                    ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    if (!ok) {
      const QString why = QStringLiteral("%1\n%2").arg(plan.at(plan.files[i].target), systemError(errno ? errno : ENOSPC));
      if (fd >= 0) {
        ::unlink(encoded(name).constData());
        ::close(fd);
      }
      for (size_t k = i + 1; k < plan.files.size(); ++k) ::unlink(encoded(plan.at(plan.journal(k))).constData());
      closeJournals();
      dropRecord();
      return giveUp(why);
    }
    journals[i] = fd;
    if (i == 0 || i == 1) syncFolder(name);
  }
  QString why;
  size_t done = 0;
  while (done < plan.files.size() && renameOver(plan.at(plan.files[done].beside), plan.at(plan.files[done].target), &why)) ++done;
  const bool ok = done == plan.files.size();
  bool whole = true;
  if (!ok) {
    // The old set goes back; what cannot be put back is left with its journal for the next
    // open, which finishes it.
    markRollBack(journals.front());
    for (size_t i = 0; i < done; ++i) {
      const Planned& p = plan.files[i];
      const bool back = p.backup.isEmpty() ? ::unlink(encoded(plan.at(p.target)).constData()) == 0
                                           : std::rename(encoded(plan.at(p.backup)).constData(), encoded(plan.at(p.target)).constData()) == 0;
      whole = whole && back;
    }
  }
  syncFolder(plan.at(plan.files.front().target));
  if (whole) cleanUp(plan);
  closeJournals();
  if (whole) dropRecord();
  else releaseLock(record);
  for (Member& m : members_) releaseLock(m.lock);
  members_.clear();
  if (!ok) {
    forgetTrash();
    return fail(error, why);
  }
  for (const auto& [target, reason] : notKept) Backup_Notice().Backup_Not_Kept(target, reason);
  return true;
}

bool Move_File_Into_Place(const QString& complete, const QString& target, const std::function<void()>& beforeReplace,
                          QString* error) {
  const QString real = Saved_File_Path(target);
  if (!File_May_Be_Replaced(real, error)) {
    QFile::remove(complete);
    return false;
  }
  const QFileInfo old(real);
  if (old.exists()) QFile::setPermissions(complete, old.permissions());
  if (!replaceWith(complete, real, keepsOldInTrash(OldFile::ToTrashWhenAsked, old.exists()), beforeReplace, error)) {
    QFile::remove(complete);
    return false;
  }
  return true;
}
