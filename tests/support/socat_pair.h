#pragma once
// Two pseudo-terminals joined by socat and linked by name in a folder of the test's own: the
// program opens "ours" as one of its numbered ports, a scripted unit or the test itself the
// other end. linked() is false when socat did not start or made no links. At the end socat
// is stopped and the port's mapping goes.

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/app/registry.h"
#include "wait_until.h"

class SocatPair {
 public:
  explicit SocatPair(const QString& folder) : ours_(folder + "/ours"), theirs_(folder + "/theirs") {
    socat_.start(QStringLiteral("socat"), {"pty,raw,echo=0,link=" + ours_, "pty,raw,echo=0,link=" + theirs_});
    if (!socat_.waitForStarted(-1)) return;
    Wait_Until([&] { return linked() || socat_.state() != QProcess::Running; });
  }
  ~SocatPair() {
    if (port_) DeleteSetting(QStringLiteral("Quillorant"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port_));
    socat_.kill();
    socat_.waitForFinished(5000);
  }
  SocatPair(const SocatPair&) = delete;
  SocatPair& operator=(const SocatPair&) = delete;

  bool linked() const { return QFileInfo::exists(ours_) && QFileInfo::exists(theirs_); }
  // The pseudo-terminals themselves, behind the links.
  QString ours() const { return QFileInfo(ours_).canonicalFilePath(); }
  QString theirs() const { return QFileInfo(theirs_).canonicalFilePath(); }
  // Port number n of the settings names our end, until the pair ends.
  void Map_As_Port(int n) {
    port_ = n;
    SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n), ours());
  }

 private:
  QString ours_, theirs_;
  QProcess socat_;
  int port_ = 0;
};
