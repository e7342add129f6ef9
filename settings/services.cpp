/*
 * Holds one replaceable set of font calls, built with the defaults on first use, and matches a
 * stored face against the fonts those calls list.
 */
#include "settings/services.h"

#include "core/variables.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace settings {

namespace {

Services makeDefaults() {
  Services s;
  s.ScreenFonts = []() -> QStringList {
    // QFontDatabase needs a QGuiApplication; without one the list is empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    return QFontDatabase::families();
  };
  return s;
}

}  // namespace

Services& services() {
  static Services s = makeDefaults();
  return s;
}

void resetServices() { services() = makeDefaults(); }

QString Screen_Font(const QString& face) {
  if (face.isEmpty() || face == DefaultFontName) return DefaultFontName;
  for (const QString& family : services().ScreenFonts())
    if (family.compare(face, Qt::CaseInsensitive) == 0) return face;
  return DefaultFontName;
}

}  // namespace settings
