#pragma once
// A pseudo-terminal pair: the test keeps the master, the program opens the slave by path.

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "platform/app/registry.h"

struct Pty {
  int master = -1;
  QString slave;
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = QString::fromLocal8Bit(ptsname(master));
    // Raw from the start: no line discipline between the two ends.
    const int fd = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    if (fd >= 0) {
      termios t{};
      tcgetattr(fd, &t);
      cfmakeraw(&t);
      tcsetattr(fd, TCSANOW, &t);
      ::close(fd);
    }
  }
  ~Pty() {
    if (master >= 0) ::close(master);
  }
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;
  bool ok() const { return master >= 0 && !slave.isEmpty(); }
  mutable qint64 sent = 0;  // bytes written to the receiver's end so far
  void Send(const QByteArray& bytes) const {
    sent += bytes.size();
    qsizetype done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(master, bytes.constData() + done, size_t(bytes.size() - done));
      if (n <= 0) break;
      done += n;
    }
  }
  // The speed the slave is set to, as the program left it. Read through the master: the
  // program holds the slave for exclusive use, so a normal user cannot open it again.
  speed_t Speed() const {
    termios t{};
    if (tcgetattr(master, &t) != 0) return B0;
    return cfgetospeed(&t);
  }
  // Makes port number n of the settings name this pseudo-terminal.
  void Map_As_Port(int n) const {
    SaveSetting(QStringLiteral("Quillorant"), QStringLiteral("Ports"), QStringLiteral("COM%1").arg(n), slave);
  }
};
