// The reading rules, writing forms and corrections, each as a table of stored texts.

#include "fixture.h"
#include "settings/store.h"

#include <QStringList>

using namespace settings;

namespace {

struct ReadCase {
  const char* section;
  const char* key;
  const char* text;  // stored text (nullptr: the key is missing)
  double expected;   // the variable afterwards
};

// Looks the key up in the table and reads the variable its row points at, as a double, so one case
// table can serve variables of different widths. Text rows and rows without a variable give 0, so
// they cannot be tested this way. The key must be in the table, as the row is used unchecked.
double current(const char* key) {
  const KeyRow* r = findRow(QString::fromUtf8(key));
  return std::visit(
      [](auto p) -> double {
        using P = decltype(p);
        if constexpr (std::is_same_v<P, std::nullptr_t> || std::is_same_v<P, QString*>) return 0;
        else return double(*p);
      },
      r->target);
}

}  // namespace

// Halves round to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Blanks inside a number are
// skipped and reading stops at the first foreign character: "1 2" is 12 and "12abc" is 12. Hex of
// four digits is a signed 16-bit value, so &hFFFF is -1 while &h10000 is 65536. Flags differ by
// key: a stored 1 gives 0 for icone but -1 for gradi. For GoogleLockZoom a missing or unknown word
// gives -1, but an empty text gives 0.
TEST_F(SettingsTest, NumbersFlagsAndBooleansReadByTheirRules) {
  const ReadCase cases[] = {
      {"Startup", "UTCDiff", " 180", 180},     {"Startup", "UTCDiff", "-60", -60},
      {"Startup", "UTCDiff", "2.5", 2},        {"Startup", "UTCDiff", "3.5", 4},
      {"Startup", "UTCDiff", "1 2", 12},       {"Startup", "UTCDiff", "12abc", 12},
      {"Startup", "UTCDiff", "", 0},           {"Startup", "UTCDiff", "abc", 0},
      {"Startup", "UTCDiff", "99999", 180},    // too wide for 16 bits: the default
      {"Default", "table_view0", "&hFFFF", -1}, {"Default", "table_view0", "&h10000", 65536},
      {"Startup", "karea", "1E3", 1000},       {"Startup", "karea", "4046.8564224", double(4046.8564224f)},
      {"Startup", "icone", "1", 0},            {"Startup", "icone", "-1", -1},
      {"Startup", "gradi", "1", -1},           {"Startup", "gradi", "0", 0},
      {"Startup", "nav_barometric", " 1", -1}, {"Default", "GoogleLockZoom", nullptr, -1},
      {"Default", "GoogleLockZoom", "tRUE", -1}, {"Default", "GoogleLockZoom", "False", 0},
      {"Default", "GoogleLockZoom", "0", 0},   {"Default", "GoogleLockZoom", "maybe", -1},
      {"Default", "GoogleLockZoom", "", 0},      {"Startup", "org_rtn_windows", " ", 0},
      {"Startup", "grayscale", "-1", 1},       {"Startup", "mapsnap", " 1", -1},
      {"Startup", "porta", "300", 0},          {"Startup", "porta", "255", 255},
      {"Startup", "GprsBytesSent", "5000000000", 5000000000.0},
  };
  for (const ReadCase& c : cases) {
    // Without this a value left by the previous case could pass for the one just read.
    clearVariables();
    QByteArray ini = QByteArray("[") + c.section + "]\n";
    // The quotes keep leading blanks such as the one in " 180", which the INI format would
    // otherwise trim. For a null text only the section header is written.
    if (c.text) ini += QByteArray(c.key) + "=\"" + c.text + "\"\n";
    writeIni(ini);
    Load_Settings();
    EXPECT_EQ(current(c.key), c.expected) << c.key << " = \"" << (c.text ? c.text : "(missing)") << '"';
  }
}

// Some keys fall back to a default and others go to the nearest limit. LabelSize accepts 2 to 100
// and turns 1 or 101 into 12; ndatum turns 400 into the highest index 304, but -3 into 217. The
// limits themselves, such as 32 for ttipo_def, must pass unchanged. The sub_deg case gives 0
// because no grid format is stored with it.
TEST_F(SettingsTest, OutOfRangeValuesAreCorrected) {
  const ReadCase cases[] = {
      {"Default", "ttipo_def", "0", 0},     {"Default", "ttipo_def", "33", 1},
      {"Default", "ttipo_def", "-1", 1},    {"Default", "ttipo_def", "32", 32},
      {"Default", "tcor_def", "-5", 0},     {"Default", "tlock_def", "7", 1},
      {"Default", "tlock_def", "-2", -2},   {"Default", "wptdef_dspl", "9", 3},
      {"Default", "wptdef_dspl", "4", 4},   {"Default", "LabelSize", "1", 12},
      {"Default", "LabelSize", "101", 12},  {"Default", "LabelSize", "100", 100},
      {"Default", "LabelSize", "2", 2},     {"Default", "grid_scale", "0", 1},
      {"Default", "grid_scale", "-2", 1},   {"Default", "grid_scale", "0.9996", 0.9996},
      {"Startup", "ndatum", "400", 304},    {"Startup", "ndatum", "304", 304},
      {"Startup", "ndatum", "-3", 217},     {"Startup", "sub_deg", "3", 0},
  };
  for (const ReadCase& c : cases) {
    clearVariables();
    writeIni(QByteArray("[") + c.section + "]\n" + c.key + "=" + c.text + "\n");
    Load_Settings();
    EXPECT_EQ(current(c.key), c.expected) << c.key << " = " << c.text;
  }
}

TEST_F(SettingsTest, TextCorrections) {
  struct TextCase {
    const char* ini;
    QString* variable;
    const char* expected;
  };
  // Speeds are kept six characters wide, so 9600 carries two blanks. 1152000 is cut to 115200
  // before it is checked and so passes, while 14400 is refused and becomes 9600. A font matches
  // without regard to case and keeps its stored spelling; one not on the screen list gives way to
  // the default font, which may itself be stored.
  const TextCase cases[] = {
      {"[Startup]\nbaud_rate=14400\n", &GpsBaudRate, "9600  "},
      {"[Startup]\nbaud_rate=\" 4800 \"\n", &GpsBaudRate, " 4800 "},
      {"[Startup]\nbaud_rate=1152000\n", &GpsBaudRate, "115200"},  // checked once cut to six
      {"[Startup]\nbaud_rate_modem=300\n", &ModemBaudRate, "9600  "},
      {"[Startup]\nbaud_rate_modem=57600\n", &ModemBaudRate, "57600 "},
      {"[Startup]\nDEGStart=1\ndeg=UTM\n", &CoordinateFormat, "dd.ddddd"},
      {"[Startup]\nDEGStart=0\ndeg=UTM\n", &CoordinateFormat, "UTM"},
      {"[Default]\nLabelFont=No Such Face\n", &LabelFontName, "Arial"},
      {"[Default]\nLabelFont=liberation serif\n", &LabelFontName, "liberation serif"},
      {"[Default]\nfont_default1=DejaVu Sans\nLabelFont=No Such Face\n", &LabelFontName, "DejaVu Sans"},
  };
  for (const TextCase& c : cases) {
    clearVariables();
    writeIni(c.ini);
    Load_Settings();
    EXPECT_EQ(*c.variable, QString::fromUtf8(c.expected)) << c.ini;
  }
}

TEST_F(SettingsTest, GridKeptOnlyWithTheGridFormat) {
  writeIni("[Startup]\ndeg=UTM\nsub_deg=3\n");
  Load_Settings();
  EXPECT_EQ(CurrentGrid, 3);
  EXPECT_TRUE(calls.contains("LoadSystemVars(10,3)"));
  writeIni("[Startup]\ndeg=dd mm'\nsub_deg=3\n");
  // Cleared so that the call looked for below must come from this load. A grid of 0 has to be sent
  // to the library as well, or it would keep the 3 from before.
  calls.clear();
  Load_Settings();
  EXPECT_EQ(CurrentGrid, 0);
  EXPECT_TRUE(calls.contains("LoadSystemVars(10,0)"));
  writeIni("[Startup]\ndeg=UTM\nsub_deg=15\n");  // beyond the library's grids
  Load_Settings();
  EXPECT_EQ(CurrentGrid, 0);
}

TEST_F(SettingsTest, DefaultFontFromTheScreenList) {
  struct FontCase {
    QStringList fonts;
    const char* expected;
  };
  // Arial wins over a DejaVu Sans listed before it, as long as it is not at position 0. With
  // neither to be had, the one font of a single-entry list is taken.
  const FontCase cases[] = {
      {{"Bitstream", "DejaVu Sans", "Arial"}, "Arial"},
      {{"Arial", "DejaVu Sans"}, "DejaVu Sans"},  // position 0 is never taken
      {{"Bitstream", "arial", "Cantarell"}, "arial"},
      {{"Only"}, "Only"},
  };
  for (const FontCase& c : cases) {
    clearVariables();
    desktop_.fonts = c.fonts;
    writeIni("");
    Load_Settings();
    EXPECT_EQ(DefaultFontName, QString::fromUtf8(c.expected));
  }
  // A stored default font is taken as it is, even though the screen list still holds just "Only"
  // from the last case.
  writeIni("[Default]\nfont_default1=Stored Face\n");
  Load_Settings();
  EXPECT_EQ(DefaultFontName, "Stored Face");
}

TEST_F(SettingsTest, WrittenForms) {
  // The signed form puts a blank where a minus would stand; the plain form leaves it out. Both
  // drop the zero before the point, so 0.5 is " .5" or ".5". The single flag limits the digits to
  // what a float holds: 0.1f widened to double is about 0.100000001, yet must be written as .1.
  const struct {
    double value;
    bool single;
    const char* signedForm;
    const char* plainForm;
  } cases[] = {
      {180, false, " 180", "180"},     {-60, false, "-60", "-60"},
      {0, false, " 0", "0"},           {-1, false, "-1", "-1"},
      {0.5, true, " .5", ".5"},        {-0.25, false, "-.25", "-.25"},
      {1000, true, " 1000", "1000"},   {1e20, false, " 1E+20", "1E+20"},
      {double(1609.344f), true, " 1609.344", "1609.344"},
      {298.2572236, false, " 298.2572236", "298.2572236"},
      {double(0.1f), true, " .1", ".1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(signedText(c.value, c.single), QString::fromUtf8(c.signedForm)) << c.value;
    EXPECT_EQ(plainText(c.value, c.single), QString::fromUtf8(c.plainForm)) << c.value;
  }
}

TEST_F(SettingsTest, FlagFormsAtExit) {
  Load_Settings();
  MainWindowMaximized = -1;
  ShowGrid = 0;
  EarthAeroMode = -1;
  MapGrayScale = 1;
  NavShipType = -4;
  UtcOffsetMinutes = -60;
  // Too large for 32 bits, so it shows that the counter is written at its full width; its form has
  // no leading blank either.
  GprsBytesReceived = 3000000000LL;
  Save_Settings();
  // The same -1 is written as " 1" for mainwindow_maximized and as True for GoogleAeroMode, and
  // the ship type -4 loses its sign, while UTCDiff keeps its own.
  const struct { const char* section; const char* key; const char* text; } forms[] = {
      {"Default", "mainwindow_maximized", " 1"}, {"Startup", "gradi", " 0"},
      {"Default", "GoogleAeroMode", "True"},     {"Startup", "grayscale", " 1"},
      {"Startup", "nav_shiptype", " 4"},         {"Startup", "UTCDiff", "-60"},
      {"Startup", "GprsBytesReceived", "3000000000"},
  };
  for (const auto& f : forms)
    EXPECT_EQ(GetSetting(kApplication, f.section, f.key), QString::fromUtf8(f.text)) << f.key;
}

TEST_F(SettingsTest, MouseWheelWrittenAtOnceAndNeverBySave) {
  Load_Settings();
  WheelZoom = 0;
  Save_Mouse_Wheel_Setting();
  registry::closeAll();
  EXPECT_EQ(GetSetting(kApplication, "Startup", "MouseWheel"), "0");
  // Memory now differs from the file, so a Save_Settings that wrote this key would show up as
  // something other than "0".
  WheelZoom = -1;
  Save_Settings();
  registry::closeAll();
  EXPECT_EQ(GetSetting(kApplication, "Startup", "MouseWheel"), "0");
  Load_Settings();
  EXPECT_EQ(WheelZoom, 0);
}

// ImperialUnits has no line in these files: the load derives it from slength, and the second load
// must set it back to 0.
TEST_F(SettingsTest, ImperialUnitsFollowTheLengthUnit) {
  writeIni("[Startup]\nslength=mi\n");
  Load_Settings();
  EXPECT_EQ(ImperialUnits, -1);
  writeIni("[Startup]\nslength=km\n");
  Load_Settings();
  EXPECT_EQ(ImperialUnits, 0);
}

TEST_F(SettingsTest, KeyTableIsConsistent) {
  QStringList keys;
  for (size_t i = 0; i < kKeyRows.size(); ++i) {
    const KeyRow& r = kKeyRows[i];
    EXPECT_EQ(r.row, int(i) + 1);
    // Compared in lower case because names in the settings file match without regard to case, so
    // two keys differing only in case would share one entry.
    const QString key = QString::fromUtf8(r.key).toLower();
    EXPECT_FALSE(keys.contains(key)) << r.key;
    keys << key;
    // A variable of the width its rule reads.
    const bool text = r.read == Read::Text || r.read == Read::Text6;
    // A row with a text rule must point at a QString and any other row must not. A row without a
    // variable makes both sides true and so passes with either kind of rule.
    EXPECT_EQ(text || std::holds_alternative<std::nullptr_t>(r.target),
              std::holds_alternative<QString*>(r.target) || std::holds_alternative<std::nullptr_t>(r.target))
        << r.key;
  }
  QStringList saved;
  for (const char* key : kSaveOrder) {
    const QString k = QString::fromUtf8(key);
    EXPECT_FALSE(saved.contains(k)) << key;
    saved << k;
    // This key is saved without having a row in the table, so the lookup below would fail for it.
    if (k == "Current_Language") continue;
    const KeyRow* r = findRow(k);
    ASSERT_NE(r, nullptr) << key;
    EXPECT_NE(r->form, Form::Never) << key;
  }
  // Every row is saved except the two the save never writes.
  for (const KeyRow& r : kKeyRows)
    EXPECT_EQ(saved.contains(QString::fromUtf8(r.key)), r.form != Form::Never) << r.key;
}
