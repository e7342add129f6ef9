#pragma once
// A private X server for the tests that run the real program on a real display, on a
// display number of its own choosing, and what a user or a window manager does to windows.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QString>

#include "wait_until.h"

// What a tool of the display (xdotool, xprop) writes, once it has ended; run in `env`, which
// names the display.
inline QByteArray Display_Tool(const char* program, const QStringList& args,
                               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(QString::fromLatin1(program), args);
  p.waitForFinished(-1);
  return p.readAllStandardOutput();
}

class XServer {
 public:
  // screen: width x height x depth of its one screen.
  explicit XServer(const char* screen = "1280x1024x24") {
    // -displayfd: the server picks a free display and writes its number. -noreset: without
    // it the server starts over when its last client leaves, and a program that connects
    // while it does finds no display.
    server_.start(QStringLiteral("Xvfb"), {"-displayfd", "1", "-noreset", "-screen", "0", screen, "-nolisten", "tcp"});
    if (!server_.waitForStarted(-1)) return;
    QByteArray number;
    // Until the number's line, or the server's end (then it gave none).
    while (!number.contains('\n') && server_.state() == QProcess::Running) {
      server_.waitForReadyRead(-1);
      number += server_.readAllStandardOutput();
    }
    if (number.contains('\n')) display_ = ":" + QString::fromLatin1(number.trimmed());
  }
  ~XServer() {
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  const QString& display() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

// A window manager (openbox) on a display, as a desktop has one: it gives the focus to the
// windows it maps as its own rules say, and closes the active window on Alt+F4. Running once
// it has announced itself on the root window and holds its key bindings for the keys that
// xdotool types.
class WindowManager {
 public:
  explicit WindowManager(const QString& display) {
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert(QStringLiteral("DISPLAY"), display);
    manager_.setProcessEnvironment(env_);
    manager_.start(QStringLiteral("openbox"), {});
    if (!manager_.waitForStarted(-1)) return;
    Wait_Until([&] { return !running() || run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"); }, 50);
    // The first key xdotool types moves the server's keyboard to its test device, and the
    // manager takes all its key bindings up again on that change: a key that comes while
    // it does goes past the manager to the window, so an Alt+F4 typed first could close
    // nothing. A Shift typed here has it done, and the manager's answer to a request sent
    // after the Shift (one desktop) shows that it has: it handles both in turn. The request
    // is sent again until it is answered, as one that comes while the manager still sets
    // itself up may be lost.
    run("xdotool", {"key", "shift"});
    Wait_Until([&] {
      if (!running()) return true;
      run("xdotool", {"set_num_desktops", "1"});
      return run("xprop", {"-root", "_NET_NUMBER_OF_DESKTOPS"}).trimmed().endsWith(" = 1");
    }, 50);
  }
  ~WindowManager() {
    manager_.terminate();
    if (!manager_.waitForFinished(5000)) manager_.kill();
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool running() const { return manager_.state() == QProcess::Running; }

 private:
  QByteArray run(const char* program, const QStringList& args) const { return Display_Tool(program, args, env_); }
  QProcessEnvironment env_;
  QProcess manager_;
};
