/*
 * Asks Qt and the system about the desktop, behind an interface whose implementation can be
 * swapped. Callers get the installed object from Current_Desktop, or else the one system object,
 * built at its first use.
 */
#include "platform/app/desktop.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QUrl>

#include "platform/installed.h"

namespace {

// The opener hands a scheme it does not know itself (trash:, ...) to whatever program the
// desktop registered for it, or else to a web browser, which shows nothing useful: without a
// registered program the address counts as not opened.
bool Has_Handler(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  if (scheme.isEmpty() || scheme == u"file" || scheme == u"http" || scheme == u"https" || scheme == u"mailto") return true;
  const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (query.isEmpty()) return false;
  QProcess p;
  p.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
  // Blocks the caller for at most ten seconds. On a timeout the process is killed and waited for
  // before p is destroyed, and the scheme counts as having no handler.
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished();
    return false;
  }
  // The query can succeed and print nothing when no program is registered, so the output counts as
  // well as the exit code.
  return p.exitCode() == 0 && !QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed().isEmpty();
}

// Holds no state: Qt is asked again at each call.
class SystemDesktop final : public Desktop {
 public:
  bool Open_Url(const QUrl& url) override {
    if (!Has_Handler(url)) return false;
    return QDesktopServices::openUrl(url);
  }
  double Screen_Dpi_Y() override {
    // The cast gives null for a console application and for no application at all, so
    // primaryScreen is asked only where a GUI exists.
    const QScreen* s = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
  }
  QStringList Screen_Fonts() override {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    return QFontDatabase::families();
  }
  QStringList Mass_Storage_Roots() override {
    QStringList out;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
      if (v.isValid() && v.isReady() && v.rootPath() != QLatin1String("/")) out << v.rootPath();
    return out;
  }
  QString Local_Address() override {
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
      const auto f = i.flags();
      if (!(f & QNetworkInterface::IsUp) || !(f & QNetworkInterface::IsRunning) || (f & QNetworkInterface::IsLoopBack))
        continue;
      // An interface without an IPv4 address is passed over and the search goes on with the next.
      for (const QNetworkAddressEntry& e : i.addressEntries())
        if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) return e.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
  }
};

}  // namespace

Desktop* Install_Desktop(Desktop* desktop) { return Installed<Desktop>::Install(desktop); }

Desktop& System_Desktop() {
  static SystemDesktop system;
  return system;
}

Desktop& Current_Desktop() {
  return Installed<Desktop>::Or(System_Desktop);
}
