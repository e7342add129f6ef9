#pragma once
// Outside programs that check the tables and sheets, and small file helpers.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>


inline QByteArray File_Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool Put_File(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs a program and gives its standard output (UTF-8); empty with *ok false on failure.
inline QString Run_Tool(const QString& program, const QStringList& args, bool* ok = nullptr, int timeoutMs = -1) {
  QProcess p;
  p.start(program, args);
  const bool done = p.waitForFinished(timeoutMs);
  if (ok) *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QString Find_Tool(const char* name) { return QStandardPaths::findExecutable(QString::fromLatin1(name)); }
