#include "files/compressed.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeAll(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

TEST(Compressed, RoundTripUnderTheFixedNameAndReadableByGzip) {
  QTemporaryDir dir;
  QByteArray data;
  QRandomGenerator rng(7);
  for (int i = 0; i < 300000; ++i) data.append(char(rng.bounded(i % 7 == 0 ? 256 : 4)));
  writeAll(dir.filePath("x.qlr"), data);
  ASSERT_TRUE(Compress_File(dir.filePath("x.qlr"), dir.filePath("x.qlz")));
  const QByteArray packed = readAll(dir.filePath("x.qlz"));
  ASSERT_GE(packed.size(), 3);
  EXPECT_EQ(packed.left(3), QByteArray("\x1f\x8b\x08"));

  QString folder = dir.path();  // no trailing separator: one is added
  ASSERT_TRUE(Decompress_File(dir.filePath("x.qlz"), folder));
  EXPECT_EQ(folder, dir.path() + "/");
  EXPECT_EQ(readAll(dir.filePath("tmp_qlr.qlr")), data);

  // gzip itself agrees, and a stream made by gzip that stores another name still expands
  // to tmp_qlr.qlr.
  QProcess gz;
  gz.start("gzip", {"-dc", dir.filePath("x.qlz")});
  ASSERT_TRUE(gz.waitForFinished(10000));
  EXPECT_EQ(gz.readAllStandardOutput(), data);
  writeAll(dir.filePath("other.qlr"), "native bytes");
  QProcess pack;
  pack.start("gzip", {"-kN", dir.filePath("other.qlr")});
  ASSERT_TRUE(pack.waitForFinished(10000));
  QFile::remove(dir.filePath("tmp_qlr.qlr"));
  ASSERT_TRUE(Decompress_File(dir.filePath("other.qlr.gz"), folder));
  EXPECT_EQ(readAll(dir.filePath("tmp_qlr.qlr")), "native bytes");
}

TEST(Compressed, DamagedStreamsAreRefusedAndLeaveNoFile) {
  QTemporaryDir dir;
  writeAll(dir.filePath("a.qlr"), QByteArray(100000, 'a'));
  ASSERT_TRUE(Compress_File(dir.filePath("a.qlr"), dir.filePath("a.qlz")));
  const QByteArray good = readAll(dir.filePath("a.qlz"));
  QByteArray flipped = good;
  flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x55);
  const QByteArray cases[] = {"not gzip at all", good.left(good.size() / 2), flipped, QByteArray()};
  for (const QByteArray& c : cases) {
    writeAll(dir.filePath("bad.qlz"), c);
    QString folder = dir.path();
    EXPECT_FALSE(Decompress_File(dir.filePath("bad.qlz"), folder));
    EXPECT_FALSE(QFile::exists(dir.filePath("tmp_qlr.qlr")));
  }
  QString folder = dir.path();
  EXPECT_FALSE(Decompress_File(dir.filePath("missing.qlz"), folder));
}

}  // namespace
