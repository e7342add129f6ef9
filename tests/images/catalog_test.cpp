// The image catalog over real native files: built, saved, loaded and autoloaded.

#include "fixture.h"

#include <QDialog>
#include <functional>

#include "core/image_values.h"
#include "files/native_format.h"
#include "images/catalog.h"
#include "tests/files/png_bytes.h"

namespace {

// Makes an image whose box is one degree square, with west and north as its upper left corner. The
// colour tells later which picture was loaded, and byteCount has to agree with the bytes for the
// file to be encoded consistently.
NativeImage image(const char* name, float west, float north, QRgb colour) {
  NativeImage im;
  im.extra = name;
  im.west = west, im.north = north, im.width = 1, im.height = 1;
  im.bytes = pngBytes(colour, 20);
  im.byteCount = std::int32_t(im.bytes.size());
  return im;
}

class Catalog : public ImagesTest {
 protected:
  void SetUp() override {
    ImagesTest::SetUp();
    // The catalog lives in global arrays, so entries of an earlier test would otherwise be counted
    // here.
    Clear_Catalog();
    AutoLoadFirstImage = 0;
    // Three native files: one image, two images, none.
    NativeDocument a, b, c;
    a.images = {image("a.png", 0, 1, qRgb(255, 0, 0))};
    b.images = {image("b1.png", 5, 1, qRgb(0, 255, 0)), image("b2.png", 5, 6, qRgb(0, 0, 255))};
    write(path("a.qlr"), Encode_Native_File(a));
    write(path("b.qlr"), Encode_Native_File(b));
    write(path("c.qlr"), Encode_Native_File(c));
    write(path("d.qlr"), "not a native file");
  }
  struct Entry {
    QString file, name;
    int offset, length, index;
    float w, n, wd, h;
    bool operator==(const Entry&) const = default;
  };
  static std::vector<Entry> entries() {
    std::vector<Entry> out;
    for (int k = 1; k <= CatalogCount; ++k) {
      const size_t i = size_t(k);
      // The canonical path makes entries equal even if a folder scan and a loaded catalog spell
      // the same file differently. The arrays start at 1.
      out.push_back({QFileInfo(CatalogFilePath[i]).canonicalFilePath(), CatalogImageName[i], CatalogImageOffset[i],
                     CatalogImageLength[i], CatalogImageIndex[i], CatalogWest[i], CatalogNorth[i], CatalogWidth[i],
                     CatalogHeight[i]});
    }
    return out;
  }
};

TEST_F(Catalog, BuiltFromNativeFilesSavedAndLoadedEqual) {
  // One image from a.qlr, two from b.qlr and none from c.qlr make 3; d.qlr is no native file and
  // is passed over without failing the build.
  EXPECT_EQ(Build_Catalog_From_Folder(dir.path()), 3);
  ASSERT_EQ(CatalogCount, 3);
  EXPECT_EQ(CatalogImageName[1], "a.png");
  EXPECT_EQ(CatalogImageIndex[3], 2);
  // The byte range holds the picture.
  QFile f(CatalogFilePath[3]);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  f.seek(CatalogImageOffset[3]);
  EXPECT_EQ(f.read(CatalogImageLength[3]), pngBytes(qRgb(0, 0, 255), 20));
  EXPECT_EQ(ImageCount, 0);  // nothing of the data loaded

  const std::vector<Entry> built = entries();
  ASSERT_TRUE(Save_Catalog(path("all.ctg")));
  Clear_Catalog();
  // Starting at -1 shows that the load itself wrote the 0.
  int refused = -1;
  ASSERT_TRUE(Load_Catalog(path("all.ctg"), &refused));
  EXPECT_EQ(refused, 0);
  EXPECT_TRUE(entries() == built);
}

TEST_F(Catalog, EntriesOutsideTheFolderOrPastTheEndAreRefused) {
  const qint64 size = QFileInfo(path("a.qlr")).size();
  // The fields are file, number in the file, offset, length, west, north, width, height and name,
  // parted by tabs. Only the first line passes. The one named past begins 5 bytes before the end
  // and asks for 20, so it runs 15 bytes over; the last has three fields only.
  const QByteArray lines = QByteArray("QLR image catalog 1\r\n") +
                           "a.qlr\t1\t10\t20\t0\t1\t1\t1\tok\r\n" +
                           "../a.qlr\t1\t10\t20\t0\t1\t1\t1\tup\r\n" +
                           QFile::encodeName(path("a.qlr")) + "\t1\t10\t20\t0\t1\t1\t1\tabsolute\r\n" +
                           "a.qlr\t1\t" + QByteArray::number(size - 5) + "\t20\t0\t1\t1\t1\tpast\r\n" +
                           "a.qlr\t1\t-1\t20\t0\t1\t1\t1\tnegative\r\n" +
                           "missing.qlr\t1\t0\t20\t0\t1\t1\t1\tmissing\r\n" +
                           "a.qlr\t1\t10\r\n";
  write(path("bad.ctg"), lines);
  int refused = 0;
  ASSERT_TRUE(Load_Catalog(path("bad.ctg"), &refused));
  EXPECT_EQ(CatalogCount, 1);
  EXPECT_EQ(CatalogImageName[1], "ok");
  // Refused lines are counted, yet the load still succeeds with the good one.
  EXPECT_EQ(refused, 6);
  write(path("other.ctg"), "something else\r\n");
  // Without the heading line the load fails and leaves the present catalog as it was.
  EXPECT_FALSE(Load_Catalog(path("other.ctg")));
  EXPECT_EQ(CatalogCount, 1);
}

TEST_F(Catalog, AutoLoadTakesTheImagesInViewAndDropsThoseThatLeftIt) {
  ASSERT_EQ(Build_Catalog_From_Folder(dir.path()), 3);
  // Over the first image's extent only.
  ViewLonMin = 0.2f, ViewLonMax = 0.8f, ViewLatMin = 0.2f, ViewLatMax = 0.8f;
  // Autoloaded images begin at this number, 1 here because no image is loaded yet.
  AutoLoadFirstImage = std::int16_t(ImageCount + 1);
  AutoLoad();
  ASSERT_EQ(ImageCount, 1);
  EXPECT_EQ(ImagePicture[1].pixel(5, 5), qRgb(255, 0, 0));
  // A null character stands before the catalog name, so a comparison with plain a.png would not
  // match.
  EXPECT_EQ(ImageFileName[1], QString(QChar(0)) + "a.png");
  EXPECT_TRUE(ShowMapImages);
  AutoLoad();
  EXPECT_EQ(ImageCount, 1);  // not twice
  // Over the second file's images: the first leaves, the two come.
  ViewLonMin = 5.2f, ViewLonMax = 5.8f, ViewLatMin = 0.5f, ViewLatMax = 5.5f;
  AutoLoad();
  ASSERT_EQ(ImageCount, 2);
  // With the first image gone the numbers start again at 1, and the working copies have to follow
  // them.
  EXPECT_EQ(ImagePicture[1].pixel(5, 5), qRgb(0, 255, 0));
  EXPECT_EQ(QImage(Image_Working_Copy(2)).pixel(5, 5), qRgb(0, 0, 255));
}

TEST_F(Catalog, WindowThenPanelMenusAndRedraw) {
  // The catalog window is worked as a user would: first a folder of three images, then Clear.
  int windows = 0;
  std::function<void()> work = [this] { Build_Catalog_From_Folder(dir.path()); };
  // The driver calls work through a reference, so assigning a new function below changes what the
  // next window does.
  dialogs.Drive_Modal_Windows([&](QDialog&) {
    ++windows;
    work();
  });
  // Set beforehand so that the false expected after Clear is a real change.
  window.catalogMenusEnabled = true;
  const int redraws = map_.redraws;
  Show_Catalog_Directory();
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(window.panelsVisible[3]);
  EXPECT_EQ(window.tips[3], "3 Images in Catalog");
  EXPECT_TRUE(CatalogShowImages);
  EXPECT_EQ(map_.redraws, redraws + 1);
  work = [] { Clear_Catalog(); };
  Show_Catalog_Directory();
  EXPECT_EQ(windows, 2);
  EXPECT_FALSE(window.panelsVisible[3]);
  EXPECT_FALSE(window.catalogMenusEnabled);
  EXPECT_FALSE(CatalogShowImages);
}

}  // namespace
