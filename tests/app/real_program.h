#pragma once
// The real program run as a user runs it: on a private X display, with every per-user
// folder in a home of the test's own, its windows found by their titles and keys sent to
// them as a user types them.

#include "support/wait_until.h"
#include "support/xserver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <memory>

inline QString Xdotool(const QStringList& args, const QString& display) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", display);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("xdotool"), args);
  p.waitForFinished(-1);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// Polls until the probe gives a non-empty answer or the program ends.
inline QString Wait_For(const std::function<QString()>& probe, QProcess& program) {
  QString answer;
  Wait_Until([&] {
    if (program.state() != QProcess::Running) return true;
    answer = probe();
    // Waiting on the program, so that its end is seen at once.
    return !answer.isEmpty() || program.waitForFinished(100);
  });
  return answer;
}

class RealProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { x_ = new XServer(); }
  static void TearDownTestSuite() {
    delete x_;
    x_ = nullptr;
  }

  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool"})
      ASSERT_FALSE(QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) << tool << " is needed";
    ASSERT_FALSE(x_->display().isEmpty()) << "no display from Xvfb";
    ASSERT_TRUE(home_.isValid());
    for (const char* d : {"config", "data", "tmp", "run", "xdg-data", "xdg-config", "xdg-cache", "xdg-state"})
      ASSERT_TRUE(QDir().mkpath(home_.filePath(QLatin1String(d))));
    QFile::setPermissions(home_.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }

  QString autosave() const { return home_.filePath("data/autosave.qlr"); }
  QString settings() const { return home_.filePath("config/settings.ini"); }
  QStringList tempFolders() const {
    return QDir(home_.filePath("tmp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  const QString& display() const { return x_->display(); }

  // extra: variables set for this start only.
  std::unique_ptr<QProcess> start(const QStringList& args, const QMap<QString, QString>& extra = {}) const {
    auto qlr = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_.path());
    env.insert("QLR_CONFIG_DIR", home_.filePath("config"));
    env.insert("QLR_HOME", home_.filePath("data"));
    env.insert("QLR_TEMP_ROOT", home_.filePath("tmp"));
    env.insert("XDG_RUNTIME_DIR", home_.filePath("run"));
    for (const char* d : {"data", "config", "cache", "state"})
      env.insert(QStringLiteral("XDG_%1_HOME").arg(QString::fromLatin1(d).toUpper()), home_.filePath("xdg-" + QString(d)));
    env.insert("DISPLAY", x_->display());
    env.insert("QT_QPA_PLATFORM", "xcb");
    for (auto it = extra.begin(); it != extra.end(); ++it) env.insert(it.key(), it.value());
    qlr->setProcessEnvironment(env);
    qlr->setWorkingDirectory(home_.path());
    qlr->start(QStringLiteral(QLR_BIN_DIR "/qlr"), args);
    return qlr;
  }

  // The window of this program whose whole title is caption (two copies may show the same),
  // once it shows: a window that exists but is not yet mapped cannot take the focus, and
  // the keys typed into it would reach another.
  QString window(const QString& caption, QProcess& qlr) const {
    const QString pattern = "^" + QRegularExpression::escape(caption) + "$";
    const QString pid = QString::number(qlr.processId());
    return Wait_For(
        [&] {
          return Xdotool({"search", "--all", "--onlyvisible", "--pid", pid, "--name", pattern}, x_->display())
              .section('\n', 0, 0);
        },
        qlr);
  }
  // Waits until the program has no window with that title.
  void windowGone(const QString& caption, QProcess& qlr) const {
    const QString pattern = "^" + QRegularExpression::escape(caption) + "$";
    const QString pid = QString::number(qlr.processId());
    Wait_For(
        [&] {
          return Xdotool({"search", "--all", "--pid", pid, "--name", pattern}, x_->display()).isEmpty() ? "gone" : "";
        },
        qlr);
  }

  // Keys typed into the window, as a user types them.
  void type(const QString& window, const QStringList& keys) const {
    Xdotool({"windowfocus", "--sync", window}, x_->display());
    Xdotool(QStringList{"key", "--clearmodifiers"} + keys, x_->display());
  }

  // Keys typed into a window they close, until it is gone: typed the moment the window
  // shows, they can be lost before the program has taken the focus (the window then stays
  // up, waiting), and a user who sees nothing happen presses them again. Typed again only
  // while this very window still shows, after a wait of some thirty polls.
  void typeUntilGone(const QString& window, const QStringList& keys, QProcess& qlr) const {
    const QString pid = QString::number(qlr.processId());
    int polls = 0;
    Wait_For(
        [&]() -> QString {
          const QStringList shown =
              Xdotool({"search", "--all", "--onlyvisible", "--pid", pid, "--name", "."}, x_->display()).split('\n');
          if (!shown.contains(window)) return QStringLiteral("gone");
          if (polls++ % 30 == 0) type(window, keys);
          return {};
        },
        qlr);
  }

  // Sends the signal and waits for the end; the exit code, or -1.
  static int end(QProcess& qlr, int signal) {
    ::kill(pid_t(qlr.processId()), signal);
    return exitCode(qlr);
  }
  // The exit code once the program has ended by itself, or -1 for a crash.
  static int exitCode(QProcess& qlr) {
    if (!qlr.waitForFinished(-1)) return -1;
    return qlr.exitStatus() == QProcess::NormalExit ? qlr.exitCode() : -1;
  }

  QTemporaryDir home_;
  static XServer* x_;
};
inline XServer* RealProgram::x_ = nullptr;
