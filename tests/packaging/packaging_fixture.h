#pragma once
// Helpers of the packaging tests: running outside programs, and a scratch installed tree.

#include "platform/atomic_file.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <filesystem>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Where a symbolic link points, as written in it.
inline QString Link_Target(const QString& path) {
  std::error_code error;
  return QString::fromStdString(std::filesystem::read_symlink(path.toStdString(), error).string());
}

struct Ran {
  int code = -1;  // -1: did not start, crashed or timed out
  QString out, err;
};

inline Ran Run_Program(const QString& program, const QStringList& args,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
               const QString& folder = QString(), int timeoutMs = -1) {
  QProcess p;
  p.setProcessEnvironment(env);
  if (!folder.isEmpty()) p.setWorkingDirectory(folder);
  p.start(program, args);
  Ran r;
  if (!p.waitForStarted(-1)) {
    r.err = program + QStringLiteral(": did not start");
    return r;
  }
  const bool finished = p.waitForFinished(timeoutMs);
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  if (!finished) {
    p.kill();
    p.waitForFinished(10000);
    r.err += program + QStringLiteral(": timed out");
  } else if (p.exitStatus() == QProcess::NormalExit) {
    r.code = p.exitCode();
  }
  return r;
}

// A C program of another developer on the library's header: a datum's name, blank-padded
// into a caller's buffer, and what it prints.
inline constexpr const char* kDatumProgram =
    "#include <qlrmain.h>\n#include <stdio.h>\n#include <string.h>\n"
    "int main(void) {\n"
    "  char name[100];\n  int16_t length = 0;\n"
    "  memset(name, ' ', sizeof name - 1);\n  name[sizeof name - 1] = 0;\n"
    "  int16_t n = GetDatumName(217, name, \"Mean\", \"Mean for\", &length);\n"
    "  printf(\"%d %.*s\\n\", n, (int)length, name);\n"
    "  RestoreEllipsoid();\n"
    "  return 0;\n}\n";
inline constexpr const char* kDatumProgramOutput = "14 WGS 1984 (GPS)|Global Definition\n";

inline bool Write_Bytes(const QString& path, const QByteArray& bytes) { return Write_File_Atomically(path, bytes); }

// Writes kDatumProgram into `folder` and builds it there as `datum` against the header folder
// `include` and the library folder `lib`, with the C flags the library was built with: a
// library built with sanitizers needs their runtime linked into the program.
inline Ran Build_Datum_Program(const QString& folder, const QString& include, const QString& lib) {
  const QString source = folder + "/datum.c";
  if (!Write_Bytes(source, kDatumProgram)) return Ran{-1, {}, "cannot write " + source};
  const QStringList flags = QString::fromUtf8(QLR_C_FLAGS).split(' ', Qt::SkipEmptyParts);
  return Run_Program("cc", flags + QStringList{"-std=c11", "-Wall", "-Wextra", "-Werror", "-I" + include, source, "-o",
                                               folder + "/datum", "-L" + lib, "-lqlrmain", "-Wl,-rpath," + lib,
                                               "-Wl,-rpath-link," + lib + "/qlr"});
}

// `cmake --install` of the build tree, stripped as a package is, into a scratch DESTDIR
// with the prefix /usr.
class InstalledTree {
 public:
  InstalledTree() {
    if (!folder_.isValid()) return;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESTDIR"), folder_.path());
    const Ran r = Run_Program(QStringLiteral(QLR_CMAKE),
                      {QStringLiteral("--install"), QStringLiteral(QLR_BUILD_DIR), QStringLiteral("--prefix"),
                       QStringLiteral("/usr"), QStringLiteral("--strip")},
                      env);
    log_ = r.out + r.err;
    ok_ = r.code == 0;
  }
  bool ok() const { return ok_; }
  const QString& log() const { return log_; }
  QString root() const { return folder_.path(); }
  // Every regular file of the tree (symbolic links left out).
  QStringList files() const {
    QStringList all;
    QDirIterator it(folder_.path(), QDir::Files | QDir::NoSymLinks | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) all << it.next();
    return all;
  }

 private:
  QTemporaryDir folder_;
  bool ok_ = false;
  QString log_;
};
