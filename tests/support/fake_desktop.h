#pragma once
// The desktop of a test: a fixed screen resolution and an opener that answers as the test
// says; the fonts, volumes and address the test sets, else the system's. It stays installed
// while it lives and puts back what was installed before.

#include <QUrl>
#include <functional>
#include <optional>

#include "platform/app/desktop.h"
#include "installed_while_alive.h"

class FakeDesktop final : public Desktop {
 public:
  double dpi = 96.0;
  std::function<bool(const QUrl&)> open = [](const QUrl&) { return true; };

  std::optional<QStringList> fonts, volumes;
  std::optional<QString> address;

  bool Open_Url(const QUrl& url) override { return open(url); }
  double Screen_Dpi_Y() override { return dpi; }
  QStringList Screen_Fonts() override { return fonts ? *fonts : System_Desktop().Screen_Fonts(); }
  QStringList Mass_Storage_Roots() override { return volumes ? *volumes : System_Desktop().Mass_Storage_Roots(); }
  QString Local_Address() override { return address ? *address : System_Desktop().Local_Address(); }

 private:
  InstalledWhileAlive<Desktop, Install_Desktop> installed_{this};
};
