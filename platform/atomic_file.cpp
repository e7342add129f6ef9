#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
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

AtomicFile::AtomicFile(const QString& path) : path_(path), file_(std::make_unique<QSaveFile>(path)) {
  // A plain write into the target would destroy it on a short write; never fall back to it.
  file_->setDirectWriteFallback(false);
}

AtomicFile::~AtomicFile() { Cancel(); }

bool AtomicFile::Open(QString* error) {
  if (!File_May_Be_Replaced(path_, error)) return false;
  const QFileInfo old(path_);
  existed_ = old.exists();
  if (existed_) keep_ = old.permissions();
  if (!file_->open(QIODevice::WriteOnly)) return fail(error, QStringLiteral("%1\n%2").arg(path_, file_->errorString()));
  return true;
}

QIODevice& AtomicFile::Device() { return *file_; }

void AtomicFile::Cancel() {
  if (file_->isOpen()) {
    file_->cancelWriting();
    file_->commit();  // with writing cancelled this only removes the file beside the target
  }
}

bool AtomicFile::Is_Open() const { return file_->isOpen(); }

bool AtomicFile::Commit(QString* error, const std::function<void()>& beforeReplace) {
  if (!file_->isOpen()) return fail(error, QStringLiteral("%1\nThe file was not written.").arg(path_));
  // QSaveFile::commit() alone reports success after a short buffered write (a full disk, a
  // file-size limit): flush and check the error state first.
  if (!file_->flush() || file_->error() != QFileDevice::NoError) {
    const QString reason = file_->errorString();
    Cancel();
    return fail(error, QStringLiteral("%1\n%2").arg(path_, reason));
  }
  if (beforeReplace) beforeReplace();
  if (!file_->commit()) return fail(error, QStringLiteral("%1\n%2").arg(path_, file_->errorString()));
  // The new file is made with the default mode; the replaced one's stays.
  if (existed_ && QFile::permissions(path_) != keep_) QFile::setPermissions(path_, keep_);
  return true;
}

bool Write_File_Atomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& produce, QString* error) {
  AtomicFile file(path);
  if (!file.Open(error)) return false;
  QString why;
  if (!produce(file.Device(), &why)) {
    file.Cancel();
    return fail(error, why.isEmpty() ? QStringLiteral("%1\nWriting was cancelled.").arg(path) : why);
  }
  return file.Commit(error);
}

bool Write_File_Atomically(const QString& path, const QByteArray& bytes, QString* error) {
  return Write_File_Atomically(
      path,
      [&](QIODevice& out, QString* why) {
        if (out.write(bytes) != bytes.size()) {
          *why = QStringLiteral("%1\n%2").arg(path, out.errorString());
          return false;
        }
        return true;
      },
      error);
}

bool Move_File_Into_Place(const QString& complete, const QString& target, const std::function<void()>& beforeReplace,
                          QString* error) {
  if (!File_May_Be_Replaced(target, error)) {
    QFile::remove(complete);
    return false;
  }
  const QFileInfo old(target);
  if (old.exists()) QFile::setPermissions(complete, old.permissions());
  if (beforeReplace) beforeReplace();
  if (std::rename(QFile::encodeName(complete).constData(), QFile::encodeName(target).constData()) != 0) {
    const QString reason = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(complete);
    return fail(error, QStringLiteral("%1\n%2").arg(target, reason));
  }
  return true;
}
