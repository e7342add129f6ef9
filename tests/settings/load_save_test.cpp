// Loading from an empty, edited or damaged settings file, saving, and the round trip.

#include "fixture.h"

#include "core/styles.h"
#include "platform/app/secrets.h"
#include "settings/store.h"

#include <clocale>
#include <QFileInfo>
#include <QSettings>

#include <cmath>
#include <variant>

using namespace settings;

namespace {

// The default text tells a key that is absent from one stored empty.
QString stored(const char* section, const char* key) {
  return GetSetting(kApplication, QString::fromUtf8(section), QString::fromUtf8(key), QStringLiteral("<missing>"));
}

using Value = std::variant<double, QString>;

// One comparable form for the targets of the key rows, which point to variables of several types.
// Numbers become a double, which holds the integers used here exactly, even 5000000123.
Value valueOf(const KeyRow& r) {
  return std::visit(
      [](auto p) -> Value {
        using P = decltype(p);
        // A row without a variable counts as an empty text, so it compares equal before and after
        // the round trip.
        if constexpr (std::is_same_v<P, std::nullptr_t>) return QString();
        else if constexpr (std::is_same_v<P, QString*>) return *p;
        else return double(*p);
      },
      r.target);
}

}  // namespace

TEST_F(SettingsTest, EmptyFileGivesEveryDefault) {
  Load_Settings();
  EXPECT_EQ(DefaultFontName, "Arial");
  EXPECT_EQ(ShowWaypointLabels, -1);
  EXPECT_EQ(WaypointTextScales, 0);
  EXPECT_EQ(Buttons3D, -1);  // "1" read as a flag
  EXPECT_EQ(HoverTipFlags, 4203015);
  EXPECT_EQ(DefaultWaypointIcon, 48);
  EXPECT_EQ(FilterTimeTo, "23:59:59");
  EXPECT_EQ(PanelItems, 158);
  EXPECT_EQ(LabelFontName, "Arial");
  EXPECT_EQ(LabelFontSize, 12);
  EXPECT_EQ(GpsBaudRate, "9600  ");
  EXPECT_EQ(ModemBaudRate, "115200");
  EXPECT_EQ(ModemInitSentence, "AT&F &C1 &D2 E1 X3");
  EXPECT_EQ(GprsAdc2Scale, "0,0,24.0,24.0,Volts");
  EXPECT_EQ(AdcParameters[0], "0,0,24.0,24.0,Volts");
  EXPECT_EQ(CoordinateFormat, "dd.ddddd");
  EXPECT_EQ(AreaUnitName, "hectares");
  EXPECT_EQ(LengthUnitName, "km");
  EXPECT_EQ(AltitudeUnitName, "m");
  EXPECT_FLOAT_EQ(LengthUnitFactor, 1000);
  EXPECT_EQ(ImperialUnits, 0);
  // Minutes to add to local time to reach UTC, so a zone three hours behind it gives a positive
  // 180.
  EXPECT_EQ(UtcOffsetMinutes, 180);
  EXPECT_EQ(CurrentDatum, 217);
  EXPECT_EQ(CurrentGrid, 0);
  EXPECT_DOUBLE_EQ(UserDatumInverseFlattening, 298.2572236);
  EXPECT_EQ(WebMapVersion, "3.24");
  EXPECT_EQ(WebMapKey, "");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TableColumnMasks[i], -1);
  EXPECT_DOUBLE_EQ(UserGridFalseEasting, 500000);
  EXPECT_EQ(NavArrangeWindows, -1);
  EXPECT_EQ(OpenFolder, dir.path() + "/home");
  EXPECT_EQ(DefaultImageFolder, dir.path() + "/home");
  EXPECT_EQ(FindOptions, 31);
  EXPECT_EQ(MapSnap, -1);
  EXPECT_EQ(MapDefaultColor, 16777215);
  EXPECT_EQ(EarthLockZoom, -1);
  EXPECT_FLOAT_EQ(ViewLonMin, -180);
  EXPECT_EQ(MainWindowWidth, 11600);
  EXPECT_EQ(MainWindowMaximized, -1);
  EXPECT_EQ(NameListMode, 1);
  EXPECT_EQ(storedRecentFile(1), "");
  // Start values without a key, and what the library gave.
  EXPECT_EQ(MapBackColor, 16777215);
  EXPECT_EQ(GridFontName, "Arial");
  EXPECT_EQ(GridFontSize, 8);
  // 304, 23, 6378137 and 30 are the fixed answers of the recording library, so these lines show
  // that the load takes them from the library.
  EXPECT_EQ(MaxDatumIndex, 304);
  EXPECT_EQ(CurrentEllipsoid, 23);
  EXPECT_DOUBLE_EQ(SemiMajorAxis, 6378137);
  EXPECT_FLOAT_EQ(ZoneExtrapolation, 30);
  EXPECT_EQ(WaypointStyleCount, 4);
  // The list has one element more than the count says: five for four styles.
  EXPECT_EQ(WaypointStyles.size(), 5u);
}

TEST_F(SettingsTest, FirstExitWritesEveryKeyInItsWrittenForm) {
  Load_Settings();
  Save_Settings();
  // The open settings are closed before counting, so that the reads below have to open the file
  // again.
  registry::closeAll();
  int count = 0;
  for (const char* section : {"Startup", "Default", "Maps"})
    count += int(GetAllSettings(kApplication, QString::fromUtf8(section)).size());
  // Neither the web map key nor, with the parameters unlocked, the two zoom levels.
  EXPECT_EQ(count, kSavedKeyCount - 3);
  // The text of a value depends on the form of its key. Many numbers carry a leading blank in the
  // place of the sign, and a set flag is "True", "-1" or " 1" depending on the key. MapSnap is -1
  // in memory yet is written " 1". Changing a form changes the file, even where the value would
  // still read back.
  const struct { const char* section; const char* key; const char* text; } forms[] = {
      {"Startup", "Current_Language", " 0"}, {"Startup", "UTCDiff", " 180"},
      {"Startup", "baud_rate", "9600  "},    {"Default", "GoogleLockZoom", "True"},
      {"Default", "GoogleAeroMode", "False"}, {"Default", "table_view0", "-1"},
      {"Default", "mainwindow_maximized", " 1"}, {"Startup", "icone", "-1"},
      {"Startup", "wptvariabletext", " 0"},  {"Startup", "GprsBytesSent", "0"},
      {"Startup", "downNumber", "1000"},     {"Startup", "karea", " 10000"},
      {"Default", "flattening", " 298.2572236"}, {"Startup", "mapsnap", " 1"},
      {"Maps", "000MinLat", "-90"},          {"Startup", "file#1:", ""},
      {"Startup", "GprsADC1", "0,0,24.0,24.0,Volts"},
  };
  for (const auto& f : forms) EXPECT_EQ(stored(f.section, f.key), QString::fromUtf8(f.text)) << f.key;
  EXPECT_EQ(stored("Startup", "MouseWheel"), "<missing>");
  EXPECT_EQ(stored("Maps", "000MapTilt"), "<missing>");
  EXPECT_EQ(stored("Maps", "000ZoomToShow"), "<missing>");  // parameters not locked
  EXPECT_EQ(stored("Default", "GM_Key"), "<missing>");
}

TEST_F(SettingsTest, EveryRowReadsBackWhatWasSaved) {
  Load_Settings();
  // A value other than the default for every row, valid for its corrections.
  for (const KeyRow& r : kKeyRows) {
    // The key goes into the sample text, so two text rows that were swapped would show up.
    const QString key = QString::fromUtf8(r.key);
    std::visit(
        [&](auto p) {
          using P = decltype(p);
          // Comma, quotes, semicolon and hash have a meaning in an ini file and must come back
          // unharmed. A Text6 row gets exactly six characters, blanks included, as its default
          // "9600  " has.
          if constexpr (std::is_same_v<P, QString*>) {
            *p = r.read == Read::Text6 ? QStringLiteral("4800  ") : QStringLiteral("x %1, \"q\" ;#").arg(key);
          } else if constexpr (std::is_same_v<P, std::int16_t*>) {
            // Flags are flipped between 0 and -1 so that they differ from their default. A
            // SignedAbs row is written without its sign, so it gets 7; the other numbers get -1234
            // to prove that the minus survives.
            if (r.read != Read::Int16) *p = *p ? 0 : -1;
            else *p = r.form == Form::SignedAbs ? 7 : -1234;
          } else if constexpr (std::is_same_v<P, std::uint8_t*>) {
            *p = r.read == Read::ByteFlag ? (*p ? 0 : 1) : 201;
          } else if constexpr (std::is_same_v<P, std::int32_t*>) {
            *p = -1234567;
          } else if constexpr (std::is_same_v<P, std::int64_t*>) {
            *p = 5000000123LL;
          } else if constexpr (std::is_same_v<P, float*>) {
            *p = -1234.567f;
          } else if constexpr (std::is_same_v<P, double*>) {
            *p = 12345.6789012345;
          }
        },
        r.target);
  }
  // The loop above puts sample values into these variables that loading would correct, such as a
  // text that is no font size. They get valid values here, still different from the defaults.
  DefaultTrackStyle = 7;
  DefaultTrackColor = 255;
  DefaultTrackLock = 1;
  DefaultWaypointDisplay = 2;
  LabelFontName = "Liberation Serif";
  LabelFontSize = 20;
  GpsBaudRate = "4800  ";
  ModemBaudRate = "57600 ";
  GeographicAtStart = 0;
  CoordinateFormat = "UTM";
  CurrentDatum = 100;
  CurrentGrid = 2;
  UserGridScale = 0.9996;
  // The two zoom levels are saved and read just while the parameters are locked, so without this
  // their rows would not come back.
  MapLockParameters = 1;
  WebMapKey = "k3y-for-the-map";
  std::vector<Value> values;
  // Collected in table order and looked up below by r.row - 1, so the rows must be numbered from 1
  // without gaps in the order of the table.
  for (const KeyRow& r : kKeyRows) values.push_back(valueOf(r));
  for (int i = 1; i <= 3; ++i) store_.Set_Recent_File(i, QStringLiteral("&%1 /data/trip %1.qlr").arg(i));

  Save_Settings();
  registry::closeAll();
  // An exit and a new start in one test. With the variables emptied, a value that matches
  // afterwards must have come from storage.
  clearVariables();
  SetUp();
  Load_Settings();

  for (const KeyRow& r : kKeyRows) {
    // Rows of this form are not written to the file, so there is nothing to compare them with.
    if (r.form == Form::Never) continue;
    EXPECT_EQ(valueOf(r), values[size_t(r.row - 1)]) << r.key;
  }
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(storedRecentFile(i), QStringLiteral("&%1 /data/trip %1.qlr").arg(i));
  EXPECT_FALSE(iniText().contains("k3y-for-the-map"));
}

TEST_F(SettingsTest, ZoomLevelsOnlyWhileParametersLocked) {
  writeIni("[Maps]\n000LockParameters=0\n000ZoomToShow=9\n000ZoomToHide=11\n");
  // A value unlike both the default and the stored 9 shows whether the load touched the variable.
  MapZoomToShow = 3;
  Load_Settings();
  EXPECT_EQ(MapZoomToShow, 3);  // kept, not read
  EXPECT_EQ(MapZoomToHide, 0);
  // 5 must not reach the file: with the lock off, saving passes over the key instead of writing or
  // deleting it.
  MapZoomToShow = 5;
  Save_Settings();
  EXPECT_EQ(stored("Maps", "000ZoomToShow"), "9");  // left as it was
  // The lock value has a leading blank here, the form in which numbers are saved, and must still
  // be read as 1.
  writeIni("[Maps]\n000LockParameters= 1\n000ZoomToShow=9\n000ZoomToHide=11\n");
  Load_Settings();
  EXPECT_EQ(MapLockParameters, 1);
  EXPECT_EQ(MapZoomToShow, 9);
  EXPECT_EQ(MapZoomToHide, 11);
}

TEST_F(SettingsTest, ResetLeavesOnlyMaps) {
  writeIni("[Startup]\nCurrent_Language=2\nfile#1:=&1 /x.qlr\n[Maps]\n000NumProjects=3\n000MinLat=-23\n");
  Load_Settings();
  EXPECT_EQ(MapProjectCount, 3);
  // The request is set after loading and carried out after saving. In the other order the save
  // would write the deleted sections again.
  ResetSettingsOnExit = -1;
  Save_Settings();
  Reset_Settings_At_Exit();
  registry::closeAll();
  EXPECT_TRUE(GetAllSettings(kApplication, "Startup").isEmpty());
  EXPECT_TRUE(GetAllSettings(kApplication, "Default").isEmpty());
  // The Maps section outlives the reset, so the project count 3 and the latitude -23 come back
  // below while the other values start from their defaults.
  EXPECT_FALSE(GetAllSettings(kApplication, "Maps").isEmpty());
  clearVariables();
  SetUp();
  Load_Settings();
  EXPECT_EQ(storedRecentFile(1), "");
  EXPECT_EQ(UtcOffsetMinutes, 180);
  EXPECT_EQ(MapProjectCount, 3);
  EXPECT_FLOAT_EQ(ViewLatMin, -23);
}

TEST_F(SettingsTest, DeleteRegistryKeyTakesOneSection) {
  writeIni("[Startup]\na=1\n[Default]\nb=2\n");
  // The section name is matched without regard to case. The second call fails because the first
  // has already removed the section.
  EXPECT_TRUE(Delete_Registry_Key(HKEY_CURRENT_USER, Settings_Section_Key("default")));
  EXPECT_FALSE(Delete_Registry_Key(HKEY_CURRENT_USER, Settings_Section_Key("Default")));
  EXPECT_FALSE(Delete_Registry_Key(HKEY_CURRENT_USER, "Startup"));  // no application named
  // A root key of 0 is refused, and the section it names is still there at the end.
  EXPECT_FALSE(Delete_Registry_Key(0, Settings_Section_Key("Startup")));
  EXPECT_EQ(GetSetting(kApplication, "Startup", "a"), "1");
}

TEST_F(SettingsTest, NoResetWithoutTheRequest) {
  Load_Settings();
  Save_Settings();
  // ResetSettingsOnExit is still zero, so the call must delete nothing.
  Reset_Settings_At_Exit();
  EXPECT_FALSE(GetAllSettings(kApplication, "Startup").isEmpty());
}

TEST_F(SettingsTest, OldMapFolderListMigratesOnce) {
  QStringList migrated;
  // Stands in for the folder registration and reports success; the list is kept to see what was
  // handed over and how often.
  store_.migrate = [&](const QString& list) {
    migrated << list;
    return true;
  };
  writeIni("[Maps]\n000MapTilt=\"/maps/a|/maps/b|\"\n");
  Load_Settings();
  EXPECT_EQ(migrated, QStringList{"/maps/a|/maps/b|"});
  // The load itself replaces the list by "0". That marks it as taken, so the second load does not
  // hand it over again.
  EXPECT_EQ(stored("Maps", "000MapTilt"), "0");
  Load_Settings();
  EXPECT_EQ(migrated.size(), 1);
}

TEST_F(SettingsTest, MapFolderListTakenOnceWhenNoFolderRegisters) {
  int calls = 0;
  store_.migrate = [&calls](const QString&) {
    ++calls;
    // Reports that no folder could be registered. The list is replaced by "0" all the same;
    // otherwise every start would try it again.
    return false;
  };
  writeIni("[Maps]\n000MapTilt=\"/maps/a|\"\n");
  Load_Settings();
  EXPECT_EQ(stored("Maps", "000MapTilt"), "0");
  Load_Settings();
  EXPECT_EQ(calls, 1);
}

TEST_F(SettingsTest, LibraryGetsItsValuesInOrder) {
  Load_Settings();
  // The whole list is compared, so an added, missing or moved call fails the test. The current
  // datum, 217, is set before the ellipsoid is asked for, and the user datum and grid values
  // follow after that.
  const QStringList expected = {
      "LoadSystemVars(9,1)",     "Set_Map_Label_Font(0)",   "LoadSystemVars(7,0)",
      "GetNumMaxParameters(0)",  "GetNumMaxParameters(1)",  "GetNumMaxParameters(2)",
      "LoadSystemVars(0,217)",   "GetEllipsoidParameters(255)", "LoadSystemVars(10,0)",
      "ExtrapolationK()",        "LoadUserDatumVars(3,6378137)", "LoadUserDatumVars(4,298.2572236)",
      "LoadUserDatumVars(0,0)",  "LoadUserDatumVars(1,0)",  "LoadUserDatumVars(2,0)",
      "LoadUserGridVars(0,0)",   "LoadUserGridVars(2,500000)", "LoadUserGridVars(3,0)",
      "LoadUserGridVars(4,1)",   "GetOriginY()",
  };
  EXPECT_EQ(calls, expected);
}

TEST_F(SettingsTest, WebMapKeyNeverReachesTheSettingsFile) {
  Load_Settings();
  WebMapKey = "secret-key-123";
  // The key goes to the secret store under the name GM_Key. Clearing the variable below makes the
  // next load fetch it from there.
  Save_Settings();
  EXPECT_FALSE(iniText().contains("secret-key-123"));
  EXPECT_EQ(secrets::Read("GM_Key"), "secret-key-123");
  WebMapKey.clear();
  Load_Settings();
  EXPECT_EQ(WebMapKey, "secret-key-123");
}

TEST_F(SettingsTest, ClearKeyOfAnOldFileMovesToTheSecretStore) {
  writeIni("[Default]\nGM_Key=old-clear-key\nGM_Version=3.30\n");
  Load_Settings();
  EXPECT_EQ(WebMapKey, "old-clear-key");
  EXPECT_EQ(WebMapVersion, "3.30");
  // Checked without a save: loading alone takes the clear key out of the file, while the version
  // next to it is still read from the file.
  EXPECT_FALSE(iniText().contains("old-clear-key"));
  EXPECT_EQ(secrets::Read("GM_Key"), "old-clear-key");
}

TEST_F(SettingsTest, DamagedFileStartsWithCorrectedValues) {
  // Mixes broken section lines, a line without a key, an open quote, numbers out of range and a
  // foreign value type. The length -1 makes QByteArray count up to the closing zero, which works
  // because the "\\0" in the text are a backslash and a digit, not zero bytes.
  writeIni(QByteArray("\xff\xfe garbage\x01\x02 line\n[Startup\nUTCDiff=99999999999\n"
                      "[Startup]\nndatum=&hZZ\nporta=-7\nbaud_rate=\"unterminated\n"
                      "=no key\n[Default]\nttipo_def=99999\nLabelSize=nan\nsemiaxi=1e999\n"
                      "GoogleLockZoom=perhaps\n[Maps]\n000MinLat=@Variant(\\0\\0\\0\\x7f)\n"
                      "\n[]\n\\\\=x\n",
                      -1));
  Load_Settings();
  EXPECT_EQ(CurrentDatum, 0);       // "&hZZ" holds no number
  EXPECT_EQ(GpsPort, 0);            // -7 does not fit a byte: the default
  EXPECT_EQ(GpsBaudRate, "9600  ");
  EXPECT_EQ(DefaultTrackStyle, 1);
  EXPECT_EQ(LabelFontSize, 12);
  // 1e999 is too large for a double and would become infinite; what matters is that a finite value
  // reaches the calculations.
  EXPECT_TRUE(std::isfinite(UserDatumSemiMajorAxis));
  EXPECT_EQ(EarthLockZoom, -1);     // neither a word nor a number: the default
  EXPECT_TRUE(std::isfinite(ViewLatMin));
  Save_Settings();
  registry::closeAll();
  // The broken file remains available under its name plus ".damaged" once good settings have been
  // saved.
  EXPECT_TRUE(QFileInfo::exists(registry::settingsFile(kApplication) + ".damaged"));
  // A second start from the newly saved file must give sound values again, not repeat the damage.
  clearVariables();
  Load_Settings();
  EXPECT_EQ(GpsBaudRate, "9600  ");
  EXPECT_EQ(UtcOffsetMinutes, 180);
}

// Reals are written with a point under a comma-decimal locale too, and read back whole.
TEST_F(SettingsTest, RealsKeepTheirPointUnderACommaLocale) {
  // setlocale returns a pointer to a text that a later call may overwrite, so the name is copied
  // before the locale changes.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // A failed call leaves the locale as it was, so the test can be skipped here without restoring
  // anything.
  if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8")) GTEST_SKIP() << "no pt_BR locale";
  Load_Settings();
  UserGridScale = 0.9996;
  UserDatumSemiMajorAxis = 6378388.25;
  Save_Settings();
  const QByteArray ini = iniText();
  // The written form drops the zero before the point and puts a blank in the place of the sign.
  // The quotes keep that blank when the file is read.
  EXPECT_TRUE(ini.contains("grid_scale=\" .9996\"")) << ini.toStdString();
  EXPECT_TRUE(ini.contains("semiaxi=\" 6378388.25\"")) << ini.toStdString();
  registry::closeAll();
  // Zeroed so that the values compared below can come from the file alone.
  UserGridScale = 0;
  UserDatumSemiMajorAxis = 0;
  Load_Settings();
  EXPECT_DOUBLE_EQ(UserGridScale, 0.9996);
  EXPECT_DOUBLE_EQ(UserDatumSemiMajorAxis, 6378388.25);
  // The locale belongs to the whole process and would otherwise change how later tests read and
  // write numbers.
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST_F(SettingsTest, UtcOffsetStartsFromTheSystemZoneUnlessStored) {
  const struct {
    // A TZ text counts west of UTC as positive, the same sign as the stored offset: "<-03>3" gives
    // 180, and "<+0545>-5:45" gives -(5 * 60 + 45) = -345.
    const char* zone;
    const char* stored;  // nullptr: no key
    int offset;
  } cases[] = {
      {"UTC", nullptr, 0},      {"<-03>3", nullptr, 180},  {"<+0545>-5:45", nullptr, -345},
      {"UTC", " 180", 180},     {"<-03>3", "-60", -60},    {"<+0545>-5:45", " 0", 0},
  };
  for (const auto& c : cases) {
    Set_Time_Zone(c.zone);
    // Without a stored text the file is empty and the zone decides. A stored " 0" is a value like
    // any other and wins over the zone, as the last case shows.
    writeIni(c.stored ? QByteArray("[Startup]\nUTCDiff=") + c.stored + "\n" : QByteArray());
    // The offset of the case before must not remain and pass for the result of this one.
    clearVariables();
    Load_Settings();
    EXPECT_EQ(UtcOffsetMinutes, c.offset) << c.zone << " " << (c.stored ? c.stored : "none");
  }
  // The default taken from the zone is stored at exit and holds after a move to another zone.
  Set_Time_Zone("UTC");
  writeIni(QByteArray());
  clearVariables();
  Load_Settings();
  // Saving writes the 0 taken from the zone as if it had been chosen, so from now on the key
  // exists.
  Save_Settings();
  registry::closeAll();
  EXPECT_EQ(stored("Startup", "UTCDiff"), " 0");
  // This zone alone would give 180; the stored 0 has to win.
  Set_Time_Zone("<-03>3");
  clearVariables();
  Load_Settings();
  EXPECT_EQ(UtcOffsetMinutes, 0);
}
