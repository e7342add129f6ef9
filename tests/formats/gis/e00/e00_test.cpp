// Arc/Info export files: handmade coverages in single and double precision (checked by
// GDAL's reader too), arcs, polygons built from them, annotation texts, the areas moved in
// front of the lines, and damaged files.

#include "tests/formats/gis_fixture.h"

#include "formats/gis/e00/e00_file.h"
#include "formats/gis/e00/e00_format.h"
#include "support/absent_window.h"

#include <QRandomGenerator>
#include <cmath>
#include <cstdio>

namespace {

// A coverage written as Arc/Info writes one: fixed-width fields, 14 characters a real in
// single precision and 21 in double (24 in the tables).
struct Cover {
  // Picks the layout throughout text(): section numbers 2 or 3, reals of 14 or 21 characters, and
  // how many values share a line.
  bool single = true;
  // Arcs are numbered from 1 by their place here, and the polygons refer to those numbers.
  std::vector<std::vector<std::pair<double, double>>> arcs;
  // Signed arc numbers: a negative one is walked backwards, and a 0 ends the ring.
  std::vector<std::vector<int>> polygons;
  std::vector<std::pair<std::pair<double, double>, std::string>> texts;
  // The extent is written as given and not worked out from the arcs, so a test that checks it has
  // to set it.
  double xmin = 0, ymin = 0, xmax = 5, ymax = 5;

  // The width picks the number of decimals so that the field comes out exactly full: sign, digit,
  // point, decimals and a four-character exponent, thus 1+1+1+7+4 = 14, with 14 decimals 21 and
  // with 17 decimals 24. -3.25 at width 14 gives "-3.2500000E+00". This holds while the exponent
  // has two digits.
  static std::string real(double v, int width) {
    char b[40];
    std::snprintf(b, sizeof b, "%c%.*E", v < 0 ? '-' : ' ', width == 14 ? 7 : width == 21 ? 14 : 17, std::fabs(v));
    return b;
  }
  // Each number is right-aligned in ten columns with no separator, so a value of more than ten
  // characters would push the later fields out of place.
  static std::string ints(std::initializer_list<long> v) {
    std::string s;
    char b[16];
    for (long x : v) {
      std::snprintf(b, sizeof b, "%10ld", x);
      s += b;
    }
    return s;
  }
  // Collects the lines first and joins them at the end, so one body serves both line endings; the
  // last line gets its ending too.
  std::string text(const char* end = "\n") const {
    const int w = single ? 14 : 21;
    std::vector<std::string> l;
    l.push_back("EXP  0 /TMP/TEST.E00");
    l.push_back(single ? "ARC  2" : "ARC  3");
    int id = 0;
    for (const auto& a : arcs) {
      ++id;
      // The seventh number is the count of vertices that follow, which is the field the damage
      // test below overwrites.
      l.push_back(ints({id, id, 1, 2, 0, 0, long(a.size())}));
      // Single precision puts two vertices on a line, double one. An arc of 3 points takes two
      // lines in single, the second half filled, and three in double.
      for (size_t k = 0; k < a.size(); k += single ? 2 : 1) {
        std::string line = real(a[k].first, w) + real(a[k].second, w);
        if (single && k + 1 < a.size()) line += real(a[k + 1].first, w) + real(a[k + 1].second, w);
        l.push_back(line);
      }
    }
    // A row starting with -1 closes the section; the later sections end the same way.
    l.push_back(ints({-1, 0, 0, 0, 0, 0, 0}));
    if (!polygons.empty()) {
      l.push_back(single ? "PAL  2" : "PAL  3");
      for (const auto& p : polygons) {
        // Single fits the count and the four corners in 10 + 4 * 14 = 66 columns. Double would
        // need 94, so the upper corner moves to a line of its own.
        if (single) l.push_back(ints({long(p.size())}) + real(xmin, w) + real(ymin, w) + real(xmax, w) + real(ymax, w));
        else {
          l.push_back(ints({long(p.size())}) + real(xmin, w) + real(ymin, w));
          l.push_back(real(xmax, w) + real(ymax, w));
        }
        // Each arc takes three numbers, the signed arc number first, and two arcs share a line.
        // {3, -5, 0, 7} gives two lines; an odd count leaves the last line with one arc.
        for (size_t k = 0; k < p.size(); k += 2)
          l.push_back(k + 1 < p.size() ? ints({p[k], 1, 0, p[k + 1], 1, 0}) : ints({p[k], 1, 0}));
      }
      l.push_back(ints({-1, 0, 0, 0, 0, 0, 0}));
      // In double precision one more line with a pair of zeros follows the closing row.
      if (!single) l.push_back(real(0, w) + real(0, w));
    }
    if (!texts.empty()) {
      l.push_back(single ? "TXT  2" : "TXT  3");
      for (const auto& [at, words] : texts) {
        l.push_back(ints({1, 1, 0, 0, long(words.size())}));
        // Fifteen reals precede the text: x is the first, y the fifth. They fill three lines of
        // five in single precision and five lines of three in double, which puts y on the second
        // line there.
        double v[15] = {at.first, 0, 0, 0, at.second};
        v[14] = 1;
        const int perLine = single ? 5 : 3;
        for (int k = 0; k < 15; k += perLine) {
          std::string line;
          for (int j = 0; j < perLine; ++j) line += real(v[k + j], w);
          l.push_back(line);
        }
        // This value keeps the 14-character width in double precision as well.
        l.push_back(real(-100, 14));
        l.push_back(words);
      }
      l.push_back(ints({-1, 0, 0, 0, 0, 0, 0}));
    }
    l.push_back(single ? "IFO  2" : "IFO  3");
    char b[200];
    // The record length is four reals of 4 or 8 bytes, hence 16 or 32, and the table holds one
    // record.
    std::snprintf(b, sizeof b, "%-32.32s%s%4d%4d%4d%10d", "TEST.BND", "XX", 4, 4, single ? 16 : 32, 1);
    l.push_back(b);
    const char* names[4] = {"XMIN", "YMIN", "XMAX", "YMAX"};
    for (int k = 0; k < 4; ++k) {
      // Each field starts where the one before ends, counted from 1: 1, 5, 9, 13 in single
      // precision and 1, 9, 17, 25 in double.
      std::snprintf(b, sizeof b, "%-16.16s%3d%2d%4d%1d%2d%4d%2d%2d%1d%2d%4d%4d%2d%-16.16s%4d-", names[k], single ? 4 : 8, -1,
                    1 + k * (single ? 4 : 8), 4, -1, single ? 12 : 18, single ? 3 : 5, 6, 0, -1, -1, -1, -1, "", k + 1);
      l.push_back(b);
    }
    if (single) {
      l.push_back(real(xmin, 14) + real(ymin, 14) + real(xmax, 14) + real(ymax, 14));
    } else {
      // Four reals of 24 characters make 96, and the record is cut at column 80. The fourth starts
      // after 72 characters, so 8 of them stand on the first line and 16 on the next; a reader
      // must join the lines before it splits the fields.
      const std::string r = real(xmin, 24) + real(ymin, 24) + real(xmax, 24) + real(ymax, 24);
      l.push_back(r.substr(0, 80));
      l.push_back(r.substr(80));
    }
    l.push_back("EOI");
    l.push_back("EOS");
    std::string out;
    for (const std::string& s : l) out += s + end;
    return out;
  }
};

// Seven arcs of 3 points, arc n at y = n; one polygon of arcs 3 and 5 (backwards), then 7
// after the end of its ring; one text.
Cover Example(bool single) {
  Cover c;
  c.single = single;
  for (int a = 1; a <= 7; ++a) c.arcs.push_back({{0, a}, {1, a + 0.25}, {2, a + 0.5}});
  c.polygons = {{3, -5, 0, 7}};
  c.texts = {{{1.5, 2.5}, "Annotation one"}};
  // Only the upper corner is set to the real bounds. The lower stays at 0, 0 although the lowest
  // arc has y = 1, so a minimum of 0.000 in the window shows that the extent comes from the table.
  c.xmax = 2;
  c.ymax = 7.5;
  return c;
}

class E00Test : public GisTest {
 protected:
  // Writes the text, reads it and checks what holds after every good import: the count handed in
  // comes back as the new TrackCount and the store is consistent. The checks don't stop the test,
  // and file_ keeps the path for the caller.
  std::int32_t open(const std::string& text, const char* name = "c.e00") {
    file_ = path(QString::fromLatin1(name));
    writeFile(file_, QByteArray(text.data(), qsizetype(text.size())));
    std::int32_t last = TrackCount;
    EXPECT_TRUE(Read_E00_File(file_, last)) << messages().join(u'|').toStdString();
    EXPECT_EQ(last, TrackCount);
    EXPECT_STORE_OK();
    return last;
  }
};

TEST_F(E00Test, ArcsPolygonsAndTextsInBothPrecisions) {
  for (bool single : {true, false})
    for (const char* end : {"\n", "\r\n"}) {
      // Store and window list are emptied on each of the four passes, since the counts and
      // positions below start from nothing.
      Reset_Store();
      shown.clear();
      DefaultTrackColor = 0;
      Add_Track(2, 40);  // a line already there
      Add_Track(2, 41);
      TrackStyle[2] = 17;  // and an area after it
      open(Example(single).text(end));
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].layout, 2);
      EXPECT_EQ(shown[0].text, QStringLiteral("Minimum Point (0.000 ; 0.000)\rMaximum Point (2.000 ; 7.500)"));
      // Areas first: the old one, the polygon; then the old line and arcs 1, 2, 4, 6, 7.
      ASSERT_EQ(TrackCount, 8) << single;
      EXPECT_EQ(TrackStyle[1], 17);
      EXPECT_EQ(TrackStyle[2], 18);
      EXPECT_EQ(TrackColour[2], 143 + 143 * 256 + 143 * 65536);
      // Styles from 17 up are areas, those below are lines.
      for (int t = 3; t <= 8; ++t) EXPECT_LT(TrackStyle[size_t(t)], 17);
      // The polygon: arc 3 forwards, arc 5 backwards.
      std::vector<double> ys;
      for (std::int32_t p = 1; p <= PointCount; ++p)
        if (PointOwner[size_t(p)] == 2) ys.push_back(PointLat[size_t(p)]);
      // Arc 5 comes in reverse, so its y values fall from 5.5 to 5. Arc 7 stands after the 0 and
      // adds nothing here.
      EXPECT_EQ(ys, (std::vector<double>{3, 3.25, 3.5, 5.5, 5.25, 5})) << single;
      std::vector<double> firsts;
      // A point starts a track when its owner differs from that of the point before. Owner 3 is
      // the old line, so the arcs begin at 4.
      for (std::int32_t p = 1; p <= PointCount; ++p)
        if (PointOwner[size_t(p)] >= 4 && PointOwner[size_t(p)] != PointOwner[size_t(p - 1)]) firsts.push_back(PointLat[size_t(p)]);
      EXPECT_EQ(firsts, (std::vector<double>{1, 2, 4, 6, 7})) << single;
      ASSERT_EQ(WaypointCount, 1);
      EXPECT_EQ(WaypointName[1], "WAY1");
      EXPECT_EQ(WaypointComment[1], "Annotation one");
      EXPECT_DOUBLE_EQ(WaypointLon[1], 1.5);
      EXPECT_DOUBLE_EQ(WaypointLat[1], 2.5);
    }
}

// An independent reader has to accept the generated text; otherwise Cover and our reader could
// agree on a layout that is wrong in both.
TEST_F(E00Test, GdalReadsTheHandmadeCoverages) {
  if (!have("ogrinfo")) GTEST_SKIP() << "GDAL not installed";
  for (bool single : {true, false}) {
    const QString file = path(single ? QStringLiteral("s.e00") : QStringLiteral("d.e00"));
    const std::string text = Example(single).text();
    writeFile(file, QByteArray(text.data(), qsizetype(text.size())));
    const QString info = run(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), QStringLiteral("-so"), file});
    EXPECT_TRUE(info.contains(QStringLiteral("Layer name: ARC"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: 7"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Layer name: PAL"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("Layer name: TXT"))) << info.toStdString();
    const QString arcs = run(QStringLiteral("ogrinfo"), {file, QStringLiteral("ARC"), QStringLiteral("-fid"), QStringLiteral("5")});
    EXPECT_TRUE(arcs.contains(QStringLiteral("LINESTRING (0 5,1.0 5.25,2.0 5.5)"))) << arcs.toStdString();
    const QString texts = run(QStringLiteral("ogrinfo"), {file, QStringLiteral("TXT")});
    EXPECT_TRUE(texts.contains(QStringLiteral("Annotation one"))) << texts.toStdString();
  }
}

TEST_F(E00Test, TextNamesFollowTheWaypointList) {
  // With 998 waypoints present the two texts become numbers 999 and 1000, where the prefix shrinks
  // from WAY to WP and the name stays six characters long.
  for (int k = 0; k < 998; ++k) Add_Waypoint(QStringLiteral("w"), 1, 1);
  Cover c = Example(true);
  c.polygons.clear();
  c.texts = {{{1, 1}, "a"}, {{2, 2}, "b"}};
  open(c.text());
  EXPECT_EQ(WaypointName[999], "WAY999");
  EXPECT_EQ(WaypointName[1000], "WP1000");
  EXPECT_EQ(TrackCount, 7);
}

TEST_F(E00Test, CancelAndDamagedFilesLeaveTheDataAlone) {
  Add_Waypoint(QStringLiteral("keep"), 1, 1);
  Add_Track(3, 2);
  // 99999 is the answer for a cancelled window; the read then returns false and adds nothing.
  answer = [](const ImportRequest& q, ImportResult& r) { r.DialogValue2 = 99999; };
  file_ = path("c.e00");
  const std::string good = Example(true).text();
  writeFile(file_, QByteArray(good.data(), qsizetype(good.size())));
  std::int32_t last = TrackCount;
  EXPECT_FALSE(Read_E00_File(file_, last));
  EXPECT_EQ(TrackCount, 1);
  // Back to an accepting answer, as the rest of the test needs reads that go through.
  answer = [](const ImportRequest& q, ImportResult& r) { r.DialogValue2 = 0; r.DialogValue3 = -1; r.DialogText.clear(); };

  // Arc numbers past the arcs read are passed over; counts past the end refuse the file.
  Cover far = Example(true);
  far.polygons = {{2, 99, -1000000}};
  open(far.text());
  // The old track, a polygon made of arc 2 alone, and the six arcs it left over.
  EXPECT_EQ(TrackCount, 1 + 1 + 6);

  // The fixed seed repeats the same damage on each run, so a failing round number can be traced.
  QRandomGenerator random(36);
  const std::string doubled = Example(false).text();
  for (int round = 0; round < 150; ++round) {
    std::string m = round % 2 ? good : doubled;
    // Three kinds of damage, fifty rounds each: the text cut short, eight bytes overwritten, and a
    // false vertex count with up to 39 bytes missing at the end.
    if (round < 50) m = m.substr(0, size_t(random.bounded(int(m.size()))));
    else if (round < 100)
      for (int k = 0; k < 8; ++k) m[size_t(random.bounded(int(m.size())))] = char(random.bounded(256));
    else {
      const char* huge[] = {"2147483647", "-7", "99999999", "        -5"};
      // Finds the vertex count of the first arc. The padding below keeps the replacement ten
      // characters wide, so the columns stay aligned and only the value is wrong.
      const size_t at = m.find("         3\n", 30);
      if (at != std::string::npos) m.replace(at, 10, std::string(10 - std::strlen(huge[round % 4]), ' ') + huge[round % 4]);
      m = m.substr(0, m.size() - size_t(random.bounded(40)));
    }
    writeFile(file_, QByteArray(m.data(), qsizetype(m.size())));
    // Counted anew each round, because a damaged file may still be read and add its data.
    const std::int32_t waypoints = WaypointCount, points = PointCount, tracks = TrackCount;
    last = TrackCount;
    if (!Read_E00_File(file_, last)) {
      EXPECT_EQ(WaypointCount, waypoints);
      EXPECT_EQ(PointCount, points);
      EXPECT_EQ(TrackCount, tracks);
    }
    EXPECT_STORE_OK() << round;
    messages();
  }
}

// Without a main window: the reader's progress goes nowhere.
class E00Format : public ::testing::Test {
 protected:
  AbsentWindow window_;
};

TEST_F(E00Format, AnnotationsOfTx7Sections) {
  // Header (two line vertices, no arrow), 8 lines, the first vertex, one more vertex, the text.
  std::vector<QString> lines = {QStringLiteral("EXP  0 /T.E00"), QStringLiteral("TX7  2"), QStringLiteral("TEXTS"),
                                QString::fromLatin1(Cover::ints({1, 1, 2, 0, 0, 0, 5}).c_str())};
  for (int k = 0; k < 8; ++k) lines.push_back(QStringLiteral("         0"));
  lines.push_back(QString::fromLatin1((Cover::real(12.5, 14) + Cover::real(-3.25, 14)).c_str()));
  lines.push_back(QString::fromLatin1((Cover::real(13, 14) + Cover::real(-3, 14)).c_str()));
  // The result is trimmed and then cut at 40 characters, which ends it in "past fo". The 5 at the
  // end of the header does not limit it.
  lines.push_back(QStringLiteral("  Seven words of a label that runs past forty characters  "));
  lines.push_back(QString::fromLatin1(Cover::ints({-1, 0, 0, 0, 0, 0, 0}).c_str()));
  e00::Contents c;
  QString error;
  ASSERT_TRUE(e00::Parse(lines, c, error)) << error.toStdString();
  ASSERT_EQ(c.texts.size(), 1u);
  EXPECT_EQ(c.texts[0].x, 12.5);
  EXPECT_EQ(c.texts[0].y, -3.25);
  EXPECT_EQ(c.texts[0].text, QStringLiteral("Seven words of a label that runs past fo"));
  // Four opening lines, eight of numbers and two vertices make 14, so the cut falls just before
  // the text.
  lines.resize(14);  // the text line missing
  EXPECT_FALSE(e00::Parse(lines, c, error));
}

TEST_F(E00Test, TheLocalGridPutsTheCornerOnTheFalseOrigin) {
  Cover c = Example(true);
  c.polygons.clear();
  c.texts.clear();
  c.arcs = {{{1000, 2000}, {1500, 2600}}};
  // The corner equals the first vertex of the arc, so that vertex must land on the false origin
  // given below as latitude -23, longitude -46.
  c.xmin = 1000;
  c.ymin = 2000;
  answer = [](const ImportRequest&, ImportResult& r) {
    r.DialogValue2 = 0;
    r.DialogText = QStringLiteral("USERGRID");
    r.DialogReal = {-23, -46};
  };
  open(c.text());
  ASSERT_EQ(PointCount, 2);
  EXPECT_NEAR(PointLat[1], -23, 1e-7);
  EXPECT_NEAR(PointLon[1], -46, 1e-7);
  // 500 m east and 600 m north of it.
  EXPECT_NEAR((PointLat[2] + 23) * 110800, 600, 5);
  EXPECT_NEAR((PointLon[2] + 46) * 102400, 500, 5);
}

}  // namespace
