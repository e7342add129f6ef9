// ./fuzz.sh's own command line: asked for its usage or given a wrong argument, it says so
// and installs, configures and builds nothing (the programs it would call first are stand-ins
// here that note being called).

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace {

struct Case {
  const char* name;
  QStringList args;
  int code;
  const char* out;  // in standard output; null: it stays empty
  const char* err;  // in standard error; null: it stays empty
};

TEST(FuzzScript, UsageAndWrongArgumentsStartNothing) {
  QTemporaryDir stand_ins;
  ASSERT_TRUE(stand_ins.isValid());
  const QString calls = stand_ins.filePath("calls");
  for (const char* program : {"sudo", "apt-get", "dpkg-query", "cmake", "clang", "ninja"}) {
    QFile f(stand_ins.filePath(QLatin1String(program)));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\necho \"$0 $*\" >> '" + calls.toUtf8() + "'\nexit 1\n");
    f.close();
    ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }
  const char* usage = "./fuzz.sh [minutes] [target]";
  const Case cases[] = {
      {"help", {"--help"}, 0, usage, nullptr},
      {"short help", {"-h"}, 0, usage, nullptr},
      {"unknown option", {"--frobnicate"}, 2, nullptr, "unknown option --frobnicate"},
      {"minutes not a number", {"ten"}, 2, nullptr, "minutes must be a whole number"},
      {"too many arguments", {"1", "gpx", "kml"}, 2, nullptr, "too many arguments"},
  };
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("PATH", stand_ins.path() + ":/usr/bin:/bin");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess fuzz;
    fuzz.setProcessEnvironment(env);
    fuzz.setWorkingDirectory(stand_ins.path());
    fuzz.start(QStringLiteral("bash"), QStringList{QStringLiteral(QLR_SOURCE_DIR "/fuzz.sh")} + c.args);
    ASSERT_TRUE(fuzz.waitForStarted(-1));
    ASSERT_TRUE(fuzz.waitForFinished(-1));
    const QString out = QString::fromUtf8(fuzz.readAllStandardOutput());
    const QString err = QString::fromUtf8(fuzz.readAllStandardError());
    EXPECT_EQ(fuzz.exitCode(), c.code) << err.toStdString();
    if (c.out) {
      EXPECT_TRUE(out.contains(QLatin1String(c.out))) << out.toStdString();
    } else {
      EXPECT_EQ(out, QString());
    }
    if (c.err) {
      EXPECT_TRUE(err.contains(QLatin1String(c.err))) << err.toStdString();
      EXPECT_TRUE(err.contains(QLatin1String(usage))) << err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(calls)) << c.name;
  }
}

}  // namespace
