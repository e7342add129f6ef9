#include "settings/services.h"

#include "core/platform_routines.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace settings {

namespace {

Services makeDefaults() {
  Services s;
  s.ScreenFonts = []() -> QStringList {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    return QFontDatabase::families();
  };
  s.Get_Screen_Font = [](const QString& face) { return ::Get_Screen_Font(face); };
  return s;
}

}  // namespace

Services& services() {
  static Services s = makeDefaults();
  return s;
}

void resetServices() { services() = makeDefaults(); }

}  // namespace settings
