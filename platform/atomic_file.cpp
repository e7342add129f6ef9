#include "platform/atomic_file.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// Root passes every access() check, so the owner's write bit is what says "read-only" for
// the file's own user; others need the group or other bit as the system would apply it.
bool userMayReplace(const QFileInfo& target) {
  if (!target.exists()) return true;
  if (target.isDir()) return false;
  const QFileDevice::Permissions p = target.permissions();
  if (!(p & (QFileDevice::WriteOwner | QFileDevice::WriteUser | QFileDevice::WriteGroup | QFileDevice::WriteOther)))
    return false;
  return target.isWritable();
}

}  // namespace

bool Write_File_Atomically(const QString& path, const std::function<bool(QIODevice&, QString*)>& produce, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QFileInfo target(path);
  if (!userMayReplace(target)) return fail(QStringLiteral("%1: the file is read-only or not a file").arg(path));

  QSaveFile file(path);
  // A plain write into the target would destroy it on a short write; never fall back to it.
  file.setDirectWriteFallback(false);
  if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
  QString why;
  if (!produce(file, &why)) {
    file.cancelWriting();
    return fail(why.isEmpty() ? QStringLiteral("%1: writing was cancelled").arg(path) : why);
  }
  // QSaveFile::commit() alone reports success after a short buffered write (a full disk, a
  // file-size limit): flush and check the error state first.
  if (!file.flush() || file.error() != QFileDevice::NoError) {
    const QString reason = file.errorString();
    file.cancelWriting();
    return fail(reason);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}

bool Write_File_Atomically(const QString& path, const QByteArray& bytes, QString* error) {
  return Write_File_Atomically(
      path,
      [&](QIODevice& out, QString* why) {
        if (out.write(bytes) != bytes.size()) {
          *why = out.errorString();
          return false;
        }
        return true;
      },
      error);
}
