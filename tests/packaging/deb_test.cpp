// The Debian package made by `cpack -G DEB`: its control data, its contents and lintian's
// verdict.

#include "packaging_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <iostream>

namespace {

const QString kId = QStringLiteral(QLR_APP_ID);

class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir();
    const Ran r = Run_Program(QStringLiteral(QLR_CPACK), {"-G", "DEB", "--config", QLR_BUILD_DIR "/CPackConfig.cmake", "-B",
                                                  folder_->path()});
    log_ = new QString(r.out + r.err);
    const QStringList debs = QDir(folder_->path()).entryList({"*.deb"}, QDir::Files);
    if (r.code == 0 && debs.size() == 1) deb_ = new QString(QDir(folder_->path()).filePath(debs.front()));
  }
  static void TearDownTestSuite() {
    delete deb_;
    delete log_;
    delete folder_;
    deb_ = log_ = nullptr;
    folder_ = nullptr;
  }
  void SetUp() override { ASSERT_NE(deb_, nullptr) << log_->toStdString(); }
  static QTemporaryDir* folder_;
  static QString* log_;
  static QString* deb_;
};
QTemporaryDir* DebianPackage::folder_ = nullptr;
QString* DebianPackage::log_ = nullptr;
QString* DebianPackage::deb_ = nullptr;

TEST_F(DebianPackage, ControlNamesItsDependenciesAndScripts) {
  const Ran info = Run_Program("dpkg-deb", {"--info", *deb_});
  ASSERT_EQ(info.code, 0) << info.err.toStdString();
  EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("\n Package: qlr\n")))) << info.out.toStdString();
  EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("\n Version: " QLR_VERSION "\n")))) << info.out.toStdString();
  // Computed from the shared libraries the program links, with their versions.
  const QString depends = QRegularExpression(QStringLiteral("\n Depends: ([^\n]*)\n")).match(info.out).captured(1);
  for (const char* package : {"libc6 (>=", "libqt6core6 (>=", "libqt6widgets6 (>=", "libqt6svg6 (>=",
                              "libqt6serialport6 (>=", "libusb-1.0-0 (>=", "libexpat1 (>="})
    EXPECT_TRUE(depends.contains(QLatin1String(package))) << package << " in: " << depends.toStdString();
  // The scripts that refresh the desktop's caches, and the loader's trigger.
  for (const char* member : {"postinst", "postrm", "triggers", "shlibs", "md5sums"})
    EXPECT_TRUE(info.out.contains(QRegularExpression(QStringLiteral("\\d+ bytes, +\\d+ lines +\\*? *") + member)))
        << member << " in: " << info.out.toStdString();

  QTemporaryDir control;
  ASSERT_EQ(Run_Program("dpkg-deb", {"--control", *deb_, control.path()}).code, 0);
  QFile postinst(control.filePath("postinst")), triggers(control.filePath("triggers"));
  ASSERT_TRUE(postinst.open(QIODevice::ReadOnly) && triggers.open(QIODevice::ReadOnly));
  const QByteArray script = postinst.readAll();
  for (const char* call : {"update-desktop-database", "update-mime-database", "gtk-update-icon-cache"})
    EXPECT_TRUE(script.contains(call)) << call;
  EXPECT_TRUE(triggers.readAll().contains("activate-noawait ldconfig"));
  // The scripts parse as the shell dpkg runs them with.
  for (const char* script : {"postinst", "postrm"}) {
    const Ran check = Run_Program("sh", {"-n", control.filePath(QLatin1String(script))});
    EXPECT_EQ(check.code, 0) << script << ": " << check.err.toStdString();
  }
}

// The scripts run as dpkg runs them when it installs into another root: the caches of the
// unpacked tree learn the menu entry, our file types and the icon, and forget the first two
// once dpkg has removed their files.
TEST_F(DebianPackage, ScriptsRefreshTheDesktopCaches) {
  QTemporaryDir root, control;
  ASSERT_EQ(Run_Program("dpkg-deb", {"-x", *deb_, root.path()}).code, 0);
  ASSERT_EQ(Run_Program("dpkg-deb", {"--control", *deb_, control.path()}).code, 0);
  const QDir share(root.filePath("usr/share"));
  // What the icon theme's own package installs.
  ASSERT_TRUE(Write_Bytes(share.filePath("icons/hicolor/index.theme"),
                          "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps,scalable/apps\n\n"
                          "[48x48/apps]\nSize=48\nType=Fixed\n\n"
                          "[scalable/apps]\nSize=48\nMinSize=1\nMaxSize=512\nType=Scalable\n"));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DPKG_ROOT", root.path());
  auto text = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  const QString menuCache = share.filePath("applications/mimeinfo.cache"), types = share.filePath("mime/types");

  const Ran installed = Run_Program("sh", {control.filePath("postinst"), "configure"}, env);
  ASSERT_EQ(installed.code, 0) << installed.err.toStdString();
  EXPECT_TRUE(text(menuCache).contains("\napplication/x-qlr=" + kId + ".desktop;\n")) << text(menuCache).toStdString();
  EXPECT_TRUE(text(types).split('\n').contains("application/x-qlr-compressed")) << text(types).toStdString();
  EXPECT_GT(QFileInfo(share.filePath("icons/hicolor/icon-theme.cache")).size(), 0);

  ASSERT_TRUE(QFile::remove(share.filePath("applications/" + kId + ".desktop")));
  ASSERT_TRUE(QFile::remove(share.filePath("mime/packages/" + kId + ".xml")));
  const Ran removed = Run_Program("sh", {control.filePath("postrm"), "remove"}, env);
  ASSERT_EQ(removed.code, 0) << removed.err.toStdString();
  EXPECT_FALSE(text(menuCache).contains(kId)) << text(menuCache).toStdString();
  EXPECT_FALSE(text(types).contains("application/x-qlr")) << text(types).toStdString();
}

TEST_F(DebianPackage, HoldsTheInstalledTree) {
  const Ran contents = Run_Program("dpkg-deb", {"--contents", *deb_});
  ASSERT_EQ(contents.code, 0) << contents.err.toStdString();
  const QString lib = QStringLiteral("./usr/" QLR_LIBDIR);
  QStringList expected = {
      "./usr/bin/qlr",
      lib + "/libqlrmain.so." QLR_VERSION,
      lib + "/libqlrmain.so." QLRMAIN_SOVERSION " -> libqlrmain.so." QLR_VERSION,
      lib + "/libqlrmain.so -> libqlrmain.so." QLRMAIN_SOVERSION,
      lib + "/qlr/libqlrgdi.so",
      "./usr/include/qlrmain.h",
      "./usr/share/applications/" + kId + ".desktop",
      "./usr/share/metainfo/" + kId + ".metainfo.xml",
      "./usr/share/mime/packages/" + kId + ".xml",
      "./usr/share/icons/hicolor/scalable/apps/" + kId + ".svg",
      "./usr/share/man/man1/qlr.1.gz",
      "./usr/share/doc/qlr/copyright",
      "./usr/share/doc/qlr/changelog.gz",
  };
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    expected << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/").arg(size) + kId + ".png";
  QStringList listed;
  for (const QString& line : contents.out.split('\n', Qt::SkipEmptyParts))
    listed << line.section(QRegularExpression(QStringLiteral("\\s+")), 5);
  for (const QString& path : expected) EXPECT_TRUE(listed.contains(path)) << path.toStdString();
  // Everything belongs to root, as dpkg installs it.
  for (const QString& line : contents.out.split('\n', Qt::SkipEmptyParts))
    EXPECT_TRUE(line.section(QRegularExpression(QStringLiteral("\\s+")), 1, 1) == QLatin1String("root/root"))
        << line.toStdString();
}

TEST_F(DebianPackage, LintianFindsNoError) {
  const Ran lintian = Run_Program("lintian", {"--tag-display-limit", "0", *deb_}, QProcessEnvironment::systemEnvironment(),
                          QString(), 600000);
  ASSERT_GE(lintian.code, 0) << lintian.err.toStdString();
  const QStringList errors = lintian.out.split('\n').filter(QRegularExpression(QStringLiteral("^E: ")));
  EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
  // Warnings are listed for whoever reads the log.
  std::cout << lintian.out.toStdString();
}

}  // namespace
