#include "platform/atomic_file.h"

#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

thread_local AtomicFileSet* g_currentSet = nullptr;

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

bool keepsOldInTrash(OldFile old, bool existed) { return old == OldFile::ToTrashWhenAsked && existed && RecycleBinBackup != 0; }

// The hidden name ".name.tag-id" beside target. Long names are cut so that it stays within
// the file system's limit.
QString besideName(const QString& target, const char* tag, const QString& id) {
  const QFileInfo fi(target);
  return fi.absolutePath() + QStringLiteral("/.") + fi.fileName().left(60) + QLatin1Char('.') + QLatin1String(tag) + QLatin1Char('-') + id;
}

// A hidden name of its own beside target; the file is made at once (0666 less the umask) and
// its descriptor given back, or -1 with errno set.
int makeBeside(const QString& target, const char* tag, QString& beside) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside = besideName(target, tag, QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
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
  if (!File_May_Be_Replaced(target_, error)) {
    Cancel();
    return false;
  }
  QString trashed, trashFailure;
  const bool backup = keepsOldInTrash(old_, existed_ && QFileInfo::exists(target_));
  // Without a trash the save still goes ahead: the user asked for it. He is told afterwards.
  if (backup) trashed = Keep_Copy_In_Trash(target_, &trashFailure);
  if (beforeReplace) beforeReplace();
  if (!renameOver(beside_, target_, error)) {
    Remove_Trash_Entry(trashed);
    Cancel();
    return false;
  }
  beside_.clear();
  releaseLock(lock_);
  syncFolder(target_);
  if (backup && trashed.isEmpty()) Backup_Notice().Backup_Not_Kept(target_, trashFailure);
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
// program killed, the machine down) is completed or undone from the files alone: before the
// first rename, a journal naming every file of the set, its complete new file beside it and
// a link to its old one goes beside each target, the first target's last. That one is the
// commit: while it exists the new set is complete beside the targets and is put in place;
// its first byte turns to 'R' when a rename failed and the old set is being put back. It
// goes last, once every file is in place and everything else beside is gone.
struct Planned {
  QString target, beside, backup;  // backup is empty when there was no old file
};

QString journalOf(const QString& target, const QString& id) { return besideName(target, "set", id); }

QByteArray journalText(const std::vector<Planned>& plan) {
  QByteArray text = "C\n";
  for (const Planned& p : plan)
    text += encoded(p.target).toPercentEncoding() + '\t' + encoded(p.beside).toPercentEncoding() + '\t' +
            encoded(p.backup).toPercentEncoding() + '\n';
  return text;
}

// False for a journal cut short (the machine stopped while it was written: nothing was
// renamed yet) or not of this program.
bool readJournal(int fd, char& state, std::vector<Planned>& plan) {
  QByteArray text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::pread(fd, buffer, sizeof buffer, text.size())) > 0) text.append(buffer, n);
  if (n < 0 || !text.endsWith('\n')) return false;
  const QList<QByteArray> lines = text.chopped(1).split('\n');
  if (lines.size() < 2 || (lines[0] != "C" && lines[0] != "R")) return false;
  state = lines[0][0];
  plan.clear();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QList<QByteArray> f = lines[i].split('\t');
    if (f.size() != 3 || f[0].isEmpty() || f[1].isEmpty()) return false;
    plan.push_back({QFile::decodeName(QByteArray::fromPercentEncoding(f[0])), QFile::decodeName(QByteArray::fromPercentEncoding(f[1])),
                    QFile::decodeName(QByteArray::fromPercentEncoding(f[2]))});
  }
  return true;
}

bool present(const QString& path) {
  struct stat st {};
  return ::lstat(encoded(path).constData(), &st) == 0;
}

// Puts every new file still beside its target in place; false, with the reason, at the
// first that cannot be.
bool rollForward(const std::vector<Planned>& plan, QString* why) {
  for (const Planned& p : plan)
    if (present(p.beside) && !renameOver(p.beside, p.target, why)) return false;
  return true;
}

// Puts every old file back, and removes the new files of targets that had none.
void rollBack(const std::vector<Planned>& plan) {
  for (const Planned& p : plan) {
    if (!p.backup.isEmpty()) {
      if (present(p.backup)) std::rename(encoded(p.backup).constData(), encoded(p.target).constData());
    } else if (!present(p.beside)) {
      ::unlink(encoded(p.target).constData());
    }
  }
}

void markRollBack(int journal) {
  if (journal >= 0 && ::pwrite(journal, "R", 1, 0) == 1) ::fsync(journal);
}

// Removes what the set left beside its targets, the commit journal last.
void cleanUp(const std::vector<Planned>& plan, const QString& id) {
  for (const Planned& p : plan) {
    ::unlink(encoded(p.beside).constData());
    if (!p.backup.isEmpty()) ::unlink(encoded(p.backup).constData());
  }
  for (size_t i = plan.size(); i-- > 0;) {
    ::unlink(encoded(journalOf(plan[i].target, id)).constData());
    syncFolder(plan[i].target);
  }
}

// Completes or undoes the set of the journal at path, unless its save still runs.
void recoverJournal(const QString& path, const QString& id) {
  const int fd = ::open(encoded(path).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  char state = 'C';
  std::vector<Planned> plan;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return;
  }
  if (!readJournal(fd, state, plan)) {
    // Cut short: written before any rename, so nothing of the set was touched.
    ::unlink(encoded(path).constData());
    ::close(fd);
    return;
  }
  const QString commit = journalOf(plan.front().target, id);
  int commitFd = commit == path ? fd : ::open(encoded(commit).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (commitFd >= 0 && commitFd != fd && ::flock(commitFd, LOCK_EX | LOCK_NB) != 0) {
    ::close(commitFd);
    ::close(fd);
    return;
  }
  std::vector<Planned> committed;
  const bool decided = commitFd >= 0 && readJournal(commitFd, state, committed);
  if (!decided) {
    // Stopped before its commit: the old set is whole; the new files go.
    for (const Planned& p : plan) ::unlink(encoded(p.beside).constData());
    for (const Planned& p : plan) ::unlink(encoded(journalOf(p.target, id)).constData());
  } else {
    if (state == 'C' && !rollForward(committed, nullptr)) {
      markRollBack(commitFd);
      state = 'R';
    }
    if (state == 'R') rollBack(committed);
    cleanUp(committed, id);
  }
  if (commitFd >= 0 && commitFd != fd) ::close(commitFd);
  ::close(fd);
}

}  // namespace

QString SetSaveRecords;

void Complete_Interrupted_Saves(const QString& path) {
  const QFileInfo fi(Saved_File_Path(path));
  const QByteArray prefixBytes = encoded(QStringLiteral(".") + fi.fileName().left(60) + QLatin1Char('.'));
  const QString prefix = QFile::decodeName(prefixBytes);
  const QString folder = fi.absolutePath() + QLatin1Char('/');
  // Every save runs this: a plain walk of the folder, with no sorting and no file details.
  auto leftovers = [&] {
    QStringList found;
    DIR* d = ::opendir(encoded(folder).constData());
    if (!d) return found;
    while (const dirent* e = ::readdir(d))
      if (std::strncmp(e->d_name, prefixBytes.constData(), size_t(prefixBytes.size())) == 0)
        found << QFile::decodeName(e->d_name + prefixBytes.size());
    ::closedir(d);
    return found;
  };
  static const QRegularExpression kind(QStringLiteral("^(set|saving|old)-([0-9a-f]{8})$"));
  QStringList found = leftovers();
  if (found.isEmpty()) return;
  for (const QString& e : found)
    if (const auto m = kind.match(e); m.hasMatch() && m.captured(1) == QLatin1String("set"))
      recoverJournal(folder + prefix + e, m.captured(2));
  // What is left is not in any set being put in place: files beside of saves that were
  // stopped, and links to old files whose journal is gone.
  found = leftovers();
  for (const QString& e : found) {
    const auto m = kind.match(e);
    if (!m.hasMatch()) continue;
    const QString path = folder + prefix + e;
    if (m.captured(1) == QLatin1String("saving") && !lockedByASave(path)) ::unlink(encoded(path).constData());
    if (m.captured(1) == QLatin1String("old") && !found.contains(QStringLiteral("set-") + m.captured(2)))
      ::unlink(encoded(path).constData());
  }
}

void Complete_Recorded_Saves() {
  if (SetSaveRecords.isEmpty()) return;
  const QStringList records = QDir(SetSaveRecords).entryList(QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : records) {
    const QString record = SetSaveRecords + QLatin1Char('/') + name;
    const int fd = ::open(encoded(record).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      QFile in;
      if (in.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        for (const QByteArray& line : in.readAll().split('\n'))
          if (!line.isEmpty()) Complete_Interrupted_Saves(QFile::decodeName(QByteArray::fromPercentEncoding(line)));
      ::unlink(encoded(record).constData());
    }
    ::close(fd);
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
  // Every target must still take its new file before any is touched.
  for (const Member& m : members_)
    if (!File_May_Be_Replaced(m.target, error)) {
      discard();
      return false;
    }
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

  const QString id = QStringLiteral("%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
  std::vector<Planned> plan;
  for (const Member& m : members_)
    plan.push_back({m.target, m.beside, present(m.target) ? besideName(m.target, "old", id) : QString()});
  // The program's own note of the set, for its next start; the save goes on without one.
  int record = -1;
  QString recordName;
  if (!SetSaveRecords.isEmpty() && QDir().mkpath(SetSaveRecords)) {
    recordName = SetSaveRecords + QLatin1Char('/') + id;
    record = ::open(encoded(recordName).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QByteArray targets;
    for (const Planned& p : plan) targets += encoded(p.target).toPercentEncoding() + '\n';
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
  std::vector<int> journals(plan.size(), -1);
  auto closeJournals = [&] {
    for (int& fd : journals) releaseLock(fd);
  };
  for (size_t i = plan.size(); i-- > 0;) {
    const QString name = journalOf(plan[i].target, id);
    errno = 0;
    const int fd = ::open(encoded(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const bool ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 &&
                    ::write(fd, text.constData(), size_t(text.size())) == text.size() && ::fsync(fd) == 0;
    if (!ok) {
      const QString why = QStringLiteral("%1\n%2").arg(plan[i].target, systemError(errno ? errno : ENOSPC));
      if (fd >= 0) {
        ::unlink(encoded(name).constData());
        ::close(fd);
      }
      for (size_t k = i + 1; k < plan.size(); ++k) ::unlink(encoded(journalOf(plan[k].target, id)).constData());
      closeJournals();
      dropRecord();
      discard();
      forgetTrash();
      return fail(error, why);
    }
    journals[i] = fd;
    syncFolder(name);
  }
  // Links to the old files beside them let a failed rename put the old set back.
  for (const Planned& p : plan) {
    if (p.backup.isEmpty()) continue;
    if (::link(encoded(p.target).constData(), encoded(p.backup).constData()) != 0 && errno == EEXIST) {
      ::unlink(encoded(p.backup).constData());
      ::link(encoded(p.target).constData(), encoded(p.backup).constData());
    }
  }
  QString why;
  const bool ok = rollForward(plan, &why);
  if (!ok) {
    markRollBack(journals.front());
    rollBack(plan);
  } else {
    for (const Planned& p : plan) syncFolder(p.target);
  }
  cleanUp(plan, id);
  closeJournals();
  dropRecord();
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
  const bool backup = keepsOldInTrash(OldFile::ToTrashWhenAsked, old.exists());
  QString trashFailure;
  const QString trashed = backup ? Keep_Copy_In_Trash(real, &trashFailure) : QString();
  if (beforeReplace) beforeReplace();
  if (!renameOver(complete, real, error)) {
    Remove_Trash_Entry(trashed);
    QFile::remove(complete);
    return false;
  }
  if (backup && trashed.isEmpty()) Backup_Notice().Backup_Not_Kept(real, trashFailure);
  return true;
}
