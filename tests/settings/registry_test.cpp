// The settings file itself, and the secret store beside it.

#include "fixture.h"

#include "core/library.h"
#include "platform/app/secrets.h"
#include "settings/store.h"

#include <QFileInfo>
#include <QSettings>

#include <cmath>

using namespace settings;

// The file spells the names startup and UtcDiff, the first read asks for Startup and UTCDiff, and
// the save uses a third spelling. All three have to reach the same key.
TEST_F(SettingsTest, NamesMatchWithoutRegardToCase) {
  writeIni("[startup]\nUtcDiff=-120\n");
  EXPECT_EQ(GetSetting(kApplication, "Startup", "UTCDiff"), "-120");
  EXPECT_TRUE(SaveSetting(kApplication, "STARTUP", "utcdiff", " 60"));
  registry::closeAll();
  // Written under the spelling already in the file, so there is still only one key.
  EXPECT_EQ(GetAllSettings(kApplication, "Startup"), (QList<QPair<QString, QString>>{{"UtcDiff", " 60"}}));
  EXPECT_FALSE(iniText().contains("[Startup]"));
}

TEST_F(SettingsTest, GetSaveDeleteAndList) {
  EXPECT_EQ(GetSetting(kApplication, "Default", "nothing", "fallback"), "fallback");
  EXPECT_TRUE(SaveSetting(kApplication, "Default", "empty", ""));
  EXPECT_EQ(GetSetting(kApplication, "Default", "empty", "fallback"), "");  // empty is a value
  EXPECT_TRUE(SaveSetting(kApplication, "Default", "blanks", " 9600  "));
  EXPECT_TRUE(SaveSetting(kApplication, "Default", "odd", "a,b;c=\"d\" #e @f\\g"));
  EXPECT_TRUE(SaveSetting(kApplication, "Startup", "file#1:", "&1 /home/u/trip, 2.qlr"));
  // Closing the store makes the reads below come from the file, so they test the quoting and
  // escaping of blanks, commas, quotes and backslashes, not values held in memory.
  registry::closeAll();
  EXPECT_EQ(GetSetting(kApplication, "Default", "blanks"), " 9600  ");
  EXPECT_EQ(GetSetting(kApplication, "Default", "odd"), "a,b;c=\"d\" #e @f\\g");
  EXPECT_EQ(GetSetting(kApplication, "Startup", "file#1:"), "&1 /home/u/trip, 2.qlr");
  // The three are empty, blanks and odd; asking for "nothing" with a fallback must not have stored
  // it.
  EXPECT_EQ(GetAllSettings(kApplication, "Default").size(), 3);
  EXPECT_TRUE(DeleteSetting(kApplication, "Default", "ODD"));
  EXPECT_FALSE(DeleteSetting(kApplication, "Default", "odd"));
  EXPECT_TRUE(DeleteSetting(kApplication, "Default"));
  EXPECT_FALSE(DeleteSetting(kApplication, "Default"));  // a missing section is simply not deleted
  EXPECT_TRUE(GetAllSettings(kApplication, "Default").isEmpty());
  // Deleting the whole Default section must leave its neighbour Startup untouched.
  EXPECT_EQ(GetSetting(kApplication, "Startup", "file#1:"), "&1 /home/u/trip, 2.qlr");
  // Names that would make nested groups are refused.
  EXPECT_FALSE(SaveSetting(kApplication, "Default", "a/b", "x"));
  EXPECT_FALSE(SaveSetting(kApplication, "De\\fault", "a", "x"));
}

// QSettings takes an unquoted value with commas for a list of strings. The load has to give back
// one text with its commas, and the same text must reach AdcParameters[0].
TEST_F(SettingsTest, HandTypedListReadsAsOneText) {
  writeIni("[Startup]\nGprsADC1=0,0,12.5,24.0,Volts\n");
  Load_Settings();
  EXPECT_EQ(GprsAdc1Scale, "0,0,12.5,24.0,Volts");
  EXPECT_EQ(AdcParameters[0], GprsAdc1Scale);
}

TEST_F(SettingsTest, ConfigFolderFollowsTheOverride) {
  EXPECT_EQ(registry::settingsFile(kApplication), dir.path() + "/settings.ini");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  // With the override gone, XDG_CONFIG_HOME decides, and the program's own folder name is added
  // below it. The override itself is used as it stands, with no folder added.
  qunsetenv("QLR_CONFIG_DIR");
  qputenv("XDG_CONFIG_HOME", "/tmp/qlr-xdg-test");
  EXPECT_EQ(registry::settingsFile(kApplication), "/tmp/qlr-xdg-test/Quillorant/settings.ini");
  // Later tests of this program must not fall back on the user's own folder.
  if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(SettingsTest, FirstSaveMakesTheFolder) {
  // Neither "new" nor the folder inside it exists yet, so the save has to make both levels. The
  // secret file must then land in the same folder.
  const QString folder = dir.path() + "/new/Quillorant";
  qputenv("QLR_CONFIG_DIR", folder.toUtf8());
  registry::closeAll();
  EXPECT_TRUE(SaveSetting(kApplication, "Startup", "check1", " 2"));
  EXPECT_TRUE(QFileInfo::exists(folder + "/settings.ini"));
  EXPECT_TRUE(secrets::Store("GM_Key", "k"));
  EXPECT_TRUE(QFileInfo(secrets::fallbackFile()).absolutePath() == folder);
}

TEST_F(SettingsTest, SecretFileIsTheUsersAlone) {
  ASSERT_TRUE(secrets::Store("device password", "p=w d\n2"));
  ASSERT_TRUE(secrets::Store("GM_Key", "k"));
  const QFileInfo info(secrets::fallbackFile());
  ASSERT_TRUE(info.exists());
  // Every permission bit of group and others; the check below wants none of them set, while the
  // owner can still read.
  const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                      QFile::WriteOther | QFile::ExeOther;
  EXPECT_EQ(info.permissions() & others, QFile::Permissions());
  EXPECT_TRUE(info.permissions() & QFile::ReadOwner);
  QFile f(secrets::fallbackFile());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_FALSE(f.readAll().contains("p=w"));  // not even readable at a glance
  EXPECT_EQ(secrets::Read("device password"), "p=w d\n2");
  // Storing an empty text clears that secret alone: it reads back as empty and GM_Key keeps its
  // value.
  EXPECT_TRUE(secrets::Store("device password", ""));
  EXPECT_EQ(secrets::Read("device password"), "");
  EXPECT_EQ(secrets::Read("GM_Key"), "k");
  EXPECT_TRUE(secrets::Remove("GM_Key"));
  // GM_Key was the last secret left, so removing it takes the file away too and leaves no empty
  // one behind.
  EXPECT_FALSE(QFileInfo::exists(secrets::fallbackFile()));
}

// Lines that cannot be understood count as no secret instead of failing the read. They must not
// get in the way of a later Store under the same name either, which has to read back its new
// value.
TEST_F(SettingsTest, DamagedSecretFileReadsAsNoSecret) {
  QDir().mkpath(dir.path());
  QFile f(secrets::fallbackFile());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("R01fS2V5 !!!not base64!!!\n\x01\x02\n R01fS2V5\nR01fS2V5\n");
  f.close();
  EXPECT_EQ(secrets::Read("GM_Key"), "");
  EXPECT_TRUE(secrets::Store("GM_Key", "new"));
  EXPECT_EQ(secrets::Read("GM_Key"), "new");
}

TEST_F(SettingsTest, KeyringOrItsFallbackKeepsTheSecret) {
  // With the keyring allowed: whichever answers, the secret comes back and never
  // reaches the settings file.
  qunsetenv("QLR_SECRETS");
  Load_Settings();
  WebMapKey = "keyring-or-file";
  Save_Settings();
  EXPECT_FALSE(iniText().contains("keyring-or-file"));
  // Cleared so that the value compared below can only have come from the secret store.
  WebMapKey.clear();
  Load_Settings();
  EXPECT_EQ(WebMapKey, "keyring-or-file");
  // A real keyring outlives the temporary folder, so the test takes its entry out again.
  EXPECT_TRUE(secrets::Remove("GM_Key"));
  EXPECT_EQ(secrets::Read("GM_Key"), "");
}

// The stored datum 400 is above the library's highest index, so the load must bring it down to
// MaxDatumIndex. The library is then asked for its own datum and grid, which have to agree with
// the program's variables.
TEST_F(SettingsTest, RealLibraryLimitsTheDatum) {
  Use_Library(nullptr);
  desktop_.fonts = QStringList{"A", "Arial"};
  writeIni("[Startup]\nndatum=400\n");
  try {
    qlrlib::bindAll();
  } catch (const qlrlib::LibraryError&) {
  }
  Load_Settings();
  EXPECT_EQ(MaxDatumIndex, qlrlib::GetNumMaxParameters(0));
  EXPECT_GT(MaxDatumIndex, 217);
  EXPECT_EQ(CurrentDatum, MaxDatumIndex);
  EXPECT_EQ(qlrlib::GetSystemVars(0), CurrentDatum);
  EXPECT_GT(SemiMajorAxis, 6e6);
  EXPECT_EQ(qlrlib::GetSystemVars(10), CurrentGrid);
  EXPECT_GT(ZoneExtrapolation, 0);
}

TEST_F(SettingsTest, RealLibraryTakesTheUserGrid) {
  Use_Library(nullptr);
  desktop_.fonts = QStringList{"A", "Arial"};
  // A scale of 0 cannot be used and becomes 1. The origin must end up finite and between -180 and
  // 180.
  writeIni("[Default]\ngrid_scale=0\ngrid_origin=-45\ngrid_east=400000\n");
  Load_Settings();
  EXPECT_DOUBLE_EQ(UserGridScale, 1);
  EXPECT_TRUE(std::isfinite(UserGridOriginY));
  EXPECT_GE(UserGridOriginY, -180);
  EXPECT_LE(UserGridOriginY, 180);
}

TEST_F(SettingsTest, RandomBytesNeverCrashTheLoad) {
  // A fixed seed gives the same 40 files on every run, so a failure can be repeated. It is not
  // reset between files, so they differ from one another.
  std::uint32_t seed = 12345;
  for (int file = 0; file < 40; ++file) {
    QByteArray text;
    const char* pieces[] = {"[Startup]\n", "[Default]\n", "[Maps]\n", "=", "\"", "\\", "@Variant(",
                            "ndatum", "UTCDiff", "baud_rate", "&h", "1e308", ",", "\n", "\0", "\xff"};
    for (int i = 0; i < 300; ++i) {
      seed = seed * 1103515245u + 12345u;
      // The upper half is used because the low bits of such a generator repeat after short
      // periods. The first step gives r = 54236, which is not divisible by 3, so the byte 0xDC is
      // added; a multiple of 3 would add one of the pieces.
      const std::uint32_t r = seed >> 16;
      if (r % 3 == 0) text += pieces[r % 16];
      else text += char(r & 0xFF);
    }
    clearVariables();
    writeIni(text);
    Load_Settings();
    Save_Settings();
    // Whatever the file held, the corrected values must lie in the ranges the rest of the program
    // relies on: a track style from 0 to 32, a known serial speed and a datum of at most 304.
    EXPECT_GE(DefaultTrackStyle, 0);
    EXPECT_LE(DefaultTrackStyle, 32);
    EXPECT_TRUE(isSerialSpeed(GpsBaudRate));
    EXPECT_LE(CurrentDatum, 304);
  }
}

// The file is written by the store itself; QSettings, and the store after a fresh start,
// read every text back as it was.
TEST_F(SettingsTest, WrittenTextsReadBackUnchanged) {
  // Each text strains the INI format in its own way: characters outside ASCII, control characters,
  // a hex digit right after an escaped byte, the @ that QSettings reads as the start of a typed
  // value, separators, and blanks at the ends that an unquoted value would lose.
  const QString texts[] = {
      "São Paulo – café ☕ 𝄞", "two\nlines\tand tab", QString("nul") + QChar(0) + "1f", "\x01" "1a", "@Variant(x)",
      "=;,", "  both ends  ", "\"quoted\"", "back\\slash", "%41 not a key", "", "\r\n",
  };
  // QSettings treats a section called General specially, and blanks and percent signs in names
  // have to be escaped.
  const QString names[] = {"General", "with space", "pct%"};
  int n = 0;
  for (const QString& section : names)
    for (const QString& text : texts) ASSERT_TRUE(SaveSetting(kApplication, section, QString("key %1!").arg(n++), text));
  registry::closeAll();
  QSettings direct(registry::settingsFile(kApplication), QSettings::IniFormat);
  // The count starts over so that the second pass meets the same keys in the same order: 3
  // sections of 12 texts, "key 0!" to "key 35!".
  n = 0;
  for (const QString& section : names)
    for (const QString& text : texts) {
      const QString key = QString("key %1!").arg(n++);
      EXPECT_EQ(GetSetting(kApplication, section, key, "missing"), text) << key.toStdString();
      EXPECT_EQ(direct.value(section + "/" + key).toString(), text) << key.toStdString();
    }
  EXPECT_EQ(direct.status(), QSettings::NoError);
}
