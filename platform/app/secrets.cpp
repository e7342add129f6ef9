/*
 * Keeps named secrets in the desktop keyring, or in a text file when the keyring is skipped or
 * does not do the job. Store, Read and Remove ask keyringWanted() first and pass a keyring job to
 * runJob(), which waits for its answer. Store and Read turn to the file unless the job is Done,
 * while Remove goes on to the file in either case. A change to the file reads it whole into a map,
 * alters the map and writes a whole new file.
 */
#include "platform/app/secrets.h"

#include "platform/app/registry.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>

namespace {

const QString kApplication = QStringLiteral("Quillorant");

enum class KeyringAnswer { Done, NotFound, Unavailable };

// Once the keyring has failed to answer in this run, later calls go to the file at once
// rather than waiting again.
bool g_keyringSilent = false;

bool keyringWanted() {
  if (g_keyringSilent || qEnvironmentVariable("QLR_SECRETS") == QLatin1String("file")) return false;
  // The keyring jobs need an event loop on the application's own thread.
  const QCoreApplication* app = QCoreApplication::instance();
  return app && app->thread() == QThread::currentThread();
}

// Waits in a nested event loop, so other events, though not user input, are handled before it
// returns. The job must be on the heap and is not to be used afterwards: it is deleted here or,
// after a timeout, left to delete itself.
KeyringAnswer runJob(QKeychain::Job* job) {
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  QEventLoop loop;
  bool finished = false;
  QObject::connect(job, &QKeychain::Job::finished, &loop, [&] {
    finished = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  job->start();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  if (!finished) {
    // The slots refer to locals of this function and of Read(), so an answer that comes late must
    // not reach them.
    QObject::disconnect(job, &QKeychain::Job::finished, nullptr, nullptr);
    job->setAutoDelete(true);  // it deletes itself if it ever ends
    g_keyringSilent = true;
    return KeyringAnswer::Unavailable;
  }
  const QKeychain::Error error = job->error();
  delete job;
  if (error == QKeychain::NoError) return KeyringAnswer::Done;
  if (error == QKeychain::EntryNotFound) return KeyringAnswer::NotFound;
  if (error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented) g_keyringSilent = true;
  return KeyringAnswer::Unavailable;
}

// The fallback file: one line per secret, name and value each in base64, so that no
// character of either can break the layout.
using SecretMap = std::map<QByteArray, QByteArray>;

SecretMap readFile() {
  SecretMap all;
  QFile f(secrets::fallbackFile());
  if (!f.open(QIODevice::ReadOnly)) return all;
  const QList<QByteArray> lines = f.readAll().split('\n');
  for (const QByteArray& line : lines) {
    const int blank = line.indexOf(' ');
    // Skips a line without a blank or with an empty name, such as the empty piece after the last
    // newline.
    if (blank <= 0) continue;
    const auto name = QByteArray::fromBase64Encoding(line.left(blank), QByteArray::AbortOnBase64DecodingErrors);
    const auto value = QByteArray::fromBase64Encoding(line.mid(blank + 1).trimmed(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
    if (name && value) all[*name] = *value;
  }
  return all;
}

// write() may take fewer bytes than asked: if it takes 60 of 100, done becomes 60 and the next
// call offers the other 40.
bool writeAll(int fd, const QByteArray& data) {
  qsizetype done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += n;
  }
  return true;
}

bool writeFile(const SecretMap& all) {
  const QString path = secrets::fallbackFile();
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder)) return false;
  // An empty map means no file at all; one that is already absent counts as success.
  if (all.empty()) return !QFile::exists(path) || QFile::remove(path);
  QByteArray data;
  for (const auto& [name, value] : all) data += name.toBase64() + ' ' + value.toBase64() + '\n';
  // Written beside the old file with mode 0600 from its creation, then put in its place.
  const QByteArray temp = QFile::encodeName(path + QStringLiteral(".new"));
  ::unlink(temp.constData());
  const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The bytes must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
  // close() stands first so that it runs even when the write failed.
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.constData(), QFile::encodeName(path).constData()) == 0;
  if (!ok) ::unlink(temp.constData());
  return ok;
}

bool fileStore(const QString& name, const QString& value) {
  SecretMap all = readFile();
  all[name.toUtf8()] = value.toUtf8();
  return writeFile(all);
}

bool fileRemove(const QString& name) {
  SecretMap all = readFile();
  // A name the file does not hold counts as removed, and nothing is rewritten.
  if (all.erase(name.toUtf8()) == 0) return true;
  return writeFile(all);
}

}  // namespace

namespace secrets {

QString fallbackFile() { return registry::configFolder(kApplication) + QStringLiteral("/secrets"); }

bool Store(const QString& name, const QString& value) {
  if (name.isEmpty()) return false;
  if (value.isEmpty()) return Remove(name);
  if (keyringWanted()) {
    auto* job = new QKeychain::WritePasswordJob(kApplication);
    job->setKey(name);
    job->setTextData(value);
    if (runJob(job) == KeyringAnswer::Done) {
      fileRemove(name);  // no clear copy left behind from a run without keyring
      return true;
    }
  }
  return fileStore(name, value);
}

QString Read(const QString& name) {
  if (name.isEmpty()) return QString();
  if (keyringWanted()) {
    auto* job = new QKeychain::ReadPasswordJob(kApplication);
    job->setKey(name);
    QString text;
    // runJob() deletes the job before it returns, so the text is copied out while the signal is
    // emitted. This slot is connected before runJob()'s own and therefore runs first.
    QObject::connect(job, &QKeychain::Job::finished, job, [&text, job] {
      if (job->error() == QKeychain::NoError) text = job->textData();
    });
    if (runJob(job) == KeyringAnswer::Done) return text;
  }
  // Also reached when the keyring has no such entry, since the secret may have been stored in a
  // run without a keyring.
  const SecretMap all = readFile();
  const auto it = all.find(name.toUtf8());
  return it == all.end() ? QString() : QString::fromUtf8(it->second);
}

bool Remove(const QString& name) {
  if (name.isEmpty()) return false;
  if (keyringWanted()) {
    auto* job = new QKeychain::DeletePasswordJob(kApplication);
    job->setKey(name);
    runJob(job);
  }
  return fileRemove(name);
}

}  // namespace secrets
