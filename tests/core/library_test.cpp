// The binder against the real libqlrmain.so, a folder without it, and a library without
// the exports; and the program's own start through it.

#include "core/library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

class Binder : public ::testing::Test {
 protected:
  void SetUp() override { qlrlib::unload(); }
  void TearDown() override {
    qlrlib::unload();
    unsetenv("QLR_LIBRARY_DIR");
  }
  static void useFolder(const QString& folder) { setenv("QLR_LIBRARY_DIR", folder.toLocal8Bit().constData(), 1); }
};

TEST_F(Binder, BindsTheBuiltLibrary) {
  useFolder(QLR_BIN_DIR);
  EXPECT_EQ(qlrlib::libraryPath(), std::string(QLR_BIN_DIR) + "/libqlrmain.so");
  EXPECT_NO_THROW(qlrlib::bindAll());

  std::string name(100, ' ');
  int16_t length = 0;
  EXPECT_EQ(qlrlib::GetDatumName(217, name.data(), "Mean", "Mean for", &length), 14);
  EXPECT_EQ(name.substr(0, size_t(length)), "WGS 1984 (GPS)|Global Definition");

  EXPECT_EQ(qlrlib::LoadSystemVars(0, 153), 0);
  EXPECT_EQ(qlrlib::GetSystemVars(1), 1);
  double lat = 51.5, lon = -0.1;
  qlrlib::ConvDatum(&lat, &lon, 153, 217);
  EXPECT_NEAR(lat, 51.500457708, 1e-9);
  qlrlib::RestoreEllipsoid();
  EXPECT_EQ(qlrlib::LoadSystemVars(0, 217), 0);
}

TEST_F(Binder, DefaultFolderIsTheProgramsOwn) {
  unsetenv("QLR_LIBRARY_DIR");
  // The test programs are built next to the library.
  EXPECT_EQ(QDir(QString::fromStdString(qlrlib::libraryPath())).canonicalPath(),
            QDir(QStringLiteral(QLR_BIN_DIR "/libqlrmain.so")).canonicalPath());
}

TEST_F(Binder, MissingLibraryNamesTheFile) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  useFolder(empty.path());
  try {
    qlrlib::GetSystemVars(0);
    FAIL() << "no error";
  } catch (const qlrlib::LibraryError& error) {
    EXPECT_NE(std::string(error.what()).find(empty.path().toStdString() + "/libqlrmain.so"), std::string::npos)
        << error.what();
  }
  // Still no crash on a second try, and the same clear error.
  EXPECT_THROW(qlrlib::ConvDatum(nullptr, nullptr, 1, 2), qlrlib::LibraryError);
}

TEST_F(Binder, MissingExportNamesTheExport) {
  // Any real shared library without our exports stands in: the C library itself.
  Dl_info info{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&std::abort), &info), 0);
  QTemporaryDir folder;
  ASSERT_TRUE(QFile::link(QString::fromLocal8Bit(info.dli_fname), folder.filePath("libqlrmain.so")));
  useFolder(folder.path());
  try {
    qlrlib::GetEllipsoidName(1, nullptr);
    FAIL() << "no error";
  } catch (const qlrlib::LibraryError& error) {
    EXPECT_NE(std::string(error.what()).find("GetEllipsoidName"), std::string::npos) << error.what();
  }
}

TEST(Program, StartsWithTheLibraryIntoItsMainWindow) {
  QTemporaryDir config, home;
  QProcess qlr;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QLR_CONFIG_DIR"), config.path());
  env.insert(QStringLiteral("QLR_HOME"), home.path());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  qlr.setProcessEnvironment(env);
  qlr.start(QStringLiteral(QLR_BIN_DIR "/qlr"), {});
  ASSERT_TRUE(qlr.waitForStarted(-1));
  // A running program waits for its user: it has not ended after a while.
  EXPECT_FALSE(qlr.waitForFinished(3000)) << qlr.readAllStandardError().toStdString();
  qlr.kill();
  qlr.waitForFinished(30000);
}

TEST(Program, SaysSoWhenTheLibraryIsMissing) {
  QTemporaryDir empty;
  QProcess qlr;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QLR_LIBRARY_DIR"), empty.path());
  qlr.setProcessEnvironment(env);
  qlr.start(QStringLiteral(QLR_BIN_DIR "/qlr"), {});
  ASSERT_TRUE(qlr.waitForFinished(-1));
  EXPECT_EQ(qlr.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(qlr.exitCode(), 1);
  const QString message = QString::fromLocal8Bit(qlr.readAllStandardError());
  EXPECT_TRUE(message.contains(QStringLiteral("libqlrmain.so"))) << message.toStdString();
}

}  // namespace
