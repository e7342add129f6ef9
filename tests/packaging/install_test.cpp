// The installed layout: `cmake --install` into a scratch DESTDIR, the files it puts there,
// the desktop entry, metainfo and MIME package read by their own outside checkers, the file
// kinds the desktop's MIME database gives our files, a C program built against the installed
// header and library, and the installed program started from the installed tree.

#include "packaging_fixture.h"

#include "core/data.h"
#include "files/compressed.h"
#include "files/native_format.h"
#include "images/catalog.h"
#include "vectormaps/builder.h"
#include "vectormaps/map_writer.h"
#include "support/absent_window.h"
#include "support/sanitizer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>

namespace {

const QString kId = QStringLiteral(QLR_APP_ID);
const QString kLib = QStringLiteral("usr/" QLR_LIBDIR);
const QString kSoname = QStringLiteral("libqlrmain.so." QLRMAIN_SOVERSION);

class Installed : public ::testing::Test {
 protected:
  AbsentWindow window_;  // no main window: the readers' progress goes nowhere
  static void SetUpTestSuite() { tree_ = new InstalledTree(); }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(tree_->ok()) << tree_->log().toStdString(); }
  static QString dest(const QString& relative) { return tree_->root() + QLatin1Char('/') + relative; }
  static InstalledTree* tree_;
};
InstalledTree* Installed::tree_ = nullptr;

TEST_F(Installed, PutsEachFileInItsPlace) {
  struct Case {
    QString path;
    bool executable;
  };
  const std::vector<Case> cases = {
      {"usr/bin/qlr", true},
      {kLib + "/libqlrmain.so." QLR_VERSION, false},  // libraries are not programs
      {kLib + "/qlr/libqlrgdi.so.0", false},
      {"usr/include/qlrmain.h", false},
      {"usr/share/applications/" + kId + ".desktop", false},
      {"usr/share/metainfo/" + kId + ".metainfo.xml", false},
      {"usr/share/mime/packages/" + kId + ".xml", false},
      {"usr/share/icons/hicolor/scalable/apps/" + kId + ".svg", false},
      {"usr/share/man/man1/qlr.1.gz", false},
      {"usr/share/doc/qlr/copyright", false},
      {"usr/share/doc/qlr/changelog.gz", false},
  };
  for (const Case& c : cases) {
    const QFileInfo file(dest(c.path));
    EXPECT_TRUE(file.isFile() && !file.isSymLink()) << c.path.toStdString();
    EXPECT_EQ(file.isExecutable(), c.executable) << c.path.toStdString();
  }
  // The soname link for the loader and the plain name for the linker.
  EXPECT_EQ(Link_Target(dest(kLib + "/" + kSoname)), QStringLiteral("libqlrmain.so." QLR_VERSION));
  EXPECT_EQ(Link_Target(dest(kLib + "/libqlrmain.so")), kSoname);
  // No test program, build tool or benchmark goes with it.
  EXPECT_EQ(QDir(dest("usr/bin")).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"qlr"});
}

TEST_F(Installed, LibrariesCarryTheirNamesAndRelativeSearchPaths) {
  struct Case {
    QString file, soname, runpath;
  };
  const std::vector<Case> cases = {
      {"usr/bin/qlr", "", "$ORIGIN/../" QLR_LIBDIR "/qlr"},
      {kLib + "/" + kSoname, kSoname, "$ORIGIN/qlr"},
      {kLib + "/qlr/libqlrgdi.so.0", "libqlrgdi.so.0", ""},
  };
  for (const Case& c : cases) {
    const Ran elf = Run_Program("readelf", {"-d", "-W", dest(c.file)});
    ASSERT_EQ(elf.code, 0) << elf.err.toStdString();
    const QRegularExpression soname(QStringLiteral(R"(\(SONAME\)\s+Library soname: \[([^\]]*)\])"));
    const QRegularExpression runpath(QStringLiteral(R"(\((?:RUNPATH|RPATH)\)\s+Library r(?:un)?path: \[([^\]]*)\])"));
    EXPECT_EQ(soname.match(elf.out).captured(1), c.soname) << c.file.toStdString();
    EXPECT_EQ(runpath.match(elf.out).captured(1), c.runpath) << c.file.toStdString();
  }
}

TEST_F(Installed, HoldsNoPathOfTheBuildTree) {
  const QByteArray build = QByteArrayLiteral(QLR_BUILD_DIR);
  // Built with the sanitizers, the code names its source files for their reports, the
  // generated ones of the build tree among them: those names alone are let through.
  const QRegularExpression sourceName(QRegularExpression::escape(QString::fromLatin1(build)) +
                                      QStringLiteral("/[^\\x00]*\\.(cpp|c|h)(?=\\x00)"));
  int checked = 0;
  for (const QString& file : tree_->files()) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    QByteArray bytes = f.readAll();
    if (kAddressSanitizer) bytes = QString::fromLatin1(bytes).remove(sourceName).toLatin1();
    EXPECT_FALSE(bytes.contains(build)) << file.toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 19);
}

TEST_F(Installed, IconComesInEveryThemeSize) {
  // Read by Qt's SVG renderer itself: the image plugin for SVG is a package of its own on
  // some releases.
  const QSvgRenderer scalable(dest("usr/share/icons/hicolor/scalable/apps/" + kId + ".svg"));
  EXPECT_TRUE(scalable.isValid());
  EXPECT_EQ(scalable.defaultSize().width(), scalable.defaultSize().height());
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString path = dest(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/").arg(size) + kId + ".png");
    const QImage png(path);
    ASSERT_FALSE(png.isNull()) << path.toStdString();
    EXPECT_EQ(png.size(), QSize(size, size)) << path.toStdString();
    EXPECT_TRUE(png.hasAlphaChannel()) << path.toStdString();
    // Transparent corner, the picture in the middle.
    EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << path.toStdString();
    EXPECT_EQ(qAlpha(png.pixel(size / 2, size / 2)), 255) << path.toStdString();
  }
}

TEST_F(Installed, DesktopFilesPassTheirValidators) {
  struct Case {
    QString program;
    QStringList args;
  };
  const std::vector<Case> cases = {
      {"desktop-file-validate", {dest("usr/share/applications/" + kId + ".desktop")}},
      // The addresses are not fetched: the tests have no network (lintian does not fetch them either).
      {"appstreamcli", {"validate", "--pedantic", "--no-net", dest("usr/share/metainfo/" + kId + ".metainfo.xml")}},
  };
  for (const Case& c : cases) {
    const Ran r = Run_Program(c.program, c.args);
    EXPECT_EQ(r.code, 0) << c.program.toStdString() << ": " << r.out.toStdString() << r.err.toStdString();
    // desktop-file-validate prints nothing for a clean file; appstreamcli only its verdict.
    if (c.program == QLatin1String("desktop-file-validate")) {
      EXPECT_EQ(r.out + r.err, QString()) << r.out.toStdString();
    }
  }
  QFile entry(dest("usr/share/applications/" + kId + ".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(entry.readAll());
  EXPECT_TRUE(text.contains(QLatin1String("\nExec=qlr %f\n")));
  EXPECT_TRUE(text.contains(QLatin1String("\nIcon=") + kId + QLatin1Char('\n')));
  const QStringList types = QRegularExpression(QStringLiteral("\nMimeType=([^\n]*)\n")).match(text).captured(1).split(QLatin1Char(';'));
  for (const char* type : {"application/x-qlr", "application/x-qlr-compressed", "application/gpx+xml",
                           "application/vnd.google-earth.kml+xml", "application/vnd.shp", "image/vnd.dxf"})
    EXPECT_TRUE(types.contains(QLatin1String(type))) << type;
}

// The files of each kind, written by the program's own writers, and what the desktop's MIME
// database (our package beside the system's) says they are.
TEST_F(Installed, DesktopKnowsOurFileKinds) {
  const QString share = dest("usr/share");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_DIRS", share + ":/usr/share");
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QDir dir(folder.path());
  env.insert("XDG_DATA_HOME", dir.filePath("no-user-data"));
  env.insert("XDG_CURRENT_DESKTOP", "GNOME");  // xdg-mime asks the desktop's own library
  env.insert("GIO_USE_VFS", "local");
  // Silent: a fault in our package would be reported here.
  const Ran update = Run_Program("update-mime-database", {share + "/mime"}, env);
  ASSERT_EQ(update.code, 0) << update.err.toStdString();
  EXPECT_EQ(update.out + update.err, QString());

  NativeDocument doc;
  NativeWaypoint home;
  home.lat = -23.55, home.lon = -46.63, home.name = "HOME      ";
  doc.waypoints = {home};
  ASSERT_TRUE(Write_Bytes(dir.filePath("trip.qlr"), Encode_Native_File(doc)));
  ASSERT_TRUE(Write_Bytes(dir.filePath("trip copy"), Encode_Native_File(doc)));
  ASSERT_TRUE(Compress_File(dir.filePath("trip.qlr"), dir.filePath("trip.qlz")));
  ASSERT_TRUE(Compress_File(dir.filePath("trip.qlr"), dir.filePath("trip.qlr.gz")));
  ASSERT_TRUE(Compress_File(dir.filePath("trip copy"), dir.filePath("notes.gz")));
  MapWriterInput map;
  map.name = "roads";
  map.lines.push_back(MapWriterElement{0, 0, {{0, 0}, {1000, 1000}}, "street"});
  ASSERT_TRUE(Write_Bytes(dir.filePath("roads.map"), Build_Vector_Map(map)));
  ASSERT_FALSE(Ensure_Project_Catalog(dir.path()).isEmpty());
  CatalogCount = 0;
  ASSERT_TRUE(Save_Catalog(dir.filePath("photos.ctg")));
  ASSERT_TRUE(Write_Bytes(dir.filePath("walk.gpx"),
                          "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\" "
                          "xmlns=\"http://www.topografix.com/GPX/1/1\"><wpt lat=\"1\" lon=\"2\"/></gpx>\n"));

  struct Case {
    const char* file;
    const char* type;
  };
  const std::vector<Case> cases = {
      {"trip.qlr", "application/x-qlr"},
      {"trip copy", "application/x-qlr"},  // no name to go by: the signature
      {"trip.qlz", "application/x-qlr-compressed"},
      {"trip.qlr.gz", "application/x-qlr-compressed"},
      {"notes.gz", "application/gzip"},  // any other gzip file stays what it was
      {"roads.map", "application/x-qlr-vector-map"},
      {"Index.pjc", "application/x-qlr-map-catalog"},
      {"photos.ctg", "application/x-qlr-image-catalog"},
      {"walk.gpx", "application/gpx+xml"},
  };
  for (const Case& c : cases) {
    const Ran r = Run_Program("xdg-mime", {"query", "filetype", dir.filePath(c.file)}, env);
    EXPECT_EQ(r.code, 0) << c.file << ": " << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), QLatin1String(c.type)) << c.file;
  }
}

// With the menu entry in the desktop's cache, the file manager opens our kinds and the
// exchange files with the program, and leaves photos and text to their own programs.
TEST_F(Installed, FileManagerOpensOurKindsWithTheProgram) {
  const QString share = dest("usr/share");
  const Ran update = Run_Program("update-desktop-database", {share + "/applications"});
  ASSERT_EQ(update.code, 0) << update.err.toStdString();
  QTemporaryDir user;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_DIRS", share);
  env.insert("XDG_DATA_HOME", user.filePath("data"));
  env.insert("XDG_CONFIG_HOME", user.filePath("config"));
  env.insert("XDG_CURRENT_DESKTOP", "GNOME");
  struct Case {
    const char* type;
    bool ours;
  };
  const std::vector<Case> cases = {
      {"application/x-qlr", true},       {"application/x-qlr-compressed", true},
      {"application/x-qlr-map-catalog", true}, {"application/x-qlr-vector-map", true},
      {"application/gpx+xml", true},     {"application/vnd.google-earth.kml+xml", true},
      {"application/vnd.shp", true},     {"image/vnd.dxf", true},
      {"image/jpeg", false},             {"text/plain", false},
      {"application/gzip", false},
  };
  for (const Case& c : cases) {
    const Ran r = Run_Program("xdg-mime", {"query", "default", c.type}, env);
    EXPECT_EQ(r.out.trimmed(), c.ours ? kId + ".desktop" : QString()) << c.type;
  }
}

// The Garmin USB rule where udev reads the rules of packages, giving the user at the seat the
// unit, and udev's own parser taking it without a complaint: `udevadm verify` where udev has
// it, else a test run of udev in a mount namespace of the test's own that shows it our rule
// in place of the system's (no root needed, only the user namespaces of the kernel).
TEST_F(Installed, GarminRuleIsTakenByUdev) {
  const QString rule = dest(QStringLiteral(QLR_UDEV_RULES_DIR "/60-qlr-garmin.rules").mid(1));
  QFile f(rule);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << rule.toStdString();
  const QString text = QString::fromUtf8(f.readAll());
  QStringList lines;
  for (const QString& line : text.split('\n'))
    if (!line.trimmed().isEmpty() && !line.trimmed().startsWith('#')) lines << line;
  ASSERT_EQ(lines.size(), 1) << text.toStdString();
  for (const char* part : {"SUBSYSTEM==\"usb\"", "ATTR{idVendor}==\"091e\"", "ATTR{idProduct}==\"0003\"", "TAG+=\"uaccess\""})
    EXPECT_TRUE(lines[0].contains(QLatin1String(part))) << part;
  EXPECT_FALSE(lines[0].contains("0666")) << "the seat's user only, not everybody";
  // The README sends only those who build from source to the rule; nobody writes it by hand.
  QFile readme(QStringLiteral(QLR_SOURCE_DIR "/README.md"));
  ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
  const QByteArray guide = readme.readAll();
  EXPECT_FALSE(guide.contains("/etc/udev/rules.d/51-garmin.rules"));
  // It names the folder where this release's package puts the rule.
  EXPECT_TRUE(guide.contains("`" QLR_UDEV_RULES_DIR "`")) << QLR_UDEV_RULES_DIR;

  const QString udevadm = QStandardPaths::findExecutable("udevadm", {"/usr/bin", "/bin", "/usr/sbin", "/sbin"});
  ASSERT_FALSE(udevadm.isEmpty()) << "udevadm (Debian's udev) is needed";
  if (Run_Program(udevadm, {"verify", "--help"}).code == 0) {
    const Ran verify = Run_Program(udevadm, {"verify", rule});
    EXPECT_EQ(verify.code, 0) << verify.out.toStdString() << verify.err.toStdString();
    return;
  }
  // Our rule alone where udev reads the administrator's rules; a test run on any device
  // reads every rule file and names each line it cannot take.
  QTemporaryDir rules;
  ASSERT_TRUE(QFile::copy(rule, rules.filePath("60-qlr-garmin.rules")));
  const QString script = QStringLiteral("mount --bind '%1' /etc/udev/rules.d && exec '%2' test --action=add /sys/class/net/lo")
                             .arg(rules.path(), udevadm);
  const Ran run = Run_Program("unshare", {"--map-root-user", "--mount", "sh", "-c", script});
  const QString log = run.out + run.err;
  if (!log.contains("Reading rules file")) GTEST_SKIP() << "no user namespace for udev's test run: " << log.toStdString();
  EXPECT_TRUE(log.contains("Reading rules file: /etc/udev/rules.d/60-qlr-garmin.rules")) << log.toStdString();
  const QStringList complaints = log.split('\n').filter("60-qlr-garmin.rules:");
  EXPECT_TRUE(complaints.isEmpty()) << complaints.join('\n').toStdString();
}

// Whether the toolchain marks a program built with `flag` with the note `mark`: a
// hardening item that it cannot mark is not asked of hardening-check. Debian 12's C start
// files carry no control-flow mark, so no program linked with them has it (not even the
// system's own); branch protection (BTI and PAC) is an AArch64 item that no program of
// another processor has, which hardening-check asks for from Debian 13 on.
bool Toolchain_Marks(const char* flag, const char* mark) {
  QTemporaryDir folder;
  const QString source = folder.filePath("t.c"), program = folder.filePath("t");
  if (!Write_Bytes(source, "int main(void) { return 0; }\n")) return false;
  if (Run_Program("cc", {QLatin1String(flag), source, "-o", program}).code != 0) return false;
  return Run_Program("readelf", {"-n", program}).out.contains(QLatin1String(mark));
}

// The program and both libraries built hardened as Debian's packages are: hardening-check
// passes every item it can check (fortified calls, stack protector and clash probes,
// read-only relocations with immediate binding, a position-independent program,
// control-flow and branch protection where the toolchain can mark them).
TEST_F(Installed, ProgramAndLibrariesAreHardened) {
  const QString check = QStandardPaths::findExecutable("hardening-check");
  ASSERT_FALSE(check.isEmpty()) << "hardening-check (Debian's devscripts) is needed";
  QStringList options;
  if (!Toolchain_Marks("-fcf-protection", "IBT")) options << "--nocfprotection";
  const bool asksBranchProtection = Run_Program(check, {"--help"}).out.contains("nobranchprotection");
  if (asksBranchProtection && !Toolchain_Marks("-mbranch-protection=standard", "AArch64 feature: BTI, PAC"))
    options << "--nobranchprotection";
  struct Case {
    QString file;
    QStringList options;
  };
  const std::vector<Case> cases = {
      {"usr/bin/qlr", {}},
      {kLib + "/libqlrmain.so." QLR_VERSION, {}},
      // Every call of the drawing library that fortifying could check is proven in bounds
      // when it is compiled (fixed buffers of the size given), so it calls no checking
      // variant and the item cannot be seen.
      {kLib + "/qlr/libqlrgdi.so.0", {"--nofortify"}},
  };
  for (const Case& c : cases) {
    const Ran r = Run_Program(check, options + c.options + QStringList{dest(c.file)});
    EXPECT_EQ(r.code, 0) << c.file.toStdString() << ":\n" << r.out.toStdString() << r.err.toStdString();
  }
  const Ran program = Run_Program(check, {dest("usr/bin/qlr")});
  for (const char* item : {"Position Independent Executable: yes", "Stack protected: yes", "Fortify Source functions: yes",
                           "Read-only relocations: yes", "Immediate binding: yes"})
    EXPECT_TRUE(program.out.contains(QLatin1String(item))) << item << " in:\n" << program.out.toStdString();
}

// The manual page says what the program takes, and man reads it without a warning.
TEST_F(Installed, ManualPageSaysWhatTheProgramTakes) {
  const QString page = dest("usr/share/man/man1/qlr.1.gz");
  const Ran text = Run_Program("gzip", {"-dc", page});
  ASSERT_EQ(text.code, 0) << text.err.toStdString();
  for (const char* word : {"\\-\\-help", "\\-\\-version", "SIGTERM", "settings.ini", "Quillorant/qlr\\-XXXXXX",
                           "Trash", "autosave.qlr", "60\\-qlr\\-garmin.rules", "[Ports]", "/dev/ttyS", "QLR_CONFIG_DIR",
                           "QLR_HOME", "QLR_TEMP_ROOT", "QLR_LIBRARY_DIR", ".SH SEE ALSO", ".SH EXIT STATUS"})
    EXPECT_TRUE(text.out.contains(QLatin1String(word))) << word;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C.UTF-8");
  env.insert("MANWIDTH", "80");
  const Ran man = Run_Program("man", {"--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", page}, env);
  EXPECT_EQ(man.code, 0) << man.err.toStdString();
  EXPECT_EQ(man.err, QString()) << man.err.toStdString();
}

// The licence as the package and the software centre say it: GPL 3 or later, the package's
// copyright file in Debian's machine-readable form, the metainfo with the SPDX name, and the
// licence's own text beside the sources.
TEST_F(Installed, SaysItsLicence) {
  auto text = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  };
  const QString copyright = text(dest("usr/share/doc/qlr/copyright"));
  EXPECT_TRUE(copyright.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"))
      << copyright.toStdString();
  // Every paragraph's licence has its text in a stand-alone paragraph.
  const QStringList paragraphs = copyright.split(QRegularExpression("\n\n+"), Qt::SkipEmptyParts);
  ASSERT_GE(paragraphs.size(), 3);
  EXPECT_TRUE(paragraphs[1].startsWith("Files: *\n")) << paragraphs[1].toStdString();
  EXPECT_TRUE(paragraphs[1].contains("\nLicense: GPL-3+")) << paragraphs[1].toStdString();
  EXPECT_TRUE(paragraphs[2].startsWith("License: GPL-3+\n")) << paragraphs[2].toStdString();
  EXPECT_TRUE(paragraphs[2].contains("/usr/share/common-licenses/GPL-3"));
  EXPECT_FALSE(copyright.contains("rights", Qt::CaseInsensitive) && copyright.contains("reserved", Qt::CaseInsensitive));
  EXPECT_TRUE(text(dest("usr/share/metainfo/" + kId + ".metainfo.xml")).contains("<project_license>GPL-3.0-or-later</project_license>"));
  const QString licence = text(QStringLiteral(QLR_SOURCE_DIR "/LICENSE"));
  EXPECT_TRUE(licence.contains("GNU GENERAL PUBLIC LICENSE") && licence.contains("Version 3, 29 June 2007"));
  if (QFile::exists("/usr/share/common-licenses/GPL-3")) {
    EXPECT_EQ(licence, text("/usr/share/common-licenses/GPL-3"));
  }
}

// The header and library as another developer gets them: a C program built against the
// installed tree alone.
TEST_F(Installed, CProgramBuildsAgainstHeaderAndLibrary) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const Ran cc = Build_Datum_Program(folder.path(), dest("usr/include"), dest(kLib));
  ASSERT_EQ(cc.code, 0) << cc.out.toStdString() << cc.err.toStdString();
  const Ran run = Run_Program(folder.filePath("datum"), {});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QLatin1String(kDatumProgramOutput));
}

}  // namespace
