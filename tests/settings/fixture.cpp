#include "fixture.h"

#include <QDateTime>
#include <QGuiApplication>

#include <time.h>
#include <variant>

namespace {

// Font lists and the keyring jobs want an application object.
class AppEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_settings";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app_ = new QGuiApplication(argc, argv);
  }
  QGuiApplication* app_ = nullptr;
};

[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

void SettingsTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  qputenv("QLR_CONFIG_DIR", dir.path().toUtf8());
  qputenv("QLR_SECRETS", "file");
  qputenv("QLR_HOME", (dir.path() + "/home").toUtf8());
  // The offset's default follows the system's zone: these tests run three hours behind UTC.
  Set_Time_Zone("<-03>3");
  registry::closeAll();
  settings::resetServices();
  store_.Forget_Recent_Files();
  store_.migrate = nullptr;
  store_.labelFont = [this] { calls << QStringLiteral("Set_Map_Label_Font(%1)").arg(ProfileTextAngle); };
  clearVariables();
  auto& s = settings::services();
  s.LoadSystemVars = [this](std::int16_t n, std::int32_t v) {
    calls << QStringLiteral("LoadSystemVars(%1,%2)").arg(n).arg(v);
    return 0;
  };
  s.GetNumMaxParameters = [this](std::int16_t k) -> std::int16_t {
    calls << QStringLiteral("GetNumMaxParameters(%1)").arg(k);
    return k == 0 ? 304 : k == 1 ? 28 : 14;
  };
  s.GetEllipsoidParameters = [this](std::int16_t e, double* a, double* f) -> std::int16_t {
    calls << QStringLiteral("GetEllipsoidParameters(%1)").arg(e);
    *a = 6378137;
    *f = 298.257223563;
    return 23;
  };
  s.LoadUserDatumVars = [this](std::int16_t slot, double v) {
    calls << QStringLiteral("LoadUserDatumVars(%1,%2)").arg(slot).arg(v, 0, 'g', 12);
  };
  s.LoadUserGridVars = [this](std::int16_t slot, double v) {
    calls << QStringLiteral("LoadUserGridVars(%1,%2)").arg(slot).arg(v, 0, 'g', 12);
  };
  s.ExtrapolationK = [this] {
    calls << QStringLiteral("ExtrapolationK()");
    return 30.0;
  };
  s.GetOriginY = [this] {
    calls << QStringLiteral("GetOriginY()");
    return 0.0;
  };
  s.ScreenFonts = [] { return QStringList{"Bitstream", "DejaVu Sans", "Arial", "Liberation Serif"}; };
  s.Get_Screen_Font = [](const QString& face) {
    for (const QString& f : settings::services().ScreenFonts())
      if (f.compare(face, Qt::CaseInsensitive) == 0) return face;
    return DefaultFontName;
  };
}

void SettingsTest::Set_Time_Zone(const char* tz) {
  qputenv("TZ", tz);
  tzset();
}

void SettingsTest::TearDown() {
  registry::closeAll();
  settings::resetServices();
  qunsetenv("QLR_CONFIG_DIR");
  qunsetenv("QLR_SECRETS");
  qunsetenv("QLR_HOME");
}

void SettingsTest::writeIni(const QByteArray& text) {
  registry::closeAll();
  QFile f(registry::settingsFile(settings::kApplication));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
  // Qt keeps parsed files and reads one again only when its size or time changed: give
  // every write a time of its own.
  static int writes = 0;
  f.flush();
  f.setFileTime(QDateTime::currentDateTime().addSecs(++writes), QFileDevice::FileModificationTime);
}

QByteArray SettingsTest::iniText() const {
  QFile f(registry::settingsFile(settings::kApplication));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SettingsTest::clearVariables() {
  for (const settings::KeyRow& r : settings::kKeyRows)
    std::visit(
        [](auto p) {
          if constexpr (!std::is_same_v<decltype(p), std::nullptr_t>) *p = {};
        },
        r.target);
  MaxDatumIndex = MaxEllipsoidIndex = MaxGridIndex = CurrentEllipsoid = 0;
  SemiMajorAxis = InverseFlattening = UserGridOriginY = 0;
  ZoneExtrapolation = 0;
  ImperialUnits = ResetSettingsOnExit = 0;
  MapBackColor = GridColor = 0;
  GridFontName.clear();
  GridFontSize = DarkBackground = 0;
}
