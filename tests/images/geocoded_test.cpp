// Pictures placed by their world files, through the import window.

#include "fixture.h"

#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "images/images.h"
#include "images/world_file.h"
#include "platform/app/picture.h"
#include "support/absent_window.h"

namespace {

TEST(WorldFile, ParsesSixNumbersAndRefusesTheRest) {
  struct Case {
    const char* text;
    WorldFileStatus status;
  } cases[] = {
      {"0.01\n0\n0\n-0.01\n10.005\n19.995\n", WorldFileStatus::Ok},
      {"  0.01\r\n\r\n0.0\r\n0\r\n-0.01\r\n10.005\r\n19.995\r\n", WorldFileStatus::Ok},
      {"0.01\n0.001\n0\n-0.01\n10\n20\n", WorldFileStatus::Rotated},
      {"0.01\n0\n0\n-0.01\n10\n", WorldFileStatus::Truncated},
      {"0.01\n0\nabc\n-0.01\n10\n20\n", WorldFileStatus::Truncated},
      {"", WorldFileStatus::Truncated},
      {"0\n0\n0\n-0.01\n10\n20\n", WorldFileStatus::Degenerate},
      {"0.01\n0\n0\n0.01\n10\n20\n", WorldFileStatus::Degenerate},
  };
  for (const Case& c : cases) {
    WorldFile w;
    EXPECT_EQ(Parse_World_File(c.text, w), c.status) << c.text;
  }
  WorldFile w;
  ASSERT_EQ(Parse_World_File("0.01\n0\n0\n-0.01\n10.005\n19.995\n", w), WorldFileStatus::Ok);
  const WorldExtent e = World_File_Extent(w, 200, 100);
  EXPECT_DOUBLE_EQ(e.west, 10);
  EXPECT_DOUBLE_EQ(e.north, 20);
  EXPECT_NEAR(e.east, 12, 1e-12);
  EXPECT_NEAR(e.south, 19, 1e-12);
}

// The import window of a picture's placement has no main window to sit over.
class Geocoded : public ImagesTest {
 protected:
  AbsentWindow window_;
};

// A JPEG and a TIFF with degree world files lie at their extent; either file may be opened.
TEST_F(Geocoded, DegreePicturesLieAtTheirExtent) {
  struct Case {
    const char* picture;
    const char* format;
    const char* world;
    const char* opened;
  } cases[] = {{"a.jpg", "jpg", "a.jgw", "a.jpg"}, {"b.tif", "tiff", "b.tfw", "b.tfw"}, {"c.JPG", "jpg", "c.JGW", "c.JPG"}};
  for (const Case& c : cases) {
    if (!QImageWriter::supportedImageFormats().contains(c.format)) {
      ADD_FAILURE() << "no writer for " << c.format << " (qt6-image-formats-plugins)";
      continue;
    }
    ASSERT_TRUE(picture(200, 100).save(path(c.picture), c.format));
    write(path(c.world), "0.01\n0\n0\n-0.01\n10.005\n19.995\n");
    answerImport(-1, QString());
    const int before = ImageCount;
    ASSERT_TRUE(Open_Geocoded_Image(path(c.opened))) << c.picture << messages().join("|").toStdString();
    ASSERT_EQ(ImageCount, before + 1);
    const size_t k = size_t(ImageCount);
    EXPECT_NEAR(ImageWest[k], 10, 1e-5);
    EXPECT_NEAR(ImageNorth[k], 20, 1e-5);
    EXPECT_NEAR(ImageWidth[k], 2, 1e-5);
    EXPECT_NEAR(ImageHeight[k], 1, 1e-5);
    EXPECT_EQ(ImagePicture[k].size(), QSize(200, 100));
    EXPECT_TRUE(QFile::exists(Image_Working_Copy(ImageCount)));
    EXPECT_EQ(ImageFileName[k], QString(QChar(0)) + QString::fromLatin1(c.picture));
    EXPECT_TRUE(ShowMapImages);
  }
}

// A UTM world file lands where PROJ puts its corners, within a pixel.
TEST_F(Geocoded, UtmPictureLandsWhereProjPutsItsCorners) {
  const QString cs2cs = QStandardPaths::findExecutable("cs2cs");
  if (cs2cs.isEmpty()) GTEST_SKIP() << "cs2cs is not installed";
  ASSERT_TRUE(picture(100, 100).save(path("u.jpg"), "jpg"));
  // 10 m pixels from (333000, 7395000) in zone 23 south (near Sao Paulo).
  write(path("u.jgw"), "10\n0\n0\n-10\n333005\n7394995\n");
  answerImport(0, "23K");
  ASSERT_TRUE(Open_Geocoded_Image(path("u.jpg"))) << messages().join("|").toStdString();
  QProcess p;
  p.start(cs2cs, {"-f", "%.9f", "EPSG:32723", "EPSG:4326"});
  ASSERT_TRUE(p.waitForStarted(-1));
  p.write("333000 7395000\n334000 7394000\n");
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(-1));
  const QStringList lines = QString::fromLatin1(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  auto field = [&](int line, int i) { return lines[line].split(QRegularExpression("\\s+"), Qt::SkipEmptyParts)[i].toDouble(); };
  const double pixelDeg = 10.0 / 111000;
  EXPECT_NEAR(ImageNorth[1], field(0, 0), pixelDeg);
  EXPECT_NEAR(ImageWest[1], field(0, 1), pixelDeg);
  EXPECT_NEAR(double(ImageNorth[1]) - ImageHeight[1], field(1, 0), pixelDeg);
  EXPECT_NEAR(double(ImageWest[1]) + ImageWidth[1], field(1, 1), pixelDeg);
}

// A rotated, truncated or missing world file and a Cancel add nothing.
TEST_F(Geocoded, BadWorldFilesAndCancelAddNothing) {
  ASSERT_TRUE(picture(20, 10).save(path("r.jpg"), "jpg"));
  struct Case {
    QByteArray world;
    bool cancel;
    int text;  // the message's text, 0 for none
  } cases[] = {{"0.01\n0.5\n0\n-0.01\n10\n20\n", false, 1052},
               {"0.01\n0\n0\n-0.01\n", false, 1054},
               {QByteArray(), false, 1051},
               {"0.01\n0\n0\n-0.01\n10\n20\n", true, 0}};
  for (const Case& c : cases) {
    dialogs.Clear();
    QFile::remove(path("r.jgw"));
    if (!c.world.isEmpty()) write(path("r.jgw"), c.world);
    answerImport(-1, QString(), !c.cancel);
    EXPECT_FALSE(Open_Geocoded_Image(path("r.jpg")));
    EXPECT_EQ(ImageCount, 0);
    if (c.text) EXPECT_TRUE(says(messages(), c.text)) << c.text;
    else EXPECT_TRUE(messages().isEmpty());
  }
}

TEST(Pictures, PcxDecodesAndDamagedPcxIsRefused) {
  // 2 x 2, 8 bits, one plane: a run of two index-1 bytes, then two literal bytes.
  QByteArray h(128, '\0');
  h[0] = 0x0A, h[1] = 5, h[2] = 1, h[3] = 8;
  h[8] = 1, h[10] = 1;  // xmax, ymax
  h[65] = 1, h[66] = 2;  // planes, bytes a line
  QByteArray body = QByteArray::fromHex("C20102");
  body.append(char(3));
  QByteArray pal(769, '\0');
  pal[0] = 12;
  pal[1 + 3] = char(255);      // colour 1 red
  pal[1 + 6 + 1] = char(255);  // colour 2 green
  pal[1 + 9 + 2] = char(255);  // colour 3 blue
  const QImage img = Decode_PCX(h + body + pal);
  ASSERT_EQ(img.size(), QSize(2, 2));
  EXPECT_EQ(img.pixel(0, 0), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(1, 0), qRgb(255, 0, 0));
  EXPECT_EQ(img.pixel(0, 1), qRgb(0, 255, 0));
  EXPECT_EQ(img.pixel(1, 1), qRgb(0, 0, 255));
  EXPECT_TRUE(Decode_PCX(h + body).isNull());           // no palette
  EXPECT_TRUE(Decode_PCX(h.left(60)).isNull());         // short header
  QByteArray huge = h;
  huge[8] = char(0xFF), huge[9] = char(0x70), huge[66] = char(0xFF), huge[67] = char(0x70);
  EXPECT_TRUE(Decode_PCX(huge + body + pal).isNull());  // asks for more than the file holds
}

}  // namespace

namespace {

// Scanned maps are large: a picture above Qt's default allocation limit of 128 MB still opens.
TEST(Pictures, PictureAbove128MegabytesOpens) {
  Ensure_App();
  QTemporaryDir dir;
  const QString file = dir.filePath("large.jpg");
  {
    QImage big(6100, 6100, QImage::Format_RGB32);  // 149 MB once decoded
    big.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(big.save(file, "jpg", 50));
  }
  const QImage loaded = Load_Picture(file);
  ASSERT_EQ(loaded.size(), QSize(6100, 6100));
  EXPECT_GT(qGreen(loaded.pixel(3000, 3000)), 150);
}

}  // namespace
