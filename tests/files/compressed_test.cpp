/*
 * Packs generated data with Compress_File and checks that Decompress_File, Expand_Compressed_File
 * and the gzip tools give the same bytes back. Decompress_File writes to the fixed name
 * tmp_qlr.qlr in the folder it is given, so tests that expand repeatedly in one folder must mind
 * the copy left by the step before. Damaged input is made from a good stream by flipping a byte or
 * cutting the end, and must be refused. The tests need gzip and gunzip on the path.
 */
#include "files/compressed.h"
#include "support/absent_window.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a match with non-empty data also proves that the
// file exists.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The file is closed when f goes out of scope, so a tool started next sees all the bytes. A failed
// ASSERT ends only this helper, not the calling test.
void writeAll(const QString& path, const QByteArray& b) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(b);
}

// Without a main window: the progress of a long read goes nowhere.
class Compressed : public ::testing::Test {
 protected:
  AbsentWindow window_;
};

TEST_F(Compressed, RoundTripUnderTheFixedNameAndReadableByGzip) {
  QTemporaryDir dir;
  QByteArray data;
  QRandomGenerator rng(7);
  // The fixed seed gives the same data on every run. Bytes 0, 7, 14 and so on take any value, the
  // others only 0 to 3, which mixes noise with well packing data.
  for (int i = 0; i < 300000; ++i) data.append(char(rng.bounded(i % 7 == 0 ? 256 : 4)));
  writeAll(dir.filePath("x.qlr"), data);
  ASSERT_TRUE(Compress_File(dir.filePath("x.qlr"), dir.filePath("x.qlz")));
  const QByteArray packed = readAll(dir.filePath("x.qlz"));
  ASSERT_GE(packed.size(), 3);
  // The two gzip magic bytes, then 8 for the deflate method.
  EXPECT_EQ(packed.left(3), QByteArray("\x1f\x8b\x08"));

  QString folder = dir.path();  // no trailing separator: one is added
  ASSERT_TRUE(Decompress_File(dir.filePath("x.qlz"), folder));
  EXPECT_EQ(folder, dir.path() + "/");
  EXPECT_EQ(readAll(dir.filePath("tmp_qlr.qlr")), data);

  // gzip itself agrees, and a stream made by gzip that stores another name still expands
  // to tmp_qlr.qlr.
  QProcess gz;
  gz.start("gzip", {"-dc", dir.filePath("x.qlz")});
  // With -1 there is no time limit; the call returns false if gzip could not be started.
  ASSERT_TRUE(gz.waitForFinished(-1));
  EXPECT_EQ(gz.readAllStandardOutput(), data);
  writeAll(dir.filePath("other.qlr"), "native bytes");
  QProcess pack;
  pack.start("gzip", {"-kN", dir.filePath("other.qlr")});
  ASSERT_TRUE(pack.waitForFinished(-1));
  // Without this the copy from the first expansion would still be there, and the check below could
  // not tell which call wrote it.
  QFile::remove(dir.filePath("tmp_qlr.qlr"));
  ASSERT_TRUE(Decompress_File(dir.filePath("other.qlr.gz"), folder));
  EXPECT_EQ(readAll(dir.filePath("tmp_qlr.qlr")), "native bytes");
}

TEST_F(Compressed, DamagedStreamsAreRefusedAndLeaveNoFile) {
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
    // No expanded copy existed before in this folder, so a partly written one would show here.
    EXPECT_FALSE(QFile::exists(dir.filePath("tmp_qlr.qlr")));
  }
  QString folder = dir.path();
  EXPECT_FALSE(Decompress_File(dir.filePath("missing.qlz"), folder));
}

// Bytes shaped like a native file: runs of text and small numbers with some noise.
QByteArray nativeLike() {
  QByteArray data;
  QRandomGenerator rng(11);
  for (int i = 0; i < 20000; ++i) {
    // Record 1 reads -23.4999900; then a random byte, WPT1 and a newline. The seed is fixed, so
    // each call returns the same 428,890 bytes.
    data.append(QByteArray::number(-23.5 + i * 1e-5, 'f', 7)).append(';');
    data.append(char(rng.bounded(256))).append("WPT").append(QByteArray::number(i)).append('\n');
  }
  return data;
}

// Returns the tool's exit code, or -1 if it did not start or crashed, so a check against 0 covers
// all three.
int runTool(const QString& program, const QStringList& args, QByteArray* output = nullptr) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1)) return -1;
  if (output) *output = p.readAllStandardOutput();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Works on a copy and leaves the good stream for the next case. The position must lie inside the
// data, and a non-zero x guarantees a changed byte.
QByteArray flipped(const QByteArray& good, qsizetype at, char x) {
  QByteArray b = good;
  b[at] = char(b[at] ^ x);
  return b;
}

struct Damage {
  const char* what;
  QByteArray bytes;
};

// Each damaged file is refused and leaves an earlier expanded copy as it was.
void expectRefused(const QTemporaryDir& dir, std::initializer_list<Damage> cases, int filesAfter = -1) {
  const QByteArray earlier = "an earlier expanded copy";
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so one case cannot spoil or hide the result of the next.
    writeAll(dir.filePath("tmp_qlr.qlr"), earlier);
    writeAll(dir.filePath("bad.qlz"), c.bytes);
    QString folder = dir.path();
    EXPECT_FALSE(Decompress_File(dir.filePath("bad.qlz"), folder));
    EXPECT_EQ(readAll(dir.filePath("tmp_qlr.qlr")), earlier);
    EXPECT_EQ(readAll(dir.filePath("bad.qlz")), c.bytes);
    // The default of -1 skips the count; otherwise it catches temporary files left behind by a
    // refused expansion.
    if (filesAfter >= 0) {
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), filesAfter) << QDir(dir.path()).entryList(QDir::Files).join(' ').toStdString();
    }
  }
}

TEST_F(Compressed, GzipToolsTakeOurFileAndWeReadTheirsAtEitherEnd) {
  QTemporaryDir dir;
  const QByteArray data = nativeLike();
  writeAll(dir.filePath("n.qlr"), data);
  ASSERT_TRUE(Compress_File(dir.filePath("n.qlr"), dir.filePath("n.qlz")));
  EXPECT_EQ(runTool("gzip", {"-t", dir.filePath("n.qlz")}), 0);
  QByteArray unpacked;
  EXPECT_EQ(runTool("gunzip", {"-c", dir.filePath("n.qlz")}, &unpacked), 0);
  EXPECT_EQ(unpacked, data);
  // gunzip in place, on a copy named as it expects
  ASSERT_TRUE(QFile::copy(dir.filePath("n.qlz"), dir.filePath("copy.qlr.gz")));
  EXPECT_EQ(runTool("gunzip", {dir.filePath("copy.qlr.gz")}), 0);
  EXPECT_EQ(readAll(dir.filePath("copy.qlr")), data);

  // The fastest and the strongest level produce different streams for the same data, and both must
  // expand.
  for (const char* level : {"-1", "-9"}) {
    SCOPED_TRACE(level);
    QByteArray made;
    ASSERT_EQ(runTool("gzip", {level, "-c", dir.filePath("n.qlr")}, &made), 0);
    writeAll(dir.filePath("theirs.qlz"), made);
    QFile::remove(dir.filePath("tmp_qlr.qlr"));
    QString folder = dir.path();
    ASSERT_TRUE(Decompress_File(dir.filePath("theirs.qlz"), folder));
    EXPECT_EQ(readAll(dir.filePath("tmp_qlr.qlr")), data);
  }
  // A stream with bytes after its end is read up to that end, as before.
  QByteArray trailing = readAll(dir.filePath("n.qlz")) + "trailing bytes";
  writeAll(dir.filePath("tail.qlz"), trailing);
  QString folder = dir.path();
  ASSERT_TRUE(Decompress_File(dir.filePath("tail.qlz"), folder));
  EXPECT_EQ(readAll(dir.filePath("tmp_qlr.qlr")), data);
}

TEST_F(Compressed, DamagedFileChangesNothingOnDisk) {
  QTemporaryDir dir;
  const QByteArray data = nativeLike();
  writeAll(dir.filePath("n.qlr"), data);
  ASSERT_TRUE(Compress_File(dir.filePath("n.qlr"), dir.filePath("n.qlz")));
  const QByteArray good = readAll(dir.filePath("n.qlz"));
  // A gzip stream ends in four checksum bytes and four size bytes, so size - 6 hits the checksum
  // and size - 1 the top byte of the size. Flipping byte 2 turns method 8 into 9. The 4 files
  // allowed are n.qlr, n.qlz, tmp_qlr.qlr and bad.qlz.
  expectRefused(dir,
                {
                    {"checksum", flipped(good, good.size() - 6, 0x01)},
                    {"size field", flipped(good, good.size() - 1, 0x40)},
                    {"method byte", flipped(good, 2, 0x01)},
                    {"body", flipped(good, good.size() / 3, 0x10)},
                    {"cut inside the trailer", good.left(good.size() - 3)},
                    {"header only", good.left(10)},
                },
                4);
}

// A file past the member size is packed as several gzip members, expanded side by side; gzip
// takes them as one file, and damage in any member refuses the whole.
TEST_F(Compressed, LargeFilesPackAsMembersThatGzipReadsAsOne) {
  QTemporaryDir dir;
  // 22 rounds give 9,435,580 bytes, just short of 9 << 20, so the loop runs 23 times and ends at
  // 9,864,470.
  QByteArray data;
  while (data.size() < (9 << 20)) data += nativeLike();
  writeAll(dir.filePath("big.qlr"), data);
  ASSERT_TRUE(Compress_File(dir.filePath("big.qlr"), dir.filePath("big.qlz")));
  const QByteArray good = readAll(dir.filePath("big.qlz"));
  // Member lengths from the headers' extra field: three members, end to end.
  std::vector<qsizetype> starts;
  // Bytes 16 to 19 of each member hold its whole length, lowest byte first: 10 27 00 00 in hex
  // means 10,000 bytes to the next header. The bound keeps byte 19 inside the data.
  for (qsizetype at = 0; at + 20 <= good.size();) {
    ASSERT_EQ(good.mid(at, 4), QByteArray("\x1f\x8b\x08\x04", 4));
    starts.push_back(at);
    // The quint8 casts matter: a plain char may be signed, and a byte of 0x90 would then fill the
    // upper bits with ones.
    at += qsizetype(quint8(good[at + 16])) | qsizetype(quint8(good[at + 17])) << 8 | qsizetype(quint8(good[at + 18])) << 16 |
          qsizetype(quint8(good[at + 19])) << 24;
  }
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_EQ(runTool("gzip", {"-t", dir.filePath("big.qlz")}), 0);
  QByteArray unpacked;
  EXPECT_EQ(runTool("gunzip", {"-c", dir.filePath("big.qlz")}, &unpacked), 0);
  // Compared as a bool, so a failure does not print megabytes of data.
  EXPECT_TRUE(unpacked == data);
  QString folder = dir.path();
  ASSERT_TRUE(Decompress_File(dir.filePath("big.qlz"), folder));
  EXPECT_TRUE(readAll(dir.filePath("tmp_qlr.qlr")) == data);

  // starts[2] - 1 is the last byte of the second member, the top of its size field. Flipping bit 0
  // at starts[1] + 17 shifts that member's stated length by 256.
  expectRefused(dir, {
                         {"body of the second member", flipped(good, starts[1] + 1000, 0x10)},
                         {"length of the second member", flipped(good, starts[1] + 17, 0x01)},
                         {"size field of the second member", flipped(good, starts[2] - 1, 0x01)},
                         {"checksum of the last member", flipped(good, good.size() - 8, 0x01)},
                         {"cut inside the last member", good.left(starts[2] + 100)},
                     });
}

// Expanded into memory, a stream gives the bytes the expanded file holds, and each damaged
// stream is refused there too, with nothing kept.
TEST_F(Compressed, ExpansionInMemoryMatchesTheFile) {
  QTemporaryDir dir;
  QByteArray big;
  while (big.size() < (9 << 20)) big += nativeLike();
  writeAll(dir.filePath("big.qlr"), big);
  ASSERT_TRUE(Compress_File(dir.filePath("big.qlr"), dir.filePath("big.qlz")));
  const QByteArray ours = readAll(dir.filePath("big.qlz"));
  QByteArray theirs;
  ASSERT_EQ(runTool("gzip", {"-c", dir.filePath("big.qlr")}, &theirs), 0);
  // Covers several members, gzip's own stream of the same data, and bytes after the end, which are
  // ignored.
  for (const QByteArray& packed : {ours, theirs, ours + "trailing bytes"}) {
    writeAll(dir.filePath("x.qlz"), packed);
    // Filled beforehand to show that success replaces the content instead of appending to it.
    QByteArray plain = "left over";
    ASSERT_TRUE(Expand_Compressed_File(dir.filePath("x.qlz"), plain));
    EXPECT_TRUE(plain == big);
  }
  const QByteArray damaged[] = {flipped(ours, ours.size() / 2, 0x10), flipped(ours, ours.size() - 6, 0x01),
                                flipped(theirs, theirs.size() - 6, 0x01), ours.left(ours.size() - 3),
                                theirs.left(theirs.size() / 2), "not gzip", QByteArray()};
  for (const QByteArray& bad : damaged) {
    writeAll(dir.filePath("bad.qlz"), bad);
    QByteArray plain = "left over";
    EXPECT_FALSE(Expand_Compressed_File(dir.filePath("bad.qlz"), plain));
    // The old content must go on failure too, so a caller cannot take it for the file's data.
    EXPECT_TRUE(plain.isEmpty());
  }
  QByteArray plain;
  EXPECT_FALSE(Expand_Compressed_File(dir.filePath("missing.qlz"), plain));
}

}  // namespace

// Free space that cannot be read (a mount table without the folder's volume) lets the
// unpacking go ahead up to the format's limit; known free space bounds it.
TEST(UnpackRoom, UnknownFreeSpaceDoesNotRefuseTheFile) {
  // 2,147,483,648 bytes; the shift is done in qint64 because the value does not fit a 32-bit int.
  const qint64 limit = qint64(2) << 30;
  struct Case {
    qint64 available, room;
  } cases[] = {{-1, limit}, {0, 0}, {4096, 4096}, {limit * 4, limit}};
  // -1 stands for unknown and gives the full limit, while 0 is a known full volume and gives no
  // room. 4096 passes unchanged, and four times the limit is capped to it.
  for (const Case& c : cases) EXPECT_EQ(Unpack_Room(c.available), c.room) << c.available;
}
