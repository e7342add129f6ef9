#pragma once
// A private X server for the tests that run the real program on a real display, on a
// display number of its own choosing, and what a user or a window manager does to windows.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include "wait_until.h"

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
// it has announced itself on the root window.
class WindowManager {
 public:
  explicit WindowManager(const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    manager_.setProcessEnvironment(env);
    manager_.start(QStringLiteral("openbox"), {});
    if (!manager_.waitForStarted(-1)) return;
    Wait_Until([&] {
      if (manager_.state() != QProcess::Running) return true;
      QProcess ask;
      ask.setProcessEnvironment(env);
      ask.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
      ask.waitForFinished(-1);
      return ask.readAllStandardOutput().contains("window id");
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
  QProcess manager_;
};
