#pragma once
// The Garmin receiver simulator (garmin_sim.py) on its own pseudo-terminal, mapped as a
// numbered serial port; what it received is read back from its log.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/app/registry.h"
#include "support/wait_until.h"

class Simulator {
 public:
  explicit Simulator(const QString& profile, const QStringList& extra = {}) {
    const QString folder = QFileInfo(QStringLiteral(QLR_SIMULATOR)).absolutePath();
    log_ = dir_.filePath(QStringLiteral("sim.log"));
    QStringList args{QStringLiteral(QLR_SIMULATOR), QStringLiteral("--profile"),
                     folder + QStringLiteral("/profiles/") + profile + QStringLiteral(".json"), QStringLiteral("--log"),
                     log_};
    process_.start(QStringLiteral(QLR_PYTHON), args + extra);
    if (process_.waitForStarted(-1) && process_.waitForReadyRead(-1))
      tty_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
  }
  ~Simulator() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(2000);
  }
  bool ok() const { return !tty_.isEmpty(); }
  QString Tty() const { return tty_; }
  void Map_As_Port(int n) const {
    SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n), tty_);
  }
  // The whole log: what went both ways.
  QString Log() const {
    QFile f(log_);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
  }
  // "RX <id> <hex>" lines: the packets the host sent, as "<id> <hex>".
  QStringList Received() const {
    QStringList out;
    QFile f(log_);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (line.startsWith("RX ")) out << QString::fromLatin1(line.mid(3)).trimmed();
    return out;
  }
  // Commands the receiver never answers (power off, abort) reach its log only when it has
  // read them: wait for one rather than race the simulator.
  bool Wait_For(const QString& packet) const {
    return Wait_Until([&] { return Received().contains(packet); });
  }

 private:
  QTemporaryDir dir_;
  QString log_;
  QString tty_;
  QProcess process_;
};
