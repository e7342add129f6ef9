#include "platform/app/desktop.h"

#include <QDesktopServices>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QNetworkInterface>
#include <QScreen>
#include <QStorageInfo>
#include <QUrl>
#include <utility>

namespace {

class SystemDesktop final : public Desktop {
 public:
  bool Open_Url(const QUrl& url) override { return QDesktopServices::openUrl(url); }
  double Screen_Dpi_Y() override {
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
      for (const QNetworkAddressEntry& e : i.addressEntries())
        if (e.ip().protocol() == QAbstractSocket::IPv4Protocol) return e.ip().toString();
    }
    return QStringLiteral("127.0.0.1");
  }
};

Desktop* g_installed = nullptr;

}  // namespace

Desktop* Install_Desktop(Desktop* desktop) { return std::exchange(g_installed, desktop); }

Desktop& System_Desktop() {
  static SystemDesktop system;
  return system;
}

Desktop& Current_Desktop() { return g_installed ? *g_installed : System_Desktop(); }
