/*
 * Gives each settings test a configuration directory of its own, cleared variables and a library
 * that records what is called in it. SetUp sets the environment before anything reads it and loads
 * the library last. A recorded call goes through Record into the list of the running test. The
 * library handle and the pointer to that list are shared by the whole program, so only one test
 * can record at a time, and TearDown lets go of both.
 */
#include "fixture.h"

#include <QApplication>

#include <dlfcn.h>
#include <stdlib.h>
#include <time.h>
#include <variant>

#include "core/library.h"

namespace {

// Font lists and the keyring jobs want an application object, the options windows one with widgets.
class AppEnvironment : public ::testing::Environment {
 public:
  // QApplication keeps references to argc and argv as long as it lives, so they are static. An
  // application that already exists is left in place.
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_settings";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) app_ = new QApplication(argc, argv);
  }
  QApplication* app_ = nullptr;
};

// GoogleTest takes ownership of the environment and runs its SetUp before the first test.
[[maybe_unused]] auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

// The calls the recording library tells, as "name(args)", go to the running test's list.
QStringList* g_calls = nullptr;
void* g_recording = nullptr;

void Record(const char* name, int count, const double* args) {
  if (!g_calls) return;
  const QString n = QString::fromLatin1(name);
  // These two carry a fractional value, which is written with up to 12 digits. For the other calls
  // the arguments are cut to whole numbers, giving text such as name(217,220).
  if (n == QLatin1String("LoadUserDatumVars") || n == QLatin1String("LoadUserGridVars")) {
    *g_calls << QStringLiteral("%1(%2,%3)").arg(n).arg(int(args[0])).arg(args[1], 0, 'g', 12);
    return;
  }
  QStringList a;
  for (int i = 0; i < count; ++i) a << QString::number(qint64(args[i]));
  *g_calls << n + QLatin1Char('(') + a.join(QLatin1Char(',')) + QLatin1Char(')');
}

using Sink = void (*)(const char*, int, const double*);

void Set_Sink(Sink sink) {
  if (!g_recording) return;
  if (auto set = reinterpret_cast<void (*)(Sink)>(dlsym(g_recording, "Recording_Set_Sink"))) set(sink);
}

}  // namespace

void SettingsTest::Use_Library(const char* dir) {
  // The sink is removed while the library is still loaded, since its address is looked up there.
  Set_Sink(nullptr);
  if (g_recording) dlclose(g_recording);
  g_recording = nullptr;
  g_calls = nullptr;
  qlrlib::unload();
  // Initialised on the first call, before the variable is changed below, so both keep the state
  // from outside the tests.
  static const QByteArray kept = qgetenv("QLR_LIBRARY_DIR");
  static const bool wasSet = qEnvironmentVariableIsSet("QLR_LIBRARY_DIR");
  if (!dir) {
    if (wasSet) qputenv("QLR_LIBRARY_DIR", kept);
    else qunsetenv("QLR_LIBRARY_DIR");
    return;
  }
  qputenv("QLR_LIBRARY_DIR", dir);
  // Loading the same file twice gives one shared instance, so the sink set through this handle
  // also sees the calls made through qlrlib.
  g_recording = dlopen(qlrlib::libraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(g_recording, nullptr) << dlerror();
  g_calls = &calls;
  Set_Sink(&Record);
}

void SettingsTest::SetUp() {
  ASSERT_TRUE(dir.isValid());
  qputenv("QLR_CONFIG_DIR", dir.path().toUtf8());
  qputenv("QLR_SECRETS", "file");
  qputenv("QLR_HOME", (dir.path() + "/home").toUtf8());
  // The offset's default follows the system's zone: these tests run three hours behind UTC.
  Set_Time_Zone("<-03>3");
  // Files opened under another directory are dropped, so the next access uses the one just set.
  registry::closeAll();
  store_.Forget_Recent_Files();
  store_.migrate = nullptr;
  store_.labelFont = [this] { calls << QStringLiteral("Set_Map_Label_Font(%1)").arg(ProfileTextAngle); };
  clearVariables();
  Use_Library(QLR_RECORDING_LIBRARY_DIR);
  desktop_.dpi = System_Desktop().Screen_Dpi_Y();
  desktop_.fonts = QStringList{"Bitstream", "DejaVu Sans", "Arial", "Liberation Serif"};
}

void SettingsTest::Set_Time_Zone(const char* tz) {
  qputenv("TZ", tz);
  tzset();
}

void SettingsTest::TearDown() {
  Use_Library(nullptr);
  registry::closeAll();
  qunsetenv("QLR_CONFIG_DIR");
  qunsetenv("QLR_SECRETS");
  qunsetenv("QLR_HOME");
}

void SettingsTest::writeIni(const QByteArray& text) {
  // Closed first, so that the next read takes the new text and not values already in memory.
  registry::closeAll();
  QFile f(registry::settingsFile(settings::kApplication));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(text);
}

QByteArray SettingsTest::iniText() const {
  QFile f(registry::settingsFile(settings::kApplication));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void SettingsTest::clearVariables() {
  for (const settings::KeyRow& r : settings::kKeyRows)
    std::visit(
        [](auto p) {
          // Rows without a variable hold a null pointer type, for which the assignment would not
          // compile.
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
