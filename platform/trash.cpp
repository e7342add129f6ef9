/*
 * Puts a second copy of a file's present bytes into the user's home trash while the file stays
 * where it is. Keep_Copy_In_Trash makes the trash folders when they are missing, claims a free
 * entry name by creating its info file, then hard-links the file under that name or, when linking
 * fails, copies it. A failure after the claim takes the info file back. The name it returns is
 * what Remove_Trash_Entry needs to undo the entry.
 */
#include "platform/trash.h"

#include "platform/installed.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::int16_t RecycleBinBackup{};

BackupNotice* Install_Backup_Notice(BackupNotice* notice) { return Installed<BackupNotice>::Install(notice); }
BackupNotice& Backup_Notice() { return Installed<BackupNotice>::Required("backup notice is"); }

namespace {

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

bool fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}

// Writes all of bytes to fd; false on any short write.
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    // write may take just a part of the bytes, so the loop goes on from there; a call interrupted
    // by a signal is repeated.
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

// A copy of source at destination (which must not exist) with source's mode, synced.
bool copyFile(const QByteArray& source, const QByteArray& destination, QString* error) {
  const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(error, systemError(errno));
  struct stat st {};
  ::fstat(in, &st);
  const int out = ::open(destination.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    // errno is saved first because close may change it.
    const int code = errno;
    ::close(in);
    return fail(error, systemError(code));
  }
  char buffer[1 << 16];
  bool ok = true;
  int code = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ok = false;
      code = errno;
      break;
    }
    if (n == 0) break;
    if (!writeAll(out, buffer, size_t(n))) {
      ok = false;
      code = errno;
      break;
    }
  }
  if (ok && ::fsync(out) != 0) {
    ok = false;
    code = errno;
  }
  // A file system may report a failed write as late as close, so this result counts too; testing
  // ok keeps the code of an earlier error.
  if (::close(out) != 0 && ok) {
    ok = false;
    code = errno;
  }
  ::close(in);
  if (!ok) {
    ::unlink(destination.constData());
    // A write that took nothing may leave errno at 0, hence the general I/O error as a fallback.
    return fail(error, systemError(code ? code : EIO));
  }
  return true;
}

// The entry name for the n-th try: the file name, then "name.2.ext", "name.3.ext", ...
QString candidate(const QFileInfo& file, int n) {
  if (n == 1) return file.fileName();
  const QString suffix = file.suffix(), stem = file.completeBaseName();
  // The second try for notes.txt gives notes.2.txt, and for a.tar.gz it gives a.tar.2.gz. README
  // has no suffix and .profile no stem, so they become README.2 and .profile.2.
  if (suffix.isEmpty() || stem.isEmpty()) return file.fileName() + u'.' + QString::number(n);
  return stem + u'.' + QString::number(n) + u'.' + suffix;
}

}  // namespace

QString Home_Trash_Folder() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  return data.isEmpty() ? QString() : data + QStringLiteral("/Trash");
}

QString Keep_Copy_In_Trash(const QString& path, QString* error) {
  const QString trash = Home_Trash_Folder();
  if (trash.isEmpty()) {
    fail(error, QStringLiteral("There is no folder for the trash."));
    return QString();
  }
  // The trash folders are the user's alone.
  for (const QString& sub : {QStringLiteral("/files"), QStringLiteral("/info")}) {
    const QByteArray folder = QFile::encodeName(trash + sub);
    if (!QFileInfo(trash + sub).isDir()) {
      if (!QDir().mkpath(trash + sub)) {
        fail(error, QStringLiteral("%1\nThe trash folder cannot be made.").arg(trash + sub));
        return QString();
      }
      ::chmod(QFile::encodeName(trash).constData(), 0700);
      ::chmod(folder.constData(), 0700);
    }
  }
  const QFileInfo file(QFileInfo(path).absoluteFilePath());
  const QByteArray original = QFile::encodeName(file.absoluteFilePath());
  // Slashes stay as they are in the percent-encoded path, while a blank becomes %20 and a line
  // break %0A, so an odd file name still fills exactly one line.
  const QByteArray info = "[Trash Info]\nPath=" + original.toPercentEncoding("/") +
                          "\nDeletionDate=" +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toLatin1() + "\n";
  for (int n = 1; n <= 10000; ++n) {
    const QString name = candidate(file, n);
    const QByteArray infoPath = QFile::encodeName(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
    const QByteArray filePath = QFile::encodeName(trash + QStringLiteral("/files/") + name);
    // The info file comes first and claims the name (the layout's rule); a name whose file
    // is still there from elsewhere is passed over as well.
    const int fd = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Another entry holds this name, so the next number is tried. Other errors, such as a full
      // disk, would most likely meet the next name too and end the search.
      if (errno == EEXIST) continue;
      fail(error, QStringLiteral("%1\n%2").arg(QFile::decodeName(infoPath), systemError(errno)));
      return QString();
    }
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link also counts as a taken name.
    if (::lstat(filePath.constData(), &st) == 0) {
      ::close(fd);
      ::unlink(infoPath.constData());
      continue;
    }
    // The info file is synced before the file appears under files/.
    bool ok = writeAll(fd, info.constData(), size_t(info.size())) && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
      ok = false;
      code = errno;
    }
    QString why;
    // link refuses a name that exists, and so does the O_EXCL in copyFile, so a file that turned
    // up since the lstat is not overwritten.
    if (ok && ::link(original.constData(), filePath.constData()) != 0) {
      // Another file system, or one without hard links: a copy does as well.
      ok = copyFile(original, filePath, &why);
    }
    if (!ok) {
      ::unlink(infoPath.constData());
      fail(error, QStringLiteral("%1\n%2").arg(path, why.isEmpty() ? systemError(code ? code : EIO) : why));
      return QString();
    }
    return name;
  }
  fail(error, QStringLiteral("%1\nThe trash holds too many files of this name.").arg(path));
  return QString();
}

void Remove_Trash_Entry(const QString& name) {
  const QString trash = Home_Trash_Folder();
  // An empty name would turn the paths below into files/ itself and info/.trashinfo.
  if (name.isEmpty() || trash.isEmpty()) return;
  QFile::remove(trash + QStringLiteral("/files/") + name);
  QFile::remove(trash + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
}
