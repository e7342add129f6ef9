// A line of 100 MB in the text readers: the file is refused as damaged before the line is
// held as text, at a peak well under the cost of converting it, and the data stay as they
// were. Measured in a child process from its own high-water mark.

#include "tests/formats/formats_fixture.h"

#include "files/text_reader.h"
#include "formats/exchange/magellan_file.h"
#include "formats/exchange/ozi_file.h"
#include "support/sanitizer.h"

#include <QFileInfo>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <string>

namespace {

class LongLineTest : public FormatTest {
 protected:
  // The file: its head, a line of `size` bytes of x starting with lineStart, and a tail.
  QString makeFile(const QString& name, const QByteArray& head, const QByteArray& lineStart, qint64 size, const QByteArray& tail) {
    const QString file = path(name);
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(head);
    f.write(lineStart);
    const QByteArray chunk(1 << 20, 'x');
    for (qint64 left = size - lineStart.size(); left > 0; left -= chunk.size()) f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    f.write("\r\n");
    f.write(tail);
    return file;
  }

  struct Outcome {
    bool childRan = false;
    bool result = true;
    std::int32_t waypoints = -1, points = -1, tracks = -1;
    bool sameName = false;
    int messages = -1;
    bool message10 = false;
    long peakKiB = 0;
  };
  // Runs the reader in a child process and gives what it saw.
  Outcome inChild(const std::function<bool()>& reader) {
    int pipeEnds[2];
    Outcome out;
    if (pipe(pipeEnds) != 0) return out;
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      Outcome o;
      o.childRan = true;
      const QString name = WaypointName[1];
      o.result = reader();
      o.waypoints = WaypointCount;
      o.points = PointCount;
      o.tracks = TrackCount;
      o.sameName = WaypointName[1] == name;
      const QStringList shown = messages();
      o.messages = int(shown.size());
      o.message10 = !shown.isEmpty() && shown.front().contains(QStringLiteral("Invalid File!"));
      rusage use{};
      getrusage(RUSAGE_SELF, &use);
      o.peakKiB = use.ru_maxrss;
      [[maybe_unused]] const ssize_t n = write(pipeEnds[1], &o, sizeof o);
      _exit(0);
    }
    close(pipeEnds[1]);
    if (child > 0) {
      [[maybe_unused]] const ssize_t n = read(pipeEnds[0], &out, sizeof out);
      int status = 0;
      waitpid(child, &status, 0);
    }
    close(pipeEnds[0]);
    return out;
  }

  // The child's peak stays under `limit` bytes, where the peak shows what the reader holds.
  static void expectPeakUnder(const Outcome& o, qint64 limit, const std::string& what) {
    // Under AddressSanitizer the peak counts the shadow memory and the freed blocks held back
    // to catch late uses, not what the reader keeps.
    if (kAddressSanitizer) {
      std::cout << what << ": peak of " << o.peakKiB / 1024 << " MiB not checked under AddressSanitizer\n";
      return;
    }
    EXPECT_LT(qint64(o.peakKiB) * 1024, limit) << what << ": peak " << o.peakKiB / 1024 << " MiB";
  }
};

TEST_F(LongLineTest, RefusedAsDamagedWithoutHoldingTheLine) {
  constexpr qint64 kLine = 100LL << 20;
  struct Case {
    const char* file;
    QByteArray head, lineStart, tail;
    std::function<bool(const QString&, std::int32_t&)> read;
  };
  const QByteArray oziWptHead = "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n";
  const QByteArray oziWpt = "1,WPT1,-23.5,-46.6,,0,1,3,0,65535,comment,0,0,0,-777,6,0,17\r\n";
  const std::vector<Case> cases = {
      {"long.wpt", oziWptHead + oziWpt, "2,LONG,-23.6,-46.7,,0,1,3,0,65535,", oziWpt,
       [](const QString& f, std::int32_t& last) { return Sniff_WPT_RTE_File(f, last); }},
      {"long.plt",
       "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
       "0,2,255,Walk,1,0,0,255\r\n3\r\n-23.5,-46.6,1,100,,,\r\n-23.51,-46.61,0,100,,,\r\n",
       "-23.52,-46.62,0,100,", "-23.53,-46.63,0,100,,,\r\n", [](const QString& f, std::int32_t& last) { return Read_OziExplorer_File(f, last, false); }},
      {"long.rte",
       "OziExplorer Route File Version 1.0\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\nR,0,Trip,,255\r\n"
       "W,0,1,1,A,-23.5,-46.6,,1,1,4,0,13158342,,2,0\r\n",
       "W,0,2,2,B,-23.6,-46.7,,1,1,4,0,13158342,", "W,0,3,3,C,-23.7,-46.8,,1,1,4,0,13158342,,2,0\r\n",
       [](const QString& f, std::int32_t& last) { return Sniff_WPT_RTE_File(f, last); }},
      {"long.upt", "$PMGNWPL,2330.000,S,04637.500,W,0000010,M,A,first,a*00\r\n", "$PMGNWPL,2331.000,S,04638.500,W,0000010,M,B,",
       "$PMGNWPL,2332.000,S,04639.500,W,0000010,M,C,third,a*00\r\n", [](const QString& f, std::int32_t& last) { return Read_Magellan_File(f, last, false); }},
      {"long.txt", "Version,212\r\nWGS 84,217,6378137,298.257223563,0,0,0\r\nUser Grid,0\r\nw,d,A,-23.5,-46.6,c,00/00/00,00:00:00,0,0,48,0,1\r\n",
       "w,d,B,-23.6,-46.7,", "w,d,C,-23.7,-46.8,c,00/00/00,00:00:00,0,0,48,0,1\r\n",
       [](const QString& f, std::int32_t& last) { return Read_Text_File(f, last); }},
  };
  Add_Waypoint(QStringLiteral("Kept"), -20, -40);
  Add_Track(3, -21);
  for (const Case& c : cases) {
    const QString file = makeFile(QString::fromLatin1(c.file), c.head, c.lineStart, kLine, c.tail);
    const Outcome o = inChild([&c, &file] {
      std::int32_t last = TrackCount;
      return c.read(file, last);
    });
    QFile::remove(file);
    ASSERT_TRUE(o.childRan) << c.file;
    EXPECT_FALSE(o.result) << c.file;
    EXPECT_EQ(o.waypoints, 1) << c.file;
    EXPECT_EQ(o.points, 3) << c.file;
    EXPECT_EQ(o.tracks, 1) << c.file;
    EXPECT_TRUE(o.sameName) << c.file;
    EXPECT_EQ(o.messages, 1) << c.file;
    EXPECT_TRUE(o.message10) << c.file;
    expectPeakUnder(o, 300LL << 20, c.file);
  }
}

// The limit leaves room for the longest line a program text file can really hold: a
// comment of 60,000 characters reads whole.
TEST_F(LongLineTest, ALongButPossibleLineStillReads) {
  const QByteArray comment(60000, 'c');
  writeFile(path(QStringLiteral("wide.txt")), "Version,212\r\nWGS 84,217,6378137,298.257223563,0,0,0\r\nUser Grid,0\r\nw,d,A,-23.5,-46.6," + comment +
                                 ",00/00/00,00:00:00,0,0,48,0,1\r\n");
  std::int32_t last = TrackCount;
  ASSERT_TRUE(Read_Text_File(path(QStringLiteral("wide.txt")), last));
  ASSERT_EQ(WaypointCount, 1);
  EXPECT_EQ(WaypointComment[1].size(), 60000);
}

// An ordinary large file reads at a peak near its size: its bytes, one offset a line and the
// data arrays it fills (about 2.6 times a 38 MB file), not a string a line (about 7 times).
TEST_F(LongLineTest, ALargeTrackFileReadsNearItsSize) {
  const QString file = path(QStringLiteral("large.plt"));
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
            "0,2,255,Walk,1,0,0,255\r\n1000000\r\n");
    QByteArray block;
    for (int i = 0; i < 1000000; ++i) {
      block += "-23." + QByteArray::number(100000 + i) + ",-46." + QByteArray::number(200000 + i) + (i == 0 ? ",1," : ",0,") +
               QByteArray::number(i % 3000) + ",39000.5,,\r\n";
      if (block.size() > (1 << 20)) {
        f.write(block);
        block.clear();
      }
    }
    f.write(block);
  }
  const qint64 size = QFileInfo(file).size();
  const Outcome o = inChild([&file] {
    std::int32_t last = TrackCount;
    return Read_OziExplorer_File(file, last, false);
  });
  ASSERT_TRUE(o.childRan);
  EXPECT_TRUE(o.result);
  EXPECT_EQ(o.points, 1000000);
  expectPeakUnder(o, 4 * size, "a file of " + std::to_string(size >> 20) + " MiB");
}

}  // namespace
