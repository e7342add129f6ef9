// An old map-folder list in the settings ("Maps"/"000MapTilt", folders separated by "|")
// is taken over at the program's first start, put together as the program puts itself
// together: each folder under the maps folder that holds a catalog becomes a vector map
// project, the first one current, and the list gives way to "0", once.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "app/assembly.h"
#include "core/program_state.h"
#include "lang/texts.h"
#include "mainwindow/mainform.h"
#include "core/variables.h"
#include "platform/app/dialogs.h"
#include "platform/app/registry.h"
#include "settings/keys.h"
#include "settings/store.h"
#include "tests/geodesy/vectormap/map_writer.h"
#include "vectormaps/projects.h"

namespace {

void Ensure_App() {
  static int argc = 1;
  static char name[] = "test_mainwindow";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

class MapFolderList : public ::testing::Test {
 protected:
  void SetUp() override {
    Ensure_App();
    ASSERT_TRUE(config_.isValid() && home_.isValid());
    qputenv("QLR_CONFIG_DIR", config_.path().toUtf8());
    qputenv("QLR_HOME", home_.path().toUtf8());
    registry::closeAll();
    MapProjectCount = 0;
    CurrentMapProject = 0;
  }
  void TearDown() override {
    delete MainFormRef;
    registry::closeAll();
  }
  void catalogIn(const char* folder) {
    QDir(home_.path()).mkpath(QStringLiteral("maps/") + QString::fromLatin1(folder));
    QFile f(home_.filePath(QStringLiteral("maps/") + QString::fromLatin1(folder) + QStringLiteral("/index.pjc")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(testmap::buildCatalog({testmap::WCatalogEntry{"x"}}));
  }
  void writeSettings(const QByteArray& text) {
    QFile f(config_.filePath(QStringLiteral("settings.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QString settingsText() {
    registry::closeAll();
    QFile f(config_.filePath(QStringLiteral("settings.ini")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  // The start as the program makes it: the services installed, then the settings read
  // (which bring the main window into being), then the window shown.
  void start() {
    Assemble_Program();
    Load_Language();
    Load_Settings();
    ASSERT_NE(MainFormRef, nullptr);
    Show_Main_Form();
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  QTemporaryDir config_, home_;
  ScriptedDialogs dialogs_;
  ScopedDialogs scripted_{dialogs_};
};

TEST_F(MapFolderList, RegisteredAtTheFirstStartAndThenZero) {
  catalogIn("north");
  catalogIn("south");
  QDir(home_.path()).mkpath(QStringLiteral("maps/empty"));
  writeSettings("[Maps]\n000MapTilt=\"north|empty|../north|south|missing|\"\n");
  start();
  ASSERT_EQ(MapProjectCount, 2);
  EXPECT_EQ(Project_Name(1), QStringLiteral("north"));
  EXPECT_EQ(Project_Name(2), QStringLiteral("south"));
  EXPECT_EQ(CurrentMapProject, 1);
  QComboBox* maps = MainFormRef->Combo2;
  ASSERT_EQ(maps->count(), 3);  // no project, then the two
  EXPECT_EQ(maps->currentIndex(), 1);
  delete MainFormRef;
  const QString stored = settingsText();
  EXPECT_TRUE(stored.contains(QStringLiteral("000MapTilt=0"))) << stored.toStdString();
  EXPECT_TRUE(stored.contains(QStringLiteral("000NumProjects=2"))) << stored.toStdString();

  // The next start finds "0": nothing is registered twice.
  start();
  EXPECT_EQ(MapProjectCount, 2);
}

// A list none of whose folders holds a catalog registers nothing, and is still taken
// over once: it does not come back at every start.
TEST_F(MapFolderList, AListWithoutCatalogsIsTakenOnce) {
  writeSettings("[Maps]\n000MapTilt=\"gone|also gone|\"\n");
  start();
  EXPECT_EQ(MapProjectCount, 0);
  delete MainFormRef;
  EXPECT_TRUE(settingsText().contains(QStringLiteral("000MapTilt=0")));
}

}  // namespace
