// The Debian package made by `cpack -G DEB`: its control data, its contents and lintian's
// verdict.

#include "packaging_fixture.h"
#include "qlr_version.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

#include <iostream>

namespace {

const QString kId = QStringLiteral(QLR_APP_ID);

const QString kLibraryPackage = QStringLiteral("libqlrmain" QLRMAIN_SOVERSION);
const QString kDevelopmentPackage = QStringLiteral("libqlrmain-dev");

// The three packages as Debian splits them: the program, the library with its soname, and
// the header with the linker's link.
class DebianPackage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir();
    const Ran r = Run_Program(QStringLiteral(QLR_CPACK), {"-G", "DEB", "--config", QLR_BUILD_DIR "/CPackConfig.cmake", "-B",
                                                  folder_->path()});
    log_ = new QString(r.out + r.err);
    debs_ = new QMap<QString, QString>();
    for (const QString& name : QDir(folder_->path()).entryList({"*.deb"}, QDir::Files))
      debs_->insert(name.section('_', 0, 0), QDir(folder_->path()).filePath(name));
    if (r.code != 0) debs_->clear();
  }
  static void TearDownTestSuite() {
    delete debs_;
    delete log_;
    delete folder_;
    debs_ = nullptr;
    log_ = nullptr;
    folder_ = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(debs_->keys(), QStringList({kDevelopmentPackage, kLibraryPackage, "qlr"})) << log_->toStdString();
  }
  static QString deb(const QString& package) { return debs_->value(package); }
  static QString field(const QString& package, const char* name) {
    return Run_Program("dpkg-deb", {"--field", deb(package), QLatin1String(name)}).out.trimmed();
  }
  static QTemporaryDir* folder_;
  static QString* log_;
  static QMap<QString, QString>* debs_;  // by package name
};
QTemporaryDir* DebianPackage::folder_ = nullptr;
QString* DebianPackage::log_ = nullptr;
QMap<QString, QString>* DebianPackage::debs_ = nullptr;

TEST_F(DebianPackage, ControlNamesItsDependenciesAndScripts) {
  const Ran info = Run_Program("dpkg-deb", {"--info", deb("qlr")});
  ASSERT_EQ(info.code, 0) << info.err.toStdString();
  for (const QString& package : debs_->keys()) {
    EXPECT_EQ(field(package, "Package"), package);
    EXPECT_EQ(field(package, "Version"), QLR_VERSION);
    EXPECT_EQ(field(package, "Source"), "qlr") << package.toStdString();
  }
  EXPECT_EQ(field("qlr", "Section"), "science");
  EXPECT_EQ(field(kLibraryPackage, "Section"), "libs");
  EXPECT_EQ(field(kDevelopmentPackage, "Section"), "libdevel");
  // The program's: computed from the shared libraries it links, with their versions, and the
  // library it loads at run time, of its own version (so that apt install qlr brings it).
  const QString depends = field("qlr", "Depends");
  // A library package by its name, or by the name Debian 13 gave it for 64-bit time ("t64").
  auto names = [](const QString& text, const char* package) {
    return text.contains(QRegularExpression(QStringLiteral("(^|, )%1(t64)? \\(>=").arg(QRegularExpression::escape(QLatin1String(package)))));
  };
  for (const char* package : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6svg6", "libqt6serialport6", "libusb-1.0-0",
                              "libexpat1"})
    EXPECT_TRUE(names(depends, package)) << package << " in: " << depends.toStdString();
  EXPECT_TRUE(depends.contains(kLibraryPackage + " (= " QLR_VERSION ")")) << depends.toStdString();
  // The library's, from what it and the drawing library link.
  const QString libraryDepends = field(kLibraryPackage, "Depends");
  for (const char* package : {"libc6", "libqt6gui6"})
    EXPECT_TRUE(names(libraryDepends, package)) << package << " in: " << libraryDepends.toStdString();
  EXPECT_FALSE(libraryDepends.contains(QRegularExpression("(^|, )qlr( |,|$)"))) << "a library never needs the program";
  EXPECT_EQ(field(kDevelopmentPackage, "Depends"), kLibraryPackage + " (= " QLR_VERSION ")");

  // The program's scripts refresh the desktop's caches; the library's shlibs and trigger
  // serve the loader.
  auto members = [](const QString& package) {
    return Run_Program("dpkg-deb", {"--info", deb(package)}).out;
  };
  auto hasMember = [&](const QString& package, const char* member) {
    return members(package).contains(QRegularExpression(QStringLiteral("\\d+ bytes, +\\d+ lines +\\*? *") + member));
  };
  for (const char* member : {"postinst", "postrm", "md5sums"}) EXPECT_TRUE(hasMember("qlr", member)) << member;
  for (const char* member : {"triggers", "shlibs"}) EXPECT_FALSE(hasMember("qlr", member)) << member;
  for (const char* member : {"triggers", "shlibs", "md5sums"}) EXPECT_TRUE(hasMember(kLibraryPackage, member)) << member;
  for (const char* member : {"postinst", "postrm", "triggers", "shlibs"})
    EXPECT_FALSE(hasMember(kDevelopmentPackage, member)) << member;

  QTemporaryDir control, libraryControl;
  ASSERT_EQ(Run_Program("dpkg-deb", {"--control", deb("qlr"), control.path()}).code, 0);
  ASSERT_EQ(Run_Program("dpkg-deb", {"--control", deb(kLibraryPackage), libraryControl.path()}).code, 0);
  QFile postinst(control.filePath("postinst")), triggers(libraryControl.filePath("triggers")),
      shlibs(libraryControl.filePath("shlibs"));
  ASSERT_TRUE(postinst.open(QIODevice::ReadOnly) && triggers.open(QIODevice::ReadOnly) && shlibs.open(QIODevice::ReadOnly));
  const QByteArray script = postinst.readAll();
  for (const char* call : {"update-desktop-database", "update-mime-database", "gtk-update-icon-cache"})
    EXPECT_TRUE(script.contains(call)) << call;
  EXPECT_TRUE(triggers.readAll().contains("activate-noawait ldconfig"));
  EXPECT_TRUE(shlibs.readAll().contains("libqlrmain " QLRMAIN_SOVERSION " " + kLibraryPackage.toUtf8()));
  // The scripts parse as the shell dpkg runs them with.
  for (const char* script : {"postinst", "postrm"}) {
    const Ran check = Run_Program("sh", {"-n", control.filePath(QLatin1String(script))});
    EXPECT_EQ(check.code, 0) << script << ": " << check.err.toStdString();
  }
}

// What apt makes of them: the program alone lacks its library; given both, apt installs the
// library with it (a simulation, which needs no root).
TEST_F(DebianPackage, AptInstallsTheLibraryWithTheProgram) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C");
  const Ran alone = Run_Program("apt-get", {"install", "--simulate", "--no-install-recommends", deb("qlr")}, env);
  EXPECT_NE(alone.code, 0);
  EXPECT_TRUE((alone.out + alone.err).contains(QRegularExpression("Depends: " + kLibraryPackage + " \\(= " QLR_VERSION "\\)")))
      << alone.out.toStdString() << alone.err.toStdString();
  const Ran both = Run_Program("apt-get", {"install", "--simulate", "--no-install-recommends", deb("qlr"), deb(kLibraryPackage)}, env);
  EXPECT_EQ(both.code, 0) << both.out.toStdString() << both.err.toStdString();
  for (const QString& package : {kLibraryPackage, QStringLiteral("qlr")})
    EXPECT_TRUE(both.out.contains(QRegularExpression("\nInst " + package + " "))) << package.toStdString() << "\n" << both.out.toStdString();
}

// The development package as another developer gets it: unpacked beside the library's
// package, a C program builds against its header and link alone, and runs.
TEST_F(DebianPackage, DevelopmentPackageBuildsACProgram) {
  QTemporaryDir root;
  for (const QString& package : {kLibraryPackage, kDevelopmentPackage})
    ASSERT_EQ(Run_Program("dpkg-deb", {"-x", deb(package), root.path()}).code, 0) << package.toStdString();
  const Ran cc = Build_Datum_Program(root.path(), root.filePath("usr/include"), root.filePath("usr/" QLR_LIBDIR));
  ASSERT_EQ(cc.code, 0) << cc.out.toStdString() << cc.err.toStdString();
  const Ran run = Run_Program(root.filePath("datum"), {});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QLatin1String(kDatumProgramOutput));
}

// The scripts run as dpkg runs them when it installs into another root: the caches of the
// unpacked tree learn the menu entry, our file types and the icon, and forget the first two
// once dpkg has removed their files.
TEST_F(DebianPackage, ScriptsRefreshTheDesktopCaches) {
  QTemporaryDir root, control;
  ASSERT_EQ(Run_Program("dpkg-deb", {"-x", deb("qlr"), root.path()}).code, 0);
  ASSERT_EQ(Run_Program("dpkg-deb", {"--control", deb("qlr"), control.path()}).code, 0);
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

TEST_F(DebianPackage, EachHoldsItsPartOfTheInstalledTree) {
  const QString lib = QStringLiteral("./usr/" QLR_LIBDIR);
  QMap<QString, QStringList> expected;
  expected["qlr"] = QStringList{
      "./usr/bin/qlr",
      "./usr/share/applications/" + kId + ".desktop",
      "./usr/share/metainfo/" + kId + ".metainfo.xml",
      "./usr/share/mime/packages/" + kId + ".xml",
      "./usr/share/icons/hicolor/scalable/apps/" + kId + ".svg",
      "./usr/share/man/man1/qlr.1.gz",
      "." QLR_UDEV_RULES_DIR "/60-qlr-garmin.rules",
      "./usr/share/qlr/ref_guide_en.html",
  };
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    expected["qlr"] << QStringLiteral("./usr/share/icons/hicolor/%1x%1/apps/").arg(size) + kId + ".png";
  expected[kLibraryPackage] = QStringList{
      lib + "/libqlrmain.so." QLR_VERSION,
      lib + "/libqlrmain.so." QLRMAIN_SOVERSION " -> libqlrmain.so." QLR_VERSION,
      lib + "/qlr/libqlrgdi.so.0",
  };
  expected[kDevelopmentPackage] = QStringList{
      lib + "/libqlrmain.so -> libqlrmain.so." QLRMAIN_SOVERSION,
      "./usr/include/qlrmain.h",
  };
  QMap<QString, QStringList> listed;
  for (const QString& package : debs_->keys()) {
    expected[package] << "./usr/share/doc/" + package + "/copyright" << "./usr/share/doc/" + package + "/changelog.gz";
    const Ran contents = Run_Program("dpkg-deb", {"--contents", deb(package)});
    ASSERT_EQ(contents.code, 0) << contents.err.toStdString();
    for (const QString& line : contents.out.split('\n', Qt::SkipEmptyParts)) {
      listed[package] << line.section(QRegularExpression(QStringLiteral("\\s+")), 5);
      // Everything belongs to root, as dpkg installs it.
      EXPECT_TRUE(line.section(QRegularExpression(QStringLiteral("\\s+")), 1, 1) == QLatin1String("root/root"))
          << line.toStdString();
    }
  }
  // Each file in its own package and in no other.
  for (const QString& package : debs_->keys())
    for (const QString& path : expected[package])
      for (const QString& other : debs_->keys())
        EXPECT_EQ(listed[other].contains(path), other == package) << path.toStdString() << " in " << other.toStdString();
}

// One version everywhere: the program's --version, each package's and the metainfo's release,
// and the metainfo sends suggestions where the About box does.
TEST_F(DebianPackage, ProgramPackagesAndMetainfoGiveOneVersion) {
  QTemporaryDir root;
  for (const QString& package : {kLibraryPackage, QStringLiteral("qlr")})
    ASSERT_EQ(Run_Program("dpkg-deb", {"-x", deb(package), root.path()}).code, 0) << package.toStdString();
  const Ran program = Run_Program(root.filePath("usr/bin/qlr"), {"--version"});
  ASSERT_EQ(program.code, 0) << program.err.toStdString();
  const QRegularExpressionMatch said = QRegularExpression("^qlr (\\S+)\n$").match(program.out);
  ASSERT_TRUE(said.hasMatch()) << program.out.toStdString();
  const QString version = said.captured(1);
  EXPECT_EQ(version, QLatin1String(QLR_PROGRAM_VERSION));
  for (const QString& package : debs_->keys()) EXPECT_EQ(field(package, "Version"), version) << package.toStdString();
  QFile metainfo(root.filePath("usr/share/metainfo/" + kId + ".metainfo.xml"));
  ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(metainfo.readAll());
  const QRegularExpression release("<release version=\"([^\"]*)\"");
  QStringList releases;
  for (auto it = release.globalMatch(text); it.hasNext();) releases << it.next().captured(1);
  ASSERT_FALSE(releases.isEmpty()) << text.toStdString();
  EXPECT_EQ(releases.first(), version) << "the newest release comes first";
  EXPECT_TRUE(text.contains("<url type=\"bugtracker\">" QLR_ISSUES_ADDRESS "</url>")) << text.toStdString();
  const Ran changelog = Run_Program("gzip", {"-dc", root.filePath("usr/share/doc/qlr/changelog.gz")});
  EXPECT_TRUE(changelog.out.startsWith("qlr (" + version + ") ")) << changelog.out.left(200).toStdString();
}

// lintian, as Debian's archive runs it on each package: no error and no warning. The notes
// it has left (its information tags) are printed for whoever reads the log.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning) {
  const Ran lintian = Run_Program("lintian", QStringList{"--tag-display-limit", "0", "--display-info"} + debs_->values(),
                                  QProcessEnvironment::systemEnvironment(), QString(), 1200000);
  ASSERT_GE(lintian.code, 0) << lintian.err.toStdString();
  const QStringList faults = lintian.out.split('\n').filter(QRegularExpression(QStringLiteral("^[EW]: ")));
  EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
  std::cout << lintian.out.toStdString();
}

}  // namespace
