#include "platform/atomic_file.h"

#include "platform/trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// A hidden name of its own beside target; the file is made at once (0666 less the umask) and
// its descriptor given back, or -1 with errno set.
int makeBeside(const QString& target, const char* tag, QString& beside) {
  const QFileInfo fi(target);
  // Long names are cut so that the hidden name stays within the file system's limit.
  const QString stem = fi.fileName().left(60);
  for (int attempt = 0; attempt < 100; ++attempt) {
    beside = fi.absolutePath() + QStringLiteral("/.") + stem + QLatin1Char('.') + QLatin1String(tag) +
             QStringLiteral("-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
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

// A file whose writes are whole or fail: QFile takes a short write (the disk full, a size
// limit reached within the block) for a success of fewer bytes with no error; the rest is
// tried again through the descriptor, so that the system says why it cannot go on.
class CheckedFile final : public QFile {
 public:
  QString failure;  // the system's reason of the first write that failed

 protected:
  qint64 writeData(const char* data, qint64 len) override {
    qint64 n = QFile::writeData(data, len);
    if (n < 0) return n;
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
};

// Why writing to the file failed. A short write inside Qt's buffer leaves no reason of the
// system's; one more byte at the end of the file, which is thrown away anyway, gets it.
QString writeFailure(QFile& file) {
  if (auto* checked = dynamic_cast<CheckedFile*>(&file); checked && !checked->failure.isEmpty()) return checked->failure;
  if (file.error() != QFileDevice::NoError && file.errorString() != QLatin1String("Unknown error")) return file.errorString();
  const int fd = file.handle();
  if (fd >= 0 && ::lseek(fd, 0, SEEK_END) >= 0 && ::write(fd, "", 1) < 0) return systemError(errno);
  return file.errorString();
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
}

bool AtomicFile::Is_Open() const { return file_ && file_->isOpen(); }

bool AtomicFile::finish(QString* error) {
  if (!Is_Open()) return fail(error, QStringLiteral("%1\nThe file was not written.").arg(path_));
  // Every write is checked here at the end: a short buffered write (a full disk, a
  // file-size limit) leaves the error state set, and flush, sync and close must all succeed.
  bool ok = file_->error() == QFileDevice::NoError && file_->flush();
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
    set->members_.push_back({beside_, target_, existed_, keepsOldInTrash(old_, existed_)});
    beside_.clear();  // the set owns it now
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
      const auto* checked = dynamic_cast<const CheckedFile*>(device);
      const bool deviceFailed = device->error() != QFileDevice::NoError || (checked && !checked->failure.isEmpty());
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
  for (const Member& m : members_) ::unlink(encoded(m.beside).constData());
  members_.clear();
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
  // Links to the old files beside them let a failed rename put the old set back.
  std::vector<QString> backups(members_.size());
  for (size_t i = 0; i < members_.size(); ++i) {
    if (!QFileInfo::exists(members_[i].target)) continue;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QFileInfo fi(members_[i].target);
      const QString name = fi.absolutePath() + QStringLiteral("/.") + fi.fileName().left(60) +
                           QStringLiteral(".old-%1").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
      if (::link(encoded(members_[i].target).constData(), encoded(name).constData()) == 0) {
        backups[i] = name;
        break;
      }
      if (errno != EEXIST) break;
    }
  }
  auto dropBackups = [&] {
    for (const QString& b : backups)
      if (!b.isEmpty()) ::unlink(encoded(b).constData());
  };
  for (size_t i = 0; i < members_.size(); ++i) {
    QString why;
    if (renameOver(members_[i].beside, members_[i].target, &why)) continue;
    // Back to the old set: each file already renamed gets its old one again, or goes when
    // there was none.
    for (size_t k = 0; k < i; ++k) {
      const QByteArray target = encoded(members_[k].target);
      if (!backups[k].isEmpty()) std::rename(encoded(backups[k]).constData(), target.constData());
      else if (!members_[k].existed) ::unlink(target.constData());
    }
    for (size_t k = i; k < members_.size(); ++k) ::unlink(encoded(members_[k].beside).constData());
    members_.clear();
    dropBackups();
    forgetTrash();
    return fail(error, why);
  }
  dropBackups();
  for (const Member& m : members_) syncFolder(m.target);
  members_.clear();
  for (const auto& [target, why] : notKept) Backup_Notice().Backup_Not_Kept(target, why);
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
