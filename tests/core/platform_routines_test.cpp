/*
 * Runs the platform routines against real files, links and processes inside scratch directories.
 * The folder tests steer Create_Temp_Folder through QLR_TEMP_ROOT, and whether a folder there is
 * stale turns on the process id in its instance.lock. One test starts this same executable again,
 * so that two instances really share a root. TempFolder and the environment variables belong to
 * the whole process, so a test that sets one clears or restores it at its end.
 */
#include "core/new_project.h"
#include "core/platform_routines.h"
#include "core/program_state.h"
#include "platform/app/dialogs.h"
#include "platform/gdi/gdi.h"
#include "store_fixture.h"
#include "support/fake_desktop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The assertion ends just this helper when the file can't be opened; the calling test carries on.
// The file is closed, and so flushed, when f goes out of scope.
void writeFile(const QString& path, const QByteArray& data = "x") {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(data);
}

qint64 deadPid() {
  QProcess p;
  p.start("true", {});
  // -1 waits without a time limit.
  p.waitForFinished(-1);
  return p.processId() ? p.processId() : 999999;  // pid of a process that has ended
}

// root stands in for the place where instances make their folders. victim lies outside it and
// holds a file that must survive, since the planted links lead there.
class TempFolders : public testing::Test {
 protected:
  QTemporaryDir root, victim;
  void SetUp() override {
    Ensure_App();
    qputenv("QLR_TEMP_ROOT", root.path().toUtf8());
    writeFile(victim.path() + "/precious.txt");
  }
  void TearDown() override { qunsetenv("QLR_TEMP_ROOT"); }
  // Builds what an instance leaves behind: a folder of mode 0700 whose instance.lock holds a
  // process id as decimal text. The caller's pid decides whether the folder looks in use or
  // abandoned, and the name whether it carries the qlr- prefix. The mode is set by chmod because
  // mkdir is subject to the umask.
  QString plantStale(const QString& name, qint64 pid) {
    const QString p = root.path() + "/" + name;
    QDir().mkdir(p);
    ::chmod(QFile::encodeName(p).constData(), 0700);
    writeFile(p + "/instance.lock", QByteArray::number(pid));
    return p;
  }
};

TEST_F(TempFolders, PrivateAndSeparatePerInstance) {
  const QString a = Create_Temp_Folder();
  const QString b = Create_Temp_Folder();
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith(root.path() + "/qlr-"));
  struct stat st {};
  // The mask drops the file type bits and keeps the permissions; 0700 leaves group and others
  // without access.
  ASSERT_EQ(::stat(QFile::encodeName(a).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // Files of one instance survive the other's start and its emptying.
  writeFile(a + "/tmp_map1.tmp");
  // A further start runs the clean-up again while a and b exist, and the file in a must outlive
  // it.
  Create_Temp_Folder();
  // Empty_Temp_Folder works on this global, which carries a trailing slash. Pointing it at b shows
  // that a is left alone.
  TempFolder = b + "/";
  writeFile(b + "/tmp_map1.tmp");
  EXPECT_TRUE(Empty_Temp_Folder());
  EXPECT_TRUE(QFile::exists(a + "/tmp_map1.tmp"));
  EXPECT_FALSE(QFile::exists(b + "/tmp_map1.tmp"));
  // The lock stays when the folder is emptied, because without it the folder would no longer be
  // marked as in use.
  EXPECT_TRUE(QFile::exists(b + "/instance.lock"));
  TempFolder.clear();
  EXPECT_TRUE(Remove_Folder(a));
  EXPECT_FALSE(QFileInfo::exists(a));
}

// The entries planted here differ from the stale folder in one respect each: a live process, no
// lock, another prefix, a lock that is a link, or a link in place of the folder. Just the stale
// one may go.
TEST_F(TempFolders, CleanUpRemovesOnlyOurStaleFoldersAndFollowsNoLink) {
  QProcess sleeper;
  sleeper.start("sleep", {"30"});
  // processId() is 0 until the process has started, so the start is awaited before the lock is
  // written.
  ASSERT_TRUE(sleeper.waitForStarted(-1));
  const QString running = plantStale("qlr-running", sleeper.processId());
  const QString stale = plantStale("qlr-stale", deadPid());
  // Deleting the stale folder has to remove these links themselves and leave what they point to.
  QFile::link(victim.path(), stale + "/linked-folder");
  QFile::link(victim.path() + "/precious.txt", stale + "/linked-file");
  const QString noLock = root.path() + "/qlr-nolock";
  QDir().mkdir(noLock);
  const QString foreign = plantStale("other-app", deadPid());
  const QString linkedLock = root.path() + "/qlr-linkedlock";
  QDir().mkdir(linkedLock);
  // The file behind the linked lock names a dead process. Were the link followed, qlr-linkedlock
  // would count as stale and be deleted.
  writeFile(victim.path() + "/pid", QByteArray::number(deadPid()));
  QFile::link(victim.path() + "/pid", linkedLock + "/instance.lock");
  QFile::link(victim.path(), root.path() + "/qlr-planted");  // a link where a folder would be
  writeFile(stale + "/old.tmp");

  const QString mine = Create_Temp_Folder();
  ASSERT_FALSE(mine.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_TRUE(QFileInfo::exists(running));
  EXPECT_TRUE(QFileInfo::exists(noLock));
  EXPECT_TRUE(QFileInfo::exists(foreign));
  EXPECT_TRUE(QFileInfo::exists(linkedLock));
  // exists() would follow the link and report on victim, so the link itself is asked for.
  EXPECT_TRUE(QFileInfo(root.path() + "/qlr-planted").isSymLink());
  EXPECT_TRUE(QFile::exists(victim.path() + "/precious.txt"));
  EXPECT_TRUE(QFile::exists(victim.path() + "/pid"));
  sleeper.kill();
  sleeper.waitForFinished(-1);
}

// Remove_Folder does not descend: it deletes files and links directly inside, and returns false
// when a subfolder keeps the folder from going. Given a link instead of a folder, it refuses and
// touches nothing behind it.
TEST_F(TempFolders, RemoveFolderRefusesLinksAndKeepsSubfolders) {
  const QString link = root.path() + "/link";
  QFile::link(victim.path(), link);
  EXPECT_FALSE(Remove_Folder(link));
  EXPECT_TRUE(QFile::exists(victim.path() + "/precious.txt"));
  const QString f = root.path() + "/f";
  QDir().mkpath(f + "/sub");
  writeFile(f + "/a.txt");
  QFile::link(victim.path() + "/precious.txt", f + "/l");
  EXPECT_FALSE(Remove_Folder(f));
  EXPECT_FALSE(QFile::exists(f + "/a.txt"));
  EXPECT_FALSE(QFileInfo(f + "/l").isSymLink());
  EXPECT_TRUE(QFile::exists(victim.path() + "/precious.txt"));
  EXPECT_TRUE(QFileInfo::exists(f + "/sub"));
}

TEST(FileRoutines, ExistMakeDelete) {
  QTemporaryDir d;
  // Starts at a value other than 0, so that the reset by File_Exists shows.
  std::int32_t err = 7;
  EXPECT_FALSE(File_Exists("", err));
  EXPECT_EQ(err, 0);
  writeFile(d.path() + "/A.TXT");
  writeFile(d.path() + "/b.txt");
  writeFile(d.path() + "/.hidden");
  EXPECT_TRUE(File_Exists(d.path() + "/*.txt"));
  EXPECT_TRUE(File_Exists(d.path() + "/A.TXT"));
  // A hidden file is not reported even when its exact name is given.
  EXPECT_FALSE(File_Exists(d.path() + "/.hidden"));
  EXPECT_FALSE(File_Exists(d.path()));  // a folder is no file
  const QString folder = d.path() + "/QLR001";
  writeFile(folder);
  EXPECT_TRUE(Make_Folder(folder));  // the file of that name goes
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // False because the folder now exists and nothing had to be made; the trailing slash makes no
  // difference.
  EXPECT_FALSE(Make_Folder(folder + "/"));
  // The pattern takes files and passes over the folder QLR001.
  EXPECT_TRUE(Delete_File(d.path() + "/*.*"));
  EXPECT_FALSE(QFile::exists(d.path() + "/b.txt"));
  EXPECT_TRUE(QFileInfo(folder).isDir());
  // A path that does not exist gives an empty string, while an existing one comes back with its ..
  // parts and links resolved.
  EXPECT_TRUE(Get_Long_Path(d.path() + "/nothing/x").isEmpty());
  EXPECT_EQ(Get_Long_Path(d.path() + "/QLR001/../QLR001"), QFileInfo(folder).canonicalFilePath());
}

// The tree holds 1005 files ending in .fit, enough to pass the limit of 1000. The list is filled
// from index 1, which is why its size is one more than the result.
TEST(FileRoutines, FolderTreeStopsAtAThousand) {
  QTemporaryDir d;
  QDir().mkpath(d.path() + "/GARMIN/Activity");
  writeFile(d.path() + "/GARMIN/A.FIT");
  for (int i = 0; i < 1005; ++i) writeFile(d.path() + QString("/GARMIN/Activity/%1.fit").arg(i));
  std::vector<QString> files;
  EXPECT_EQ(List_Folder_Tree(".fit", d.path(), files), 1000);
  EXPECT_EQ(files.size(), 1001u);
  EXPECT_TRUE(files[1].endsWith(".fit"));
  QTemporaryDir e;
  writeFile(e.path() + "/one.fit");
  writeFile(e.path() + "/two.FIT");
  QFile::link(d.path(), e.path() + "/loop");
  // The result 1 shows two rules: the extension is compared with its case, so two.FIT does not
  // count, and the link to the first tree, which holds over a thousand matches, is not entered.
  EXPECT_EQ(List_Folder_Tree(".fit", e.path(), files), 1);
}

TEST(FileRoutines, RecycleBinUsesTheDesktopTrash) {
  QTemporaryDir d;
  const QByteArray oldData = qgetenv("XDG_DATA_HOME");
  // The desktop trash lies under XDG_DATA_HOME, so moving that variable keeps the test out of the
  // user's own trash.
  qputenv("XDG_DATA_HOME", (d.path() + "/data").toUtf8());
  writeFile(d.path() + "/old.gpx");
  RecycleBinBackup = -1;
  EXPECT_TRUE(Delete_To_Recycle_Bin(d.path() + "/old.gpx"));
  EXPECT_FALSE(QFile::exists(d.path() + "/old.gpx"));
  EXPECT_TRUE(QFile::exists(d.path() + "/data/Trash/files/old.gpx"));
  // With the switch at 0 the file must still disappear. A missing file gives false.
  RecycleBinBackup = 0;
  writeFile(d.path() + "/gone.gpx");
  EXPECT_TRUE(Delete_To_Recycle_Bin(d.path() + "/gone.gpx"));
  EXPECT_FALSE(QFile::exists(d.path() + "/gone.gpx"));
  EXPECT_FALSE(Delete_To_Recycle_Bin(d.path() + "/missing.gpx"));
  // qgetenv returns the same empty array for an unset variable and an empty one, so an empty old
  // value is restored by unsetting.
  if (oldData.isEmpty()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", oldData);
}

// An accepted target reaches the desktop once and shows no dialog; a refused one opens nothing and
// shows one dialog. FakeDesktop and ScriptedDialogs record both sides.
TEST(OpenDocument, OnlyWebAddressesAndOurOwnFiles) {
  Ensure_App();
  QTemporaryDir home, elsewhere;
  qputenv("QLR_HOME", home.path().toUtf8());
  writeFile(home.path() + "/link.kml");
  writeFile(elsewhere.path() + "/evil.desktop");
  // The link has a harmless name inside the home folder but leads outside it, so the decision has
  // to rest on the resolved path.
  QFile::link(elsewhere.path() + "/evil.desktop", home.path() + "/sneaky.kml");
  QList<QUrl> opened;
  FakeDesktop desktop;
  desktop.open = [&](const QUrl& u) {
    opened << u;
    return true;
  };
  ScriptedDialogs dialogs;
  ScopedDialogs scope(dialogs);
  struct Case { QString target; bool ok; } cases[] = {
      {"https://example.org/map?q=1", true}, {"http://example.org", true}, {"HTTP://example.org", true},
      {home.path() + "/link.kml", true},     {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
      {"smb://host/share", false},           {elsewhere.path() + "/evil.desktop", false},
      {home.path() + "/sneaky.kml", false},  {"link.kml", false},           {home.path() + "/../x", false},
      {"", false},                           {"http://", false}};
  for (const auto& c : cases) {
    // Both records are emptied for each case, so the counts below belong to one call.
    opened.clear();
    dialogs.Clear();
    EXPECT_EQ(Open_Document(c.target), c.ok) << c.target.toStdString();
    EXPECT_EQ(opened.size(), c.ok ? 1 : 0) << c.target.toStdString();
    EXPECT_EQ(dialogs.shown().size(), c.ok ? 0u : 1u) << c.target.toStdString();  // message 51
  }
  qunsetenv("QLR_HOME");
}

TEST(SmallRoutines, VersionAddressHeaderFontsAndWaits) {
  Ensure_App();
  // A combination without an entry gives 0: 2, 6, 4 yields 14, but 2, 7, 0 yields 0.
  struct V { int p, ma, mi, code; } versions[] = {{1, 4, 0, 1}, {1, 4, 10, 2}, {1, 4, 90, 3}, {1, 4, 5, 0},
                                                  {2, 5, 2, 9},  {2, 6, 3, 13}, {2, 6, 4, 14}, {2, 5, 3, 0},
                                                  {2, 7, 0, 0},  {2, 3, 51, 4}, {3, 6, 1, 0}};
  for (const auto& v : versions) EXPECT_EQ(Windows_Version_Code(v.p, v.ma, v.mi), v.code);
  EXPECT_GE(GetWindowsVersion(), 4);
  // The first number becomes the highest byte, so 192 sets the sign bit and the result is
  // negative: 0xC0A8010A is -1062731510 as a signed 32-bit value.
  EXPECT_EQ(Parse_IPv4("192.168.1.10"), std::int32_t(0xC0A8010Au));
  EXPECT_EQ(Parse_IPv4("10.0.0.1"), 0x0A000001);
  EXPECT_EQ(Parse_IPv4(" 10 . 0.0.1"), 0x0A000001);
  // Wrong input gives 0: too few or too many parts, or a part outside 0 to 255. Blanks around the
  // numbers are accepted, as the line above shows.
  for (const char* bad : {"1.2.3", "1.2.3.256", "1.2.3.-1", "1.2.3.4.5", ""}) EXPECT_EQ(Parse_IPv4(bad), 0) << bad;
  const QByteArray h = Placeable_Metafile_Header(100, 50);
  ASSERT_EQ(h.size(), 22);
  // Reads a little-endian 16-bit word. Each byte passes through uint8_t first, because a signed
  // char from 0x80 upwards would fill the high bits with ones.
  auto word = [&](int at) { return std::uint16_t(std::uint8_t(h[at]) | (std::uint8_t(h[at + 1]) << 8)); };
  EXPECT_EQ(word(0), 0xCDD7);
  EXPECT_EQ(word(2), 0x9AC6);
  // The right and bottom bounds are one more than the width and height passed in.
  EXPECT_EQ(word(10), 101);
  EXPECT_EQ(word(12), 51);
  EXPECT_EQ(word(14), 1000);
  // The checksum is the exclusive or of the ten words before it. The key words give 0xCDD7 ^
  // 0x9AC6 = 0x5711, and with 1000 (0x03E8) that becomes 0x54F9; the zero words change nothing.
  EXPECT_EQ(word(20), 101 ^ 51 ^ 0x54F9);
  QTemporaryDir d;
  const gdi::Handle dc = gdi::CreateMetaFileDC();
  gdi::MoveToEx(dc, 0, 0, nullptr);
  gdi::LineTo(dc, 100, 50);
  const gdi::Handle mf = gdi::CloseMetaFile(dc);
  EXPECT_TRUE(Save_Placeable_Metafile(d.path() + "/profile.wmf", mf, 100, 50));
  QFile wmf(d.path() + "/profile.wmf");
  ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
  const QByteArray written = wmf.readAll();
  EXPECT_EQ(written.left(22), h);
  EXPECT_GT(written.size(), 22 + 18);  // the standard header and records follow
  gdi::DeleteMetaFile(mf);
  EXPECT_FALSE(Save_Placeable_Metafile(d.path() + "/none.wmf", 0, 100, 50));
  // size() is 0 for a missing file as well as for an empty one, so either outcome passes.
  EXPECT_EQ(QFileInfo(d.path() + "/none.wmf").size(), 0);
  const QString family = QFontDatabase::families().value(0);
  DefaultFontName = "Default Face";
  // The installed face is found regardless of case, and the name comes back as it was asked for.
  // An unknown or empty name gives DefaultFontName.
  EXPECT_EQ(Get_Screen_Font(family.toLower()), family.toLower());
  EXPECT_EQ(Get_Screen_Font("No Such Face"), "Default Face");
  EXPECT_EQ(Get_Screen_Font(""), "Default Face");
  // A wait of zero or a negative number of seconds has to return, or the test would hang here.
  Wait_Seconds(0, true);
  Wait_Seconds(-1, false);
  EXPECT_FALSE(Position_Google_Earth_Window());
}

// The 16-pixel symbol is drawn at 32 pixels, so source pixel (0,0) covers target pixels 0 to 1 in
// both directions and (1,1) turns red. At (31,0) the source is white, the key colour, so the blue
// beneath stays.
TEST(SmallRoutines, TransparentBitmapLeavesTheKeyColour) {
  QImage target(32, 32, QImage::Format_RGB32);
  target.fill(Qt::blue);
  QImage symbol(16, 16, QImage::Format_RGB32);
  symbol.fill(Qt::white);
  for (int i = 0; i < 16; ++i) symbol.setPixelColor(i, i, Qt::red);
  {
    // The painter ends with this block, so drawing is finished before the pixels are read.
    QPainter p(&target);
    Draw_Transparent_Bitmap(p, symbol, 0, 0, 32, 0xFFFFFF);
  }
  EXPECT_EQ(target.pixelColor(31, 0), QColor(Qt::blue));
  EXPECT_EQ(target.pixelColor(1, 1), QColor(Qt::red));
}

}  // namespace

namespace {

// Run as a second instance by the test below: makes its folder, says where, and holds it
// until its input closes.
TEST(TempFolderInstance, HoldFolder) {
  // In an ordinary run this test would block on standard input, so it needs the variable that the
  // parent sets.
  if (qEnvironmentVariableIsEmpty("QLR_HOLD_TEMP")) GTEST_SKIP() << "only as a second instance";
  Ensure_App();
  const QString mine = Create_Temp_Folder();
  writeFile(mine + "/tmp_map1.tmp", "second");
  std::printf("FOLDER %s\n", qPrintable(mine));
  // Output to a pipe is buffered; without the flush the parent would wait for the line while this
  // process waits for its input.
  std::fflush(stdout);
  char buf[16];
  // fread returns 0 once the input closes. Until then the process lives, and its folder counts as
  // in use.
  while (std::fread(buf, 1, sizeof buf, stdin) > 0) {
  }
}

TEST_F(TempFolders, TwoRunningInstancesKeepToTheirOwnFolders) {
  QProcess second;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QLR_HOLD_TEMP", "1");
  env.insert("QLR_TEMP_ROOT", root.path());
  second.setProcessEnvironment(env);
  second.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=TempFolderInstance.HoldFolder"});
  ASSERT_TRUE(second.waitForStarted(-1));
  QString theirs;
  // Output may come in pieces and holds the test framework's own lines too, so reading goes on
  // until the line marked FOLDER appears; mid(7) skips the marker and its blank.
  while (theirs.isEmpty() && second.waitForReadyRead(-1)) {
    for (const QByteArray& line : second.readAllStandardOutput().split('\n'))
      if (line.startsWith("FOLDER ")) theirs = QString::fromUtf8(line.mid(7)).trimmed();
  }
  ASSERT_FALSE(theirs.isEmpty());

  const QString mine = Create_Temp_Folder();
  EXPECT_NE(mine, theirs);
  TempFolder = mine + "/";
  writeFile(mine + "/tmp_map1.tmp", "first");
  EXPECT_TRUE(Empty_Temp_Folder());
  QFile f(theirs + "/tmp_map1.tmp");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "second");  // untouched while it runs
  f.close();

  second.kill();  // the other instance ends without tidying up
  // A killed process keeps its id until its parent has collected it, so this wait must come before
  // the next start looks for dead owners.
  second.waitForFinished(-1);
  const QString next = Create_Temp_Folder();
  EXPECT_FALSE(QFileInfo::exists(theirs));  // its stale folder goes at the next start
  EXPECT_TRUE(QFileInfo::exists(mine));     // ours, still running, stays
  TempFolder.clear();
  Remove_Folder(mine);
  Remove_Folder(next);
}

}  // namespace
