// A settings file that cannot be written: the user is told once, in the current language,
// that the settings were not saved, and the old file stays as it was.

#include "fixture.h"

#include "lang/own_texts.h"
#include "platform/app/dialogs.h"
#include "settings/store.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace settings;

TEST_F(SettingsTest, AnUnwritableFileIsToldOnceInTheCurrentLanguage) {
  struct Case {
    bool portuguese;
    bool writable;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.portuguese ? "Portuguese" : "English") + (c.writable ? " writable" : " read-only"));
    if (c.portuguese) Load_Portuguese_Texts();
    else Load_English_Texts();
    registry::closeAll();
    registry::clearWriteFailure();
    writeIni("[Startup]\nUTCDiff=60\n");
    const QString file = registry::settingsFile(kApplication);
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), c.writable ? 0644 : 0444), 0);
    Load_Settings();
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    Save_Settings();
    QStringList shown;
    for (const auto& s : dialogs.shown())
      if (s.kind == ScriptedDialogs::Shown::Kind::Message) shown << s.message.text;
    if (c.writable) {
      EXPECT_EQ(shown, QStringList{});
      EXPECT_NE(iniText(), "[Startup]\nUTCDiff=60\n");
    } else {
      ASSERT_EQ(shown.size(), 1) << "once, not once a key";
      EXPECT_TRUE(shown[0].startsWith(Own_Text(OwnText::SettingsNotSaved))) << shown[0].toStdString();
      EXPECT_EQ(c.portuguese, shown[0].contains(QString::fromUtf8("configurações")));
      EXPECT_EQ(iniText(), "[Startup]\nUTCDiff=60\n");
    }
    ::chmod(QFile::encodeName(file).constData(), 0644);
  }
  Load_English_Texts();
}

// A settings file that is there but cannot be read (its mode changed by hand): the program
// takes the defaults, and its write at exit never replaces the file with its own keys alone.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads any file";
  writeIni("[Startup]\nUTCDiff=60\n[Ports]\nCOM3=/dev/ttyUSB0\n");
  const QString file = registry::settingsFile(kApplication);
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0200), 0);
  Load_Settings();
  ScriptedDialogs dialogs;
  ScopedDialogs scope(dialogs);
  Save_Settings();
  ::chmod(QFile::encodeName(file).constData(), 0644);
  EXPECT_EQ(iniText(), "[Startup]\nUTCDiff=60\n[Ports]\nCOM3=/dev/ttyUSB0\n");
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  EXPECT_TRUE(dialogs.messageTexts()[0].startsWith(Own_Text(OwnText::SettingsNotSaved)));
}
