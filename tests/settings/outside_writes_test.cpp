// Another program writes the settings file while this one runs: the user adds a [Ports]
// section by hand, as the README tells, a tool rewrites the file by rename, a second copy of
// the program writes its own keys. The program's write at exit puts in only the keys it
// writes, into the file as it is at that moment, and every other key and section stays.

#include "fixture.h"

#include <QSaveFile>
#include <QSettings>

#include <functional>

using namespace settings;

namespace {

QString stored(const QString& key) {
  QSettings direct(registry::settingsFile(kApplication), QSettings::IniFormat);
  return direct.value(key, QStringLiteral("<missing>")).toString();
}

// The bytes of the file after the other program's change.
using Change = std::function<QByteArray(const QByteArray& before)>;

// How the other program puts them there.
void Append_In_Place(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}
void Replace_By_Rename(const QString& path, const QByteArray& bytes) {
  QSaveFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  ASSERT_TRUE(f.commit());
}

}  // namespace

TEST_F(SettingsTest, KeysAndSectionsAddedWhileRunningAreKeptAtExit) {
  struct Case {
    const char* name;
    void (*write)(const QString&, const QByteArray&);
  };
  const Case cases[] = {{"edited in place", &Append_In_Place}, {"replaced by rename", &Replace_By_Rename}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearVariables();
    writeIni("[Startup]\nbaud_rate=4800  \nUTCDiff=-60\n");
    Load_Settings();
    ASSERT_EQ(GpsBaudRate, "4800  ");
    // While the program runs, the user adds a port, a key of their own in a section the
    // program writes, and changes a key that the program owns.
    const QString path = registry::settingsFile(kApplication);
    QByteArray text = iniText();
    text.replace("UTCDiff=-60", "UTCDiff=-120\nnote=kept by hand");
    text += "\n[Ports]\nCOM3=/dev/ttyUSB0\n";
    c.write(path, text);
    // A port named while the program runs is found without a restart.
    EXPECT_EQ(GetSetting(kApplication, "Ports", "COM3"), "/dev/ttyUSB0");
    GpsBaudRate = "19200 ";
    Save_Settings();
    EXPECT_EQ(stored("Ports/COM3"), "/dev/ttyUSB0");
    EXPECT_EQ(stored("Startup/note"), "kept by hand");
    // The keys the program writes are the run's.
    EXPECT_EQ(stored("Startup/baud_rate"), "19200 ");
    EXPECT_EQ(stored("Startup/UTCDiff"), "-60");
    EXPECT_EQ(stored("Maps/000NumProjects").isEmpty(), false);
  }
}

// What another program writes between two writes of a batch (the program's save of every
// key is one) stays too: the batch's keys go into the file as it is when the batch ends.
TEST_F(SettingsTest, AWriteWhileABatchIsOpenIsKept) {
  writeIni("[Startup]\nicone=-1\n");
  {
    registry::Batch batch;
    ASSERT_TRUE(SaveSetting(kApplication, "Startup", "icone", " 0"));
    Replace_By_Rename(registry::settingsFile(kApplication), "[Startup]\nicone=-1\n[Other]\nfrom=second copy\n");
    ASSERT_TRUE(SaveSetting(kApplication, "Default", "wlin", " 2"));
    // The program's own change is seen before it reaches the file.
    EXPECT_EQ(GetSetting(kApplication, "Startup", "icone"), " 0");
    EXPECT_EQ(GetSetting(kApplication, "Other", "from"), "second copy");
  }
  EXPECT_EQ(stored("Startup/icone"), " 0");
  EXPECT_EQ(stored("Default/wlin"), " 2");
  EXPECT_EQ(stored("Other/from"), "second copy");
}

// A file replaced within the same moment by one of the same size is still read again.
TEST_F(SettingsTest, AFileOfTheSameSizeAndTimeIsReadAgain) {
  const QString path = registry::settingsFile(kApplication);
  Replace_By_Rename(path, "[Ports]\nCOM3=/dev/ttyUSB0\n");
  ASSERT_EQ(GetSetting(kApplication, "Ports", "COM3"), "/dev/ttyUSB0");
  const QDateTime time = QFileInfo(path).lastModified();
  Replace_By_Rename(path, "[Ports]\nCOM3=/dev/ttyUSB1\n");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
  f.close();
  EXPECT_EQ(GetSetting(kApplication, "Ports", "COM3"), "/dev/ttyUSB1");
  ASSERT_TRUE(SaveSetting(kApplication, "Startup", "icone", "-1"));
  EXPECT_EQ(stored("Ports/COM3"), "/dev/ttyUSB1");
}

// The reset at exit takes the program's two sections and leaves the rest: the projects
// ("Maps") and what the user added while the program ran.
TEST_F(SettingsTest, TheResetAtExitLeavesASectionAddedWhileRunning) {
  writeIni("[Startup]\nicone=-1\n");
  Load_Settings();
  Append_In_Place(registry::settingsFile(kApplication), iniText() + "\n[Ports]\nCOM1=/dev/ttyACM0\n");
  Save_Settings();
  ResetSettingsOnExit = -1;
  Reset_Settings_At_Exit();
  EXPECT_EQ(stored("Ports/COM1"), "/dev/ttyACM0");
  EXPECT_EQ(stored("Startup/icone"), "<missing>");
  EXPECT_NE(stored("Maps/000NumProjects"), "<missing>");
}

// The file gone while the program runs (deleted by hand): the program writes its own keys
// into a new one, and nothing of the old comes back.
TEST_F(SettingsTest, AFileDeletedWhileRunningIsWrittenAnewWithTheProgramsKeys) {
  writeIni("[Startup]\nicone=-1\n[Ports]\nCOM1=/dev/ttyACM0\n");
  Load_Settings();
  ASSERT_TRUE(QFile::remove(registry::settingsFile(kApplication)));
  Save_Settings();
  EXPECT_EQ(stored("Startup/icone"), "-1");
  EXPECT_EQ(stored("Ports/COM1"), "<missing>");
}
