/*
 * Carries out file, folder, trash, document, font and wait requests through Qt, with direct POSIX
 * calls where symbolic links matter. Look-ups and deletions by pattern share matchingFiles, which
 * takes the path apart with splitPattern. Temporary folders depend on an order: Create_Temp_Folder
 * picks a root, sweeps out the folders of ended instances, makes its own and then writes the lock
 * file that later sweeps read. Open_Document consults the shared TempFolder, and
 * Delete_To_Recycle_Bin the shared RecycleBinBackup.
 */
#include "core/platform_routines.h"

#include "core/program_state.h"
#include "core/variables.h"
#include "lang/messages.h"
#include "platform/app/desktop.h"
#include "platform/atomic_file.h"
#include "platform/gdi/gdi.h"
#include "platform/trash.h"
#include "platform/vb.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Starts at 0, the code of an unlisted triple; GetWindowsVersion returns its code without storing
// it here.
std::int16_t WindowsVersion = 0;

namespace {

const QString kLockName = QStringLiteral("instance.lock");
// Create_Temp_Folder names folders with this and Remove_Temp_Folders searches for it, so a changed
// prefix leaves the old folders unswept.
const QString kTempPrefix = QStringLiteral("qlr-");

// Splits "folder/pattern"; "*.*" means every file, as on the system the names come from.
void splitPattern(const QString& path, QString& folder, QString& pattern) {
  const QString p = QDir::fromNativeSeparators(path);
  const qsizetype slash = p.lastIndexOf(u'/');
  folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : p.left(slash));
  pattern = p.mid(slash + 1);
  if (pattern == u"*.*") pattern = QStringLiteral("*");
}

// A missing folder or an empty pattern is simply no match; only a folder that exists but cannot be
// read sets lookupFailed.
QStringList matchingFiles(const QString& path, bool* lookupFailed = nullptr) {
  QString folder, pattern;
  splitPattern(path, folder, pattern);
  if (pattern.isEmpty()) return {};
  QDir dir(folder);
  if (!dir.exists()) return {};
  if (!QFileInfo(folder).isReadable()) {
    if (lookupFailed) *lookupFailed = true;
    return {};
  }
  QStringList out;
  const auto entries = dir.entryInfoList({pattern}, QDir::Files | QDir::CaseSensitive | QDir::NoDotAndDotDot);
  for (const QFileInfo& fi : entries) out << fi.filePath();
  return out;
}

// lstat looks at the entry itself, so a link to a folder is not a real directory here.
bool isRealDirectory(const QString& path, struct stat* st = nullptr) {
  struct stat s {};
  if (::lstat(QFile::encodeName(path).constData(), &s) != 0) return false;
  if (st) *st = s;
  return S_ISDIR(s.st_mode);
}

// Removes a folder and everything in it; links are removed as entries, never followed.
bool removeTree(const QString& path) {
  if (!isRealDirectory(path)) return false;
  QDir dir(path);
  bool ok = true;
  // Hidden and System bring in dot files, sockets and dangling links; an entry left out would make
  // the final rmdir fail.
  const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& fi : entries) {
    const QString p = fi.absoluteFilePath();
    // The removal stands before "&& ok" so that it still runs after an earlier failure; the result
    // only remembers that something failed.
    if (!fi.isSymLink() && isRealDirectory(p)) ok = removeTree(p) && ok;
    else ok = (::unlink(QFile::encodeName(p).constData()) == 0) && ok;
  }
  return (::rmdir(QFile::encodeName(path).constData()) == 0) && ok;
}

bool processAlive(qint64 pid) {
  // Zero and negative numbers address process groups in kill, and larger values would not survive
  // the cast to pid_t.
  if (pid <= 0 || pid > 0x7FFFFFFF) return false;
  // Signal 0 only tests for existence; EPERM means the process exists but belongs to another user.
  return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The process id in a folder's lock file, or 0 when there is none we can trust.
qint64 lockOwner(const QString& folder) {
  const QString lock = folder + u'/' + kLockName;
  struct stat s {};
  // Only a regular file of our own user counts, so a link in its place gives 0.
  if (::lstat(QFile::encodeName(lock).constData(), &s) != 0 || !S_ISREG(s.st_mode) || s.st_uid != ::getuid()) return 0;
  QFile f(lock);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  bool ok = false;
  const qint64 pid = f.read(32).trimmed().toLongLong(&ok);
  return ok ? pid : 0;
}

bool privateFolder(const QString& path) {
  struct stat s {};
  // Any group or other permission bit disqualifies the folder: 0700 passes, 0750 leaves 0050 and
  // fails.
  return isRealDirectory(path, &s) && s.st_uid == ::getuid() && (s.st_mode & 0077) == 0;
}

QString makePrivateRoot(const QString& path) {
  // The result of mkpath is not needed, because privateFolder judges what is really there and a
  // refusal comes back as an empty string.
  QDir().mkpath(path);
  ::chmod(QFile::encodeName(path).constData(), 0700);
  return privateFolder(path) ? path : QString();
}

bool insideFolder(const QString& canonicalFile, const QString& folder) {
  if (folder.isEmpty()) return false;
  const QString root = QFileInfo(folder).canonicalFilePath();
  // The added separator keeps siblings out: root "/a/data" must not match "/a/database/x". The
  // file must already be canonical, as the root is made so here.
  return !root.isEmpty() && canonicalFile.startsWith(root + u'/');
}

void showMessage(int number) { Show_Message(number, QString()); }

}  // namespace

QString Program_Folder() {
  QString folder = qEnvironmentVariable("QLR_HOME");
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Quillorant";
  QDir().mkpath(folder);
  return QDir::cleanPath(folder);
}

QString Program_Folder_Prefix() {
  const QString dir = Program_Folder();
  return dir.isEmpty() || dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/');
}

bool File_Exists(const QString& path, std::int32_t& errorCode) {
  if (path.isEmpty()) {
    // An empty path resets errorCode, while a look-up that succeeds leaves the caller's value
    // alone; set it to 0 before calling.
    errorCode = 0;
    return false;
  }
  bool failed = false;
  const bool found = !matchingFiles(path, &failed).isEmpty();
  if (failed) errorCode = 75;  // path/file access error
  return found;
}

bool File_Exists(const QString& path) {
  std::int32_t e = 0;
  return File_Exists(path, e);
}

bool Make_Folder(const QString& path) {
  QString p = QDir::fromNativeSeparators(path);
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  if (p.isEmpty()) return false;
  QFileInfo fi(p);
  // exists() follows links and is false for a dangling one, hence the separate link test.
  if (fi.isSymLink() || (fi.exists() && !fi.isDir())) {
    if (!QFile::remove(p)) return false;  // a file (or link) of the folder's name
  } else if (fi.isDir()) {
    return false;
  }
  // mkdir makes one level only, so the parent must exist already.
  return QDir().mkdir(p);
}

// Goes on after a failed removal; no match at all counts as success.
bool Delete_File(const QString& path) {
  bool ok = true;
  for (const QString& f : matchingFiles(path)) ok = QFile::remove(f) && ok;
  return ok;
}

bool Remove_Folder(const QString& path) {
  // Final separators must go first, since lstat on "link/" would resolve the link and
  // isRealDirectory would accept it.
  QString p = QDir::fromNativeSeparators(path);
  while (p.size() > 1 && p.endsWith(u'/')) p.chop(1);
  if (!isRealDirectory(p)) return false;
  bool ok = true;
  QDir dir(p);
  // Hidden files and subfolders are not collected; if there are any, rmdir fails and the result is
  // false.
  const auto entries = dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& fi : entries) {
    if (!fi.isSymLink() && (fi.isHidden() || !fi.isFile())) continue;
    ok = (::unlink(QFile::encodeName(fi.absoluteFilePath()).constData()) == 0) && ok;
  }
  return (::rmdir(QFile::encodeName(p).constData()) == 0) && ok;
}

QString Temp_Folder_Root() {
  const QString forced = qEnvironmentVariable("QLR_TEMP_ROOT");
  // A forced root has no fallback here: when it cannot be made private the result is empty.
  if (!forced.isEmpty()) return makePrivateRoot(forced);
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && privateFolder(runtime)) {
    const QString r = makePrivateRoot(runtime + "/Quillorant");
    if (!r.isEmpty()) return r;
  }
  return makePrivateRoot(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/Quillorant/tmp");
}

void Remove_Temp_Folders(const QString& parent) {
  QDir dir(parent);
  const auto entries = dir.entryInfoList({kTempPrefix + u'*'}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo& fi : entries) {
    const QString p = fi.absoluteFilePath();
    if (fi.isSymLink() || !privateFolder(p)) continue;
    const qint64 pid = lockOwner(p);
    // No readable owner means the folder stays: another instance may have made it and not yet
    // written its lock. Our own id is skipped as well, whoever wrote it.
    if (pid == 0 || pid == QCoreApplication::applicationPid() || processAlive(pid)) continue;
    removeTree(p);
  }
}

QString Create_Temp_Folder() {
  QString root = Temp_Folder_Root();
  if (root.isEmpty()) root = makePrivateRoot(Program_Folder() + "/temp");
  if (root.isEmpty()) return QString();
  // The sweep comes before our own folder is made, so it sees only folders of other runs or
  // earlier calls.
  Remove_Temp_Folders(root);
  QTemporaryDir dir(root + u'/' + kTempPrefix + QStringLiteral("XXXXXX"));
  if (!dir.isValid()) return QString();
  // Otherwise the QTemporaryDir destructor would delete the folder on return.
  dir.setAutoRemove(false);
  QFile lock(dir.path() + u'/' + kLockName);
  if (lock.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    lock.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    lock.close();
  }
  return dir.path();
}

bool Delete_To_Recycle_Bin(const QString& fileName) {
  const QFileInfo fi(fileName);
  if (!fi.exists() && !fi.isSymLink()) return false;
  if (RecycleBinBackup == -1) {
    // Without the data folder Qt would put the trash under the current folder.
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QString inTrash;
    // Success needs an absolute path in the trash as well as the move itself.
    return QFile::moveToTrash(fileName, &inTrash) && QDir::isAbsolutePath(inTrash);
  }
  return QFile::remove(fileName);
}

void Open_Recycle_Bin() {
  if (Current_Desktop().Open_Url(QUrl(QStringLiteral("trash:///")))) return;
  const QString trash = Home_Trash_Folder();
  Show_Message(OwnMessage::TrashNotOpened, trash.isEmpty() ? trash : trash + QStringLiteral("/files"));
}

bool Open_Document(const QString& target) {
  const QString t = target.trimmed();
  QUrl url;
  const QUrl asUrl(t, QUrl::StrictMode);
  const QString scheme = asUrl.scheme().toLower();
  if (asUrl.isValid() && (scheme == u"http" || scheme == u"https") && !asUrl.host().isEmpty()) {
    url = asUrl;
  } else if (QDir::isAbsolutePath(t)) {
    const QFileInfo fi(t);
    // Links are resolved before the folder test, so a link inside the program folder that points
    // outside it is refused.
    const QString canonical = fi.canonicalFilePath();
    if (fi.isFile() && (insideFolder(canonical, Program_Folder()) || insideFolder(canonical, TempFolder)))
      url = QUrl::fromLocalFile(canonical);
  }
  bool opened = false;
  if (url.isValid() && !url.isEmpty())
    opened = Current_Desktop().Open_Url(url);
  // A refused target leaves url empty, so refusal and a failed opening end in the same message.
  if (!opened) showMessage(51);
  return opened;
}

// Resolves links and dots as well; a path that does not exist gives an empty string.
QString Get_Long_Path(const QString& path) { return QFileInfo(QDir::fromNativeSeparators(path)).canonicalFilePath(); }

// Makes no shortened name: an existing path comes back with forward slashes, a missing one as an
// empty string.
QString Get_Short_Path(const QString& path) {
  const QString p = QDir::fromNativeSeparators(path);
  return QFileInfo::exists(p) ? p : QString();
}

std::int16_t List_Folder_Tree(const QString& ending, const QString& root, std::vector<QString>& files) {
  files.assign(1, QString());
  // The queue makes the walk breadth-first: a folder's matching files, in name order, come before
  // those of its subfolders.
  QStringList queue{QDir::fromNativeSeparators(root)};
  while (!queue.isEmpty()) {
    QString folder = queue.takeFirst();
    if (!folder.endsWith(u'/')) folder += u'/';
    const auto entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries) {
      if (fi.isSymLink()) continue;
      if (fi.isDir()) {
        queue << folder + fi.fileName() + u'/';
      } else if (fi.fileName().endsWith(ending, Qt::CaseSensitive)) {
        files.push_back(folder + fi.fileName());
        // Element 0 is a placeholder, so the count is size() - 1; the walk stops as soon as it
        // reaches 1000.
        if (files.size() - 1 >= 1000) return 1000;
      }
    }
  }
  return std::int16_t(files.size() - 1);
}

QByteArray Placeable_Metafile_Header(std::int32_t width, std::int32_t height) {
  const std::uint16_t right = std::uint16_t(width + 1), bottom = std::uint16_t(height + 1);
  const std::uint16_t words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, right, bottom, 1000, 0, 0};
  std::uint16_t sum = 0;
  // The checksum is the XOR of the ten words. For 99 x 49, right is 100 and bottom 50, and the sum
  // is 0x54AF.
  for (std::uint16_t w : words) sum ^= w;
  QByteArray h;
  for (std::uint16_t w : words) {
    // Low byte first whatever the machine's byte order, so that sum ends the header as AF 54.
    h.push_back(char(w & 0xFF));
    h.push_back(char(w >> 8));
  }
  h.push_back(char(sum & 0xFF));
  h.push_back(char(sum >> 8));
  return h;
}

bool Save_Placeable_Metafile(const QString& fileName, std::int32_t metafile, std::int32_t width,
                             std::int32_t height) {
  // The file is made (empty) even when there is no picture to put in it.
  if (metafile == 0) {
    Write_File_Atomically(fileName, QByteArray());
    return false;
  }
  gdi::RECT bounds;
  bounds.right = std::int16_t(width + 1);
  bounds.bottom = std::int16_t(height + 1);
  return gdi::SavePlaceableMetaFile(metafile, fileName, bounds, 1000);
}

void Draw_Transparent_Bitmap(QPainter& target, const QImage& bitmap, int x, int y, int size,
                             std::int32_t transparentColour) {
  if (bitmap.isNull() || size <= 0) return;
  QImage tile = bitmap.copy(0, 0, 16, 16).convertToFormat(QImage::Format_ARGB32);
  // A COLORREF holds red in its low byte, unlike QRgb: 0x0000FF becomes qRgb(255, 0, 0).
  const QRgb key = qRgb(transparentColour & 0xFF, (transparentColour >> 8) & 0xFF, (transparentColour >> 16) & 0xFF);
  for (int r = 0; r < tile.height(); ++r) {
    auto* line = reinterpret_cast<QRgb*>(tile.scanLine(r));
    for (int c = 0; c < tile.width(); ++c)
      if ((line[c] & 0xFFFFFF) == (key & 0xFFFFFF)) line[c] = 0;
  }
  // Scaling follows the colour test, which needs exact matches that blended pixels would miss.
  target.drawImage(QRect(x, y, size, size), tile);
}

bool Position_Google_Earth_Window() { return false; }

// Unlisted combinations give 0, except that any other minor of major 6 gives 14; (2, 6, 1) gives
// 11.
std::int16_t Windows_Version_Code(int platform, int major, int minor) {
  if (platform == 1) return minor == 0 ? 1 : minor == 10 ? 2 : minor == 90 ? 3 : 0;
  if (platform != 2) return 0;
  if (major == 3) return 4;
  if (major == 4) return 5;
  if (major == 5) return minor == 0 ? 6 : minor == 1 ? 7 : minor == 2 ? 9 : 0;
  if (major == 6) return minor == 0 ? 10 : minor == 1 ? 11 : minor == 2 ? 12 : minor == 3 ? 13 : 14;
  return 0;
}

std::int16_t GetWindowsVersion() { return Windows_Version_Code(2, 6, 1); }

QString Get_Screen_Font(const QString& faceName) {
  if (faceName.isEmpty() || faceName == DefaultFontName) return DefaultFontName;
  // The font database needs a QGuiApplication, so a console run gets the default name.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return DefaultFontName;
  // Case is ignored in the match, but the caller's spelling is returned.
  for (const QString& family : QFontDatabase::families())
    if (family.compare(faceName, Qt::CaseInsensitive) == 0) return faceName;
  return DefaultFontName;
}

// Unlike Get_Screen_Font, this falls back to the system's general font, and to an empty string
// without a GUI application.
QString Get_Printer_Font(const QString& faceName) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QString();
  const QString current = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
  if (faceName.isEmpty() || faceName == current) return current;
  for (const QString& family : QFontDatabase::families())
    if (family.compare(faceName, Qt::CaseInsensitive) == 0) return faceName;
  return current;
}

std::int32_t Parse_IPv4(const QString& text) {
  const QStringList parts = text.split(u'.');
  if (parts.size() != 4) return 0;
  std::uint32_t v = 0;
  for (const QString& part : parts) {
    std::int32_t n = 0;
    if (!vb::CLng(vb::Val(part), n) || n < 0 || n > 255) return 0;
    v = (v << 8) | std::uint32_t(n);
  }
  return std::int32_t(v);
}

void Wait_Seconds(float seconds, bool processEvents) {
  // Written as a negation so that NaN returns at once too.
  if (!(seconds > 0)) return;
  QElapsedTimer clock;  // monotonic: midnight does not lengthen the wait
  clock.start();
  while (clock.elapsed() <= qint64(double(seconds) * 1000.0)) {
    // Event handlers can run inside this call, so the caller's state may change during the wait.
    // Without an application object it sleeps instead.
    if (processEvents && QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    else QThread::msleep(2);
  }
}
