#include "platform/app/desktop.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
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
};

Desktop* g_installed = nullptr;

}  // namespace

Desktop* Install_Desktop(Desktop* desktop) { return std::exchange(g_installed, desktop); }

Desktop& Current_Desktop() {
  static SystemDesktop system;
  return g_installed ? *g_installed : system;
}
