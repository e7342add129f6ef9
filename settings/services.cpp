#include "settings/services.h"

#include "core/library.h"
#include "core/platform_routines.h"
#include "core/styles.h"
#include "core/variables.h"
#include "core/window_link.h"
#include "lang/texts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace settings {

namespace {

QString g_recentFiles[4];

// The unit names the load needs when no language has been loaded (tests, a broken
// language file).
QString englishText(int number) {
  switch (number) {
    case 60: return QStringLiteral("m");
    case 61: return QStringLiteral("km");
    case 62: return QStringLiteral("ft");
    case 63: return QStringLiteral("yd");
    case 64: return QStringLiteral("mi");
    case 65: return QStringLiteral("nmi");
    case 72: return QStringLiteral("hectares");
    default: return QString();
  }
}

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
  s.Set_Map_Label_Font = [] {};
  // The vector map register installs the real one where the program is put together.
  s.Migrate_Map_Folders = [](const QString&) { return false; };
  s.Load_Grid_System = [] {
    if (CurrentGrid != 0 && CoordinateFormat != QLatin1String("UTM")) {
      CurrentGrid = 0;
      services().LoadSystemVars(10, 0);
    }
  };
  s.Text = [](int number) {
    if (number > 0 && size_t(number) < UIText.size() && !UIText[size_t(number)].isEmpty())
      return UIText[size_t(number)];
    return englishText(number);
  };
  s.ProgramFolder = [] { return Program_Folder(); };
  s.CurrentLanguage = [] { return ::CurrentLanguage; };

  s.Create_Main_Window = [] {};
  s.RecentFileCaption = [](int entry) {
    return entry >= 1 && entry <= 3 ? g_recentFiles[entry] : QString();
  };
  s.SetRecentFile = [](int entry, const QString& caption) {
    if (entry >= 1 && entry <= 3) g_recentFiles[entry] = caption;
  };
  s.SetWindowBackColor = [](std::int32_t colour) {
    Main_Window().Set_Back_Colour(colour);
  };
  s.Finish_Load = [] { Create_Default_Styles(); };
  return s;
}

}  // namespace

Services& services() {
  static Services s = makeDefaults();
  return s;
}

void resetServices() {
  services() = makeDefaults();
  for (QString& f : g_recentFiles) f.clear();
}

QString storedRecentFile(int entry) {
  return entry >= 1 && entry <= 3 ? g_recentFiles[entry] : QString();
}

}  // namespace settings
