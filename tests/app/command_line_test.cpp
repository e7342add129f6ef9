// The program's options, answered without a window: on the real program, with a display
// platform that would fail at once, so that a case that started the window shows.

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Case {
  const char* name;
  QStringList args;
  int code;
  const char* out;  // in standard output; null: standard output stays empty
  const char* err;  // in standard error; null: standard error stays empty
};

TEST(CommandLine, OptionsAreAnsweredWithoutAWindow) {
  const char* usage = "Usage: qlr [OPTION]... [FILE]";
  const Case cases[] = {
      {"help", {"--help"}, 0, usage, nullptr},
      {"short help", {"-h"}, 0, usage, nullptr},
      {"help after a file", {"trip.qlr", "--help"}, 0, usage, nullptr},
      {"version", {"--version"}, 0, "qlr " QLR_VERSION "\n", nullptr},
      {"unknown long option", {"--frobnicate"}, 2, nullptr, "unknown option '--frobnicate'"},
      {"unknown short option", {"-x"}, 2, nullptr, "unknown option '-x'"},
      {"unknown option after Qt's", {"-style", "Fusion", "--frobnicate"}, 2, nullptr, "unknown option"},
  };
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("DISPLAY");
  env.remove("WAYLAND_DISPLAY");
  env.insert("QT_QPA_PLATFORM", "xcb");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess qlr;
    qlr.setProcessEnvironment(env);
    qlr.start(QStringLiteral(QLR_BIN_DIR "/qlr"), c.args);
    ASSERT_TRUE(qlr.waitForStarted(-1));
    ASSERT_TRUE(qlr.waitForFinished(-1));
    const QString out = QString::fromLocal8Bit(qlr.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(qlr.readAllStandardError());
    EXPECT_EQ(qlr.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qlr.exitCode(), c.code) << err.toStdString();
    if (c.out) EXPECT_TRUE(out.startsWith(QLatin1String(c.out))) << out.toStdString();
    else EXPECT_TRUE(out.isEmpty()) << out.toStdString();
    if (c.err) {
      EXPECT_TRUE(err.contains(QLatin1String(c.err))) << err.toStdString();
      // The usage follows on standard error.
      EXPECT_TRUE(err.contains(QLatin1String(usage))) << err.toStdString();
    } else {
      EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    }
  }
}

// The help names the file argument and every variable the program reads.
TEST(CommandLine, HelpNamesTheFileAndTheEnvironment) {
  QProcess qlr;
  qlr.start(QStringLiteral(QLR_BIN_DIR "/qlr"), {"--help"});
  ASSERT_TRUE(qlr.waitForFinished(-1));
  const QString out = QString::fromLocal8Bit(qlr.readAllStandardOutput());
  for (const char* word : {"FILE", "QLR_CONFIG_DIR", "QLR_HOME", "QLR_TEMP_ROOT", "QLR_LIBRARY_DIR", "--version"})
    EXPECT_TRUE(out.contains(QLatin1String(word))) << word << " in: " << out.toStdString();
}

}  // namespace
