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

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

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
      {kLib + "/qlr/libqlrgdi.so", false},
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
      {kLib + "/qlr/libqlrgdi.so", "libqlrgdi.so", ""},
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
  int checked = 0;
  for (const QString& file : tree_->files()) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
    EXPECT_FALSE(f.readAll().contains(build)) << file.toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 19);
}

TEST_F(Installed, IconComesInEveryThemeSize) {
  const QImage scalable(dest("usr/share/icons/hicolor/scalable/apps/" + kId + ".svg"));
  EXPECT_FALSE(scalable.isNull());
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
      {"appstreamcli", {"validate", "--no-net", "--pedantic", dest("usr/share/metainfo/" + kId + ".metainfo.xml")}},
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

// The header and library as another developer gets them: a C program built against the
// installed tree alone.
TEST_F(Installed, CProgramBuildsAgainstHeaderAndLibrary) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString source = folder.filePath("datum.c"), program = folder.filePath("datum");
  ASSERT_TRUE(Write_Bytes(source,
                          "#include <qlrmain.h>\n#include <stdio.h>\n#include <string.h>\n"
                          "int main(void) {\n"
                          "  char name[100];\n  int16_t length = 0;\n"
                          "  memset(name, ' ', sizeof name - 1);\n  name[sizeof name - 1] = 0;\n"
                          "  int16_t n = GetDatumName(217, name, \"Mean\", \"Mean for\", &length);\n"
                          "  printf(\"%d %.*s\\n\", n, (int)length, name);\n"
                          "  RestoreEllipsoid();\n"
                          "  return 0;\n}\n"));
  const QString lib = dest(kLib);
  const Ran cc = Run_Program("cc", {"-std=c11", "-Wall", "-Wextra", "-Werror", "-I" + dest("usr/include"), source, "-o", program,
                            "-L" + lib, "-lqlrmain", "-Wl,-rpath," + lib, "-Wl,-rpath-link," + lib + "/qlr"});
  ASSERT_EQ(cc.code, 0) << cc.out.toStdString() << cc.err.toStdString();
  const Ran run = Run_Program(program, {});
  EXPECT_EQ(run.code, 0) << run.err.toStdString();
  EXPECT_EQ(run.out, QStringLiteral("14 WGS 1984 (GPS)|Global Definition\n"));
}

}  // namespace
