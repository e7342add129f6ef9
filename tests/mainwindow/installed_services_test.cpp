// After the program's own start-up every service and hook table the running program calls
// has its implementation installed: a member left empty fails here, named by its table and
// its place in the table (counted from 1 in declaration order).

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

#include "app/assembly.h"
#include "mainwindow/command_line.h"
#include "core/coordinates.h"
#include "core/extents.h"
#include "settings/startup.h"
#include "core/trackops.h"
#include "files/file_hooks.h"
#include "files/open_dispatch.h"
#include "images/images.h"
#include "mainwindow/mainform.h"
#include "table/columns.h"
#include "table_walk.h"
#include "tools/find.h"
#include "tracker/protocol/link.h"
#include "tracker/transfers/receive_handler.h"
#include "tracker/transfers/remote_console.h"
#include "vectormaps/projects.h"

namespace {

constexpr const char* kChildFlag = "QLR_STARTUP_WALK_CHILD";

TEST(StartUp, EveryServiceIsInstalledAfterTheProgramStarts) {
  if (qEnvironmentVariableIsSet(kChildFlag)) GTEST_SKIP() << "the parent of the start-up walk";
  // A fresh process: nothing an earlier test installed or replaced can hide a gap.
  QTemporaryDir config, home;
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kChildFlag), QStringLiteral("1"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("QLR_CONFIG_DIR"), config.path());
  env.insert(QStringLiteral("QLR_HOME"), home.path());
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=StartUpChild.*")});
  ASSERT_TRUE(child.waitForStarted(-1) && child.waitForFinished(-1));
  const QString out = QString::fromLocal8Bit(child.readAll());
  EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ] 1 test"))) << out.toStdString();
}

TEST(StartUpChild, WalkTheTables) {
  if (!qEnvironmentVariableIsSet(kChildFlag)) GTEST_SKIP() << "runs as the child of the start-up walk";
  static int argc = 1;
  static char name[] = "qlr";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  (void)app;
  setenv("QLR_LIBRARY_DIR", QLR_BIN_DIR, 1);
  // What main() does.
  Set_Command_Line({});
  Assemble_Program();
  Start_Program();
  ASSERT_NE(MainFormRef, nullptr);
  for (int i = 0; i < 20; ++i) QApplication::processEvents();

  QStringList empty;
  empty << table_walk::Empty_Members("FileHooks", File_Hooks());
  empty << table_walk::Empty_Members("ImageToolLine", Image_Tool_Line());
  EXPECT_TRUE(empty.isEmpty()) << empty.join(QLatin1Char('\n')).toStdString();
  delete MainFormRef;
}

}  // namespace
