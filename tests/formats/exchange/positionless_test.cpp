// Waypoints without a position (-9999) in the exchange files that cannot say "no position":
// they are left out, and gpsbabel reads every other waypoint of the file.

#include "tests/formats/formats_fixture.h"

#include "core/program_state.h"
#include "formats/exchange/kml_file.h"
#include "formats/exchange/lowrance_format.h"
#include "formats/exchange/magellan_format.h"
#include "formats/exchange/ozi_format.h"
#include "formats/exchange/pcx5_format.h"
#include "render/render_state.h"

#include <functional>

namespace {

class PositionlessTest : public FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    CurrentImage = 0;
    ViewLatMin = -24;
    ViewLatMax = -23;
    ViewLonMin = -47;
    ViewLonMax = -46;
    ViewWidthMetres = 100000.f;
  }
  // The file (and what gpsbabel calls its format) each writer makes of the current data.
  struct Writer {
    const char* name;
    const char* babelFormat;
    std::function<QString()> write;
  };
  QString put(const QString& name, const QByteArray& bytes) {
    writeFile(path(name), bytes);
    return path(name);
  }
};

TEST_F(PositionlessTest, LeftOutAndTheOthersReadByGpsbabel) {
  if (!have("gpsbabel")) GTEST_SKIP() << "gpsbabel not installed";
  const std::vector<Writer> writers = {
      {"KML", "kml",
       [this] {
         QString target, error;
         EXPECT_TRUE(Write_KML_File(path(QStringLiteral("out.kml")), false, 0, &error)) << error.toStdString();
         return path(QStringLiteral("out.kml"));
       }},
      {"OziExplorer", "ozi",
       [this] {
         const ozi::Export e = ozi::Write(1, path(QStringLiteral("out.wpt")), 96);
         EXPECT_EQ(e.files.size(), 1u);
         return e.files.empty() ? QString() : put(QStringLiteral("out.wpt"), e.files.front().bytes);
       }},
      {"Lowrance", "lowranceusr",
       [this] {
         lowrance::Omitted omitted;
         const QByteArray b = lowrance::Write(omitted);
         EXPECT_FALSE(omitted.any());
         return put(QStringLiteral("out.usr"), b);
       }},
      {"Magellan", "magellan",
       [this] {
         const magellan::Export e = magellan::Write(1, path(QStringLiteral("out.upt")));
         EXPECT_EQ(e.files.size(), 1u);
         return e.files.empty() ? QString() : put(QStringLiteral("out_w.upt"), e.files.front().bytes);
       }},
  };
  // Positionless waypoints first, between and last, by latitude, by longitude and by both.
  Add_Waypoint(QStringLiteral("NOPOS1"), -9999, -9999);
  Add_Waypoint(QStringLiteral("ALPHA"), -23.5, -46.625);
  Add_Waypoint(QStringLiteral("NOPOS2"), -9999, -46.5);
  Add_Waypoint(QStringLiteral("BRAVO"), 10.25, 100.5);
  Add_Waypoint(QStringLiteral("CHARLI"), 45.125, -0.75);
  Add_Waypoint(QStringLiteral("NOPOS3"), -22.0, -9999);
  const std::int32_t before = WaypointCount;
  // gpsbabel 1.8 has no PCX5 reader: our own reads it back, each waypoint line in the
  // columns of its heading.
  {
    const QByteArray pcx = pcx5_codec::Write(QStringLiteral("PCX5 2.09"));
    EXPECT_FALSE(pcx.contains("9999"));
    const QList<QByteArray> lines = pcx.split('\n');
    int rows = 0;
    for (const QByteArray& l : lines) {
      if (!l.startsWith("W  ")) continue;
      ++rows;
      EXPECT_TRUE(l.mid(9, 1) == " " && (l[10] == 'N' || l[10] == 'S') && (l[22] == 'E' || l[22] == 'W')) << l.toStdString();
    }
    EXPECT_EQ(rows, 3);
    std::int32_t last = TrackCount;
    EXPECT_EQ(pcx5_codec::Read(pcx, last).message, 0);
    ASSERT_EQ(WaypointCount, before + 3);
    EXPECT_EQ(WaypointName[size_t(before + 3)], QStringLiteral("CHARLI"));
    EXPECT_DOUBLE_EQ(WaypointLat[size_t(before + 3)], 45.125);
    WaypointCount = before;
  }
  for (const Writer& w : writers) {
    const QString file = w.write();
    ASSERT_FALSE(file.isEmpty()) << w.name;
    const QByteArray bytes = readFile(file);
    EXPECT_FALSE(bytes.contains("9999")) << w.name;
    const double expected[3][2] = {{-23.5, -46.625}, {10.25, 100.5}, {45.125, -0.75}};
    const char* names[3] = {"ALPHA", "BRAVO", "CHARLI"};
    if (!babelHas(w.babelFormat)) {
      // gpsbabel 1.10 reads no Magellan file: our own reader reads it back.
      ASSERT_STREQ(w.babelFormat, "magellan");
      std::int32_t last = TrackCount;
      magellan::Read(bytes, last, false);
      ASSERT_EQ(WaypointCount, before + 3) << w.name;
      for (size_t k = 0; k < 3; ++k) {
        const size_t i = size_t(before) + k + 1;
        EXPECT_EQ(WaypointName[i], QString::fromLatin1(names[k])) << w.name;
        EXPECT_NEAR(WaypointLat[i], expected[k][0], 1e-4) << w.name << k;
        EXPECT_NEAR(WaypointLon[i], expected[k][1], 1e-4) << w.name << k;
      }
      WaypointCount = before;
      continue;
    }
    const auto rows = babel("-w", w.babelFormat, file);
    ASSERT_EQ(rows.size(), 4u) << w.name << ": " << bytes.left(2000).toStdString();
    for (size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(cell(rows, k + 1, "Name"), QString::fromLatin1(names[k])) << w.name;
      EXPECT_NEAR(cell(rows, k + 1, "Latitude").toDouble(), expected[k][0], 1e-4) << w.name << k;
      EXPECT_NEAR(cell(rows, k + 1, "Longitude").toDouble(), expected[k][1], 1e-4) << w.name << k;
    }
  }
}

// When no waypoint has a position, the formats that write waypoints in a file of their own
// write none.
TEST_F(PositionlessTest, OnlyPositionlessWaypointsMakeNoWaypointFile) {
  Add_Waypoint(QStringLiteral("NOPOS"), -9999, -9999);
  EXPECT_TRUE(ozi::Write(1, path(QStringLiteral("out.wpt")), 96).files.empty());
  EXPECT_TRUE(magellan::Write(1, path(QStringLiteral("out.upt"))).files.empty());
  EXPECT_FALSE(pcx5_codec::Write(QStringLiteral("PCX5 2.09")).contains("IDNT"));
}

}  // namespace
