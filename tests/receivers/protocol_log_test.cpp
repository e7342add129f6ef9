// Where the shared protocol log lives and how it is opened.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "receivers/protocol_log.h"

namespace {

// Points QLR_HOME at a new temporary folder for the length of one test, so the log path is known
// and starts out empty. elsewhere_ holds files outside that folder which links lead to.
class ProtocolLog : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = qgetenv("QLR_HOME");
    qputenv("QLR_HOME", home_.path().toUtf8());
    path_ = home_.filePath(QStringLiteral("~com_log.log"));
  }
  // The old QLR_HOME has to come back: when the process ends, the destructor in own_folders.cpp
  // removes the folder that this variable names.
  void TearDown() override {
    Close_Protocol_Log();
    qputenv("QLR_HOME", saved_);
  }
  // The marker text keeps a file that cannot be opened apart from an empty one, which
  // AnOldLogIsEmptiedAndMadePrivate expects.
  static QByteArray contents(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
  }
  QTemporaryDir home_;
  QTemporaryDir elsewhere_;
  QByteArray saved_;
  QString path_;
};

TEST_F(ProtocolLog, LivesInTheDataFolderAndIsCreatedForTheUserAlone) {
  EXPECT_EQ(QFileInfo(Protocol_Log_Path()).absoluteFilePath(), QFileInfo(path_).absoluteFilePath());
  ASSERT_TRUE(Open_Protocol_Log());
  EXPECT_NE(ProtocolLogOn, 0);
  Write_Protocol_Log(QStringLiteral("line"));
  Close_Protocol_Log();
  // lstat does not follow a symbolic link, so S_ISREG speaks of the path itself.
  struct stat st {};
  ASSERT_EQ(::lstat(QFile::encodeName(path_).constData(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(contents(path_), QByteArray("line\r\n"));
}

TEST_F(ProtocolLog, AnOldLogIsEmptiedAndMadePrivate) {
  {
    QFile old(path_);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier session\r\n");
  }
  // Sets read access for group and others explicitly, whatever the umask gave the new file.
  ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), 0644), 0);
  ASSERT_TRUE(Open_Protocol_Log());
  Close_Protocol_Log();
  EXPECT_EQ(contents(path_), QByteArray());
  EXPECT_EQ(QFileInfo(path_).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(ProtocolLog, ASymbolicLinkAtThePathIsRefusedAndItsTargetUntouched) {
  const QString target = elsewhere_.filePath(QStringLiteral("precious.txt"));
  const QString missing = elsewhere_.filePath(QStringLiteral("not-yet-made.txt"));
  {
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("keep me");
  }
  // The second target does not exist: a plain creating open would follow the dangling link and
  // make the file there.
  for (const QString& to : {target, missing}) {
    SCOPED_TRACE(to.toStdString());
    // Removes the link from the pass before, not the file it points to. On the first pass there is
    // nothing to remove.
    QFile::remove(path_);
    ASSERT_TRUE(QFile::link(to, path_));
    EXPECT_FALSE(Open_Protocol_Log());
    EXPECT_EQ(ProtocolLogOn, 0);
    Write_Protocol_Log(QStringLiteral("must not arrive"));
  }
  EXPECT_EQ(contents(target), QByteArray("keep me"));
  EXPECT_FALSE(QFileInfo::exists(missing));
}

TEST_F(ProtocolLog, SomethingOtherThanAFileAtThePathIsRefused) {
  // A pipe without a reader would hold a plain open for ever; a folder cannot be written.
  struct Case {
    const char* what;
    bool (*make)(const QString&);
  };
  const Case cases[] = {
      {"pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
      {"folder", [](const QString& p) { return QDir().mkdir(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.make(path_));
    EXPECT_FALSE(Open_Protocol_Log());
    EXPECT_EQ(ProtocolLogOn, 0);
    // The path must be free again before the next case can make its own kind of entry there.
    ASSERT_TRUE(QFileInfo(path_).isDir() ? QDir().rmdir(path_) : QFile::remove(path_));
  }
}

TEST_F(ProtocolLog, AFileWithASecondNameIsRefused) {
  const QString other = elsewhere_.filePath(QStringLiteral("other-name.txt"));
  {
    QFile t(other);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("keep me");
  }
  // A hard link gives one file two names, so emptying the log would empty the other file as well.
  ASSERT_EQ(::link(QFile::encodeName(other).constData(), QFile::encodeName(path_).constData()), 0);
  EXPECT_FALSE(Open_Protocol_Log());
  EXPECT_EQ(contents(other), QByteArray("keep me"));
}

}  // namespace
