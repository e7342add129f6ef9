// The system's opener and an address of a scheme that no program on the machine is
// registered for (the trash on a machine without a file manager): it counts as not opened
// and nothing is started for it. The desktop's query and opener are stand-in scripts on PATH.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/app/desktop.h"

namespace {

void writeScript(const QString& path, const QByteArray& body) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("#!/bin/sh\n" + body);
  f.close();
  ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SystemDesktop, AnAddressThatNoProgramOpensIsNotOpened) {
  static int argc = 1;
  static char name[] = "test_platform";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QByteArray folder = QFile::encodeName(bin.path());
  // The query names no program for the scheme; the opener notes what it was asked to open.
  writeScript(bin.filePath("xdg-mime"), "echo \"$*\" >> '" + folder + "/asked'\nexit 0\n");
  writeScript(bin.filePath("xdg-open"), "echo \"$*\" >> '" + folder + "/opened'\n");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", folder + ":" + path);
  EXPECT_FALSE(System_Desktop().Open_Url(QUrl(QStringLiteral("trash:///"))));
  qputenv("PATH", path);
  EXPECT_EQ(bytesOf(bin.filePath("asked")), "query default x-scheme-handler/trash\n");
  EXPECT_FALSE(QFile::exists(bin.filePath("opened")));
}

}  // namespace
