// Each test process of this folder keeps its settings and program folder to itself: the
// tests map serial port numbers to their own pseudo-terminals and write the protocol log,
// and other test processes run at the same time.

#include <QByteArray>
#include <QDir>
#include <QString>
#include <unistd.h>

namespace {

struct OwnFolders {
  OwnFolders() {
    for (const char* name : {"QLR_CONFIG_DIR", "QLR_HOME"}) {
      QString base = qEnvironmentVariable(name);
      if (base.isEmpty()) base = QDir::tempPath() + QStringLiteral("/qlr-receivers-tests");
      const QString own = base + QStringLiteral("/receivers-%1").arg(::getpid());
      QDir().mkpath(own);
      qputenv(name, own.toLocal8Bit());
    }
  }
  ~OwnFolders() {
    for (const char* name : {"QLR_CONFIG_DIR", "QLR_HOME"}) QDir(qEnvironmentVariable(name)).removeRecursively();
  }
} ownFolders;

}  // namespace
