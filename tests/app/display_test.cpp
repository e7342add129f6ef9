// Without a display the program says so and ends with code 1, before Qt would abort; a
// platform that needs no display (offscreen) starts as before.

#include "app/display.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>
#include <map>

namespace {

// Display_Missing gets its arguments and a lookup function from each case, so the display
// variables of the machine running the test have no influence.
TEST(Display, MissingOnlyWhenNoPlatformQtWouldTryCanConnect) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  const std::string withSocket = runtime.filePath("with").toStdString();
  ASSERT_TRUE(QDir().mkpath(runtime.filePath("with")));
  // The server has to live until the loop is over, because closing it removes the socket that the
  // default-socket case depends on.
  QLocalServer wayland;  // a socket where the Wayland client looks when no name is set
  ASSERT_TRUE(wayland.listen(runtime.filePath("with/wayland-0")));
  const std::string without = runtime.path().toStdString();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool missing;
  };
  // The rows fix an order of precedence: the platform option beats QT_QPA_PLATFORM, and a named
  // platform looks only at its own display, so xcb with just WAYLAND_DISPLAY set is missing one.
  // In a list, one entry that needs no display is enough, and after "--" nothing is read as an
  // option.
  const Case cases[] = {
      {"nothing set", {}, {}, true},
      {"X11 named", {}, {{"DISPLAY", ":0"}}, false},
      {"Wayland named", {}, {{"WAYLAND_DISPLAY", "wayland-1"}}, false},
      {"Wayland's default socket", {}, {{"XDG_RUNTIME_DIR", withSocket}}, false},
      {"an empty runtime folder", {}, {{"XDG_RUNTIME_DIR", without}}, true},
      {"xcb without a display", {}, {{"QT_QPA_PLATFORM", "xcb"}, {"WAYLAND_DISPLAY", "wayland-1"}}, true},
      {"xcb with a display option", {"-display", ":1"}, {{"QT_QPA_PLATFORM", "xcb"}}, false},
      {"xcb with its own options", {}, {{"QT_QPA_PLATFORM", "xcb:nograb"}, {"DISPLAY", ":0"}}, false},
      {"wayland without a compositor", {}, {{"QT_QPA_PLATFORM", "wayland"}, {"DISPLAY", ":0"}}, true},
      {"a list with a way out", {}, {{"QT_QPA_PLATFORM", "wayland;offscreen"}}, false},
      {"offscreen", {}, {{"QT_QPA_PLATFORM", "offscreen"}}, false},
      {"minimal", {}, {{"QT_QPA_PLATFORM", "minimal"}}, false},
      {"offscreen by option", {"-platform", "offscreen"}, {}, false},
      {"offscreen by option with =", {"--platform=offscreen"}, {{"QT_QPA_PLATFORM", "xcb"}}, false},
      {"the option before the variable", {"-platform", "xcb"}, {{"QT_QPA_PLATFORM", "offscreen"}}, true},
      {"a file after the options", {"--", "-platform", "offscreen"}, {}, true},
      {"separators only", {}, {{"QT_QPA_PLATFORM", ";"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unset variable comes back as an empty string, so the function under test cannot tell the
    // two apart.
    const auto env = [&c](const char* name) {
      const auto it = c.env.find(name);
      return it == c.env.end() ? std::string() : it->second;
    };
    EXPECT_EQ(Display_Missing(c.args, env), c.missing);
  }
}

// The real program in an environment of the test's own.
class NoDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    for (const char* d : {"config", "data", "tmp", "run"}) ASSERT_TRUE(QDir().mkpath(home_.filePath(d)));
    // A runtime folder is expected to be open to its owner alone; Qt complains on standard error
    // about other permissions.
    QFile::setPermissions(home_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QProcessEnvironment environment(const std::map<QString, QString>& set) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The display variables of the session are removed first, or the program would find a real
    // display and open its window.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("HOME", home_.path());
    env.insert("QLR_CONFIG_DIR", home_.filePath("config"));
    env.insert("QLR_HOME", home_.filePath("data"));
    env.insert("QLR_TEMP_ROOT", home_.filePath("tmp"));
    env.insert("XDG_RUNTIME_DIR", home_.filePath("run"));
    // The case's own values go in last, so they win over the defaults above.
    for (const auto& [name, value] : set) env.insert(name, value);
    return env;
  }
  QTemporaryDir home_;
};

// A display number no server answers on here.
QString Unused_Display() {
  // Both the socket and the lock file must be absent, since either one can mark a number as taken.
  // If 901 is free the result is ":901".
  for (int n = 901;; ++n)
    if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
      return QStringLiteral(":%1").arg(n);
}

TEST_F(NoDisplay, TheProgramSaysSoAndEndsWithCodeOne) {
  struct Case {
    const char* name;
    std::map<QString, QString> env;
  };
  const Case cases[] = {
      {"no platform named", {}},
      {"xcb", {{"QT_QPA_PLATFORM", "xcb"}}},
      {"wayland", {{"QT_QPA_PLATFORM", "wayland"}}},
      // Named, but no server there: Qt's own failure is turned into the same end.
      {"a display nobody serves", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", Unused_Display()}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess qlr;
    qlr.setProcessEnvironment(environment(c.env));
    qlr.start(QStringLiteral(QLR_BIN_DIR "/qlr"), QStringList{});
    ASSERT_TRUE(qlr.waitForStarted(-1));
    ASSERT_TRUE(qlr.waitForFinished(-1));
    const QString err = QString::fromLocal8Bit(qlr.readAllStandardError());
    // An abort inside Qt would end the process by a signal and show as CrashExit, so this check
    // and the exit code together prove an orderly end.
    EXPECT_EQ(qlr.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(qlr.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("qlr: no display found"))) << err.toStdString();
    EXPECT_TRUE(qlr.readAllStandardOutput().isEmpty());
  }
}

// Offscreen needs no display, by the variable or by Qt's option: the program starts, and
// ends by a signal as it does on a display.
TEST_F(NoDisplay, OffscreenStillStarts) {
  const std::pair<const char*, std::pair<std::map<QString, QString>, QStringList>> cases[] = {
      {"by the variable", {{{"QT_QPA_PLATFORM", "offscreen"}}, {}}},
      {"by the option", {{}, {"-platform", "offscreen"}}},
  };
  for (const auto& [name, how] : cases) {
    SCOPED_TRACE(name);
    // Both cases share one home folder. Without this removal the file left by the first run would
    // satisfy the last check of the second.
    QFile::remove(home_.filePath("config/settings.ini"));
    QProcess qlr;
    qlr.setProcessEnvironment(environment(how.first));
    qlr.start(QStringLiteral(QLR_BIN_DIR "/qlr"), how.second);
    ASSERT_TRUE(qlr.waitForStarted(-1));
    // The main window makes the copy's temporary folder: the start went through.
    Wait_Until([&] {
      // The wait also ends when the process does, so a failed start cannot hang the test;
      // waitForFinished(10) doubles as the pause between looks at the folder.
      return !QDir(home_.filePath("tmp")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) ||
             qlr.waitForFinished(10);
    });
    // Tells the two ways out of the wait apart: a program that has already ended fails here, with
    // its error output shown.
    ASSERT_EQ(qlr.state(), QProcess::Running) << qlr.readAllStandardError().toStdString();
    ::kill(pid_t(qlr.processId()), SIGTERM);
    ASSERT_TRUE(qlr.waitForFinished(-1));
    // SIGTERM left to its default action would give CrashExit, so a normal exit with code 0 shows
    // that the program handled the signal and shut down itself.
    EXPECT_EQ(qlr.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(qlr.exitCode(), 0) << qlr.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(home_.filePath("config/settings.ini")));
  }
}

}  // namespace
