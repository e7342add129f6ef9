#include "settings/services.h"

#include "core/library.h"
#include "core/platform_routines.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace settings {

namespace {

Services makeDefaults() {
  Services s;
  s.LoadSystemVars = [](std::int16_t n, std::int32_t v) { return qlrlib::LoadSystemVars(n, v); };
  s.GetNumMaxParameters = [](std::int16_t k) { return qlrlib::GetNumMaxParameters(k); };
  s.GetEllipsoidParameters = [](std::int16_t e, double* a, double* f) {
    return qlrlib::GetEllipsoidParameters(e, a, f);
  };
  s.LoadUserDatumVars = [](std::int16_t slot, double v) { qlrlib::LoadUserDatumVars(slot, v); };
  s.LoadUserGridVars = [](std::int16_t slot, double v) { qlrlib::LoadUserGridVars(slot, v); };
  s.ExtrapolationK = [] { return double(qlrlib::ExtrapolationK()); };
  s.GetOriginY = [] { return qlrlib::GetOriginY(); };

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
