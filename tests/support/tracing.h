#pragma once
// strace, for the tests that stop a child at one of its system calls.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

// The path of strace, or empty when it is missing; *allowed is false when the machine
// forbids tracing a child process (a container may), which is its limit, not a fault.
inline QString Find_Strace(bool* allowed) {
  const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
  *allowed = true;
  if (strace.isEmpty()) return strace;
  QProcess probe;
  probe.start(strace, {"-qq", "-o", "/dev/null", "-e", "trace=none", "true"});
  probe.waitForFinished(-1);
  *allowed = !(probe.exitCode() != 0 && probe.readAllStandardError().contains("Operation not permitted"));
  return strace;
}
