// Selection by a range of local dates on real data arrays and in the real window; gpsbabel's
// track filter is the yardstick on a sample file.

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QXmlStreamReader>
#include <set>

#include "support/shared_fixtures.h"
#include "core/data.h"
#include "fixture.h"
#include "core/variables.h"
#include "tools/datefilter.h"

namespace {

class DateFilterTest : public ToolsTest {
 protected:
  void SetUp() override {
    ToolsTest::SetUp();
    UtcOffsetMinutes = 0;
    FilterTimeFrom = QStringLiteral("00:00:00");
    FilterTimeTo = QStringLiteral("23:59:59");
  }
  // A tracklog or a route whose points carry the given times (route points stand last).
  void Add_Timed_Track(const std::vector<GpsSeconds>& times, bool route = false) {
    std::vector<std::pair<double, double>> at;
    for (size_t k = 0; k < times.size(); ++k) at.emplace_back(0.001 * double(k), 0.002 * double(k));
    if (route) Add_Route(at); else Add_Track(at);
    // Without routes yet, the new track points are the last ones.
    for (size_t k = 0; k < times.size(); ++k) PointTime[size_t(PointCount) - times.size() + 1 + k] = times[k];
  }
  void Add_Timed_Waypoint(GpsSeconds time) {
    Add_Waypoint(1, 1);
    WaypointTime[size_t(WaypointCount)] = time;
  }
  std::vector<std::int32_t> Selected_Points() const {
    return {SelectedPoints.begin() + 1, SelectedPoints.begin() + 1 + SelectedPointCount};
  }
  std::vector<std::int32_t> Selected_Waypoints() const {
    return {SelectedWaypoints.begin() + 1, SelectedWaypoints.begin() + 1 + SelectedWaypointCount};
  }
};

GpsSeconds at(int y, int mo, int d, int h, int mi, int s = 0) { return Calendar_To_Seconds(y, mo, d, h, mi, s); }

TEST_F(DateFilterTest, SegmentsAndWaypointsInsideAndOutside) {
  const GpsSeconds t0 = at(2020, 1, 1, 10, 0);
  // Track 1: 0 untimed, then t0, t0+60 (start limit), t0+120, t0+180 (end limit), t0+240.
  Add_Timed_Track({0, t0, t0 + 60, t0 + 120, t0 + 180, t0 + 240});
  // Track 2 starts inside: the joint with track 1 is never a segment.
  Add_Timed_Track({t0 + 100, t0 + 110});
  // An untimed route after the tracks.
  Add_Timed_Track({0, 0, 0}, true);
  Add_Timed_Waypoint(t0 + 60);
  Add_Timed_Waypoint(0);
  Add_Timed_Waypoint(t0 + 181);
  struct Case {
    bool outside;
    std::vector<std::int32_t> points, waypoints;
  };
  const Case cases[] = {
      {false, {4, 5, 8}, {1}},
      {true, {2, 3, 6, 10, 11}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.outside);
    SelectedPointCount = 99;
    Select_By_Date(t0 + 60, t0 + 180, c.outside);
    EXPECT_EQ(Selected_Points(), c.points);
    EXPECT_EQ(Selected_Waypoints(), c.waypoints);
  }
  // A range over everything: within takes every timed segment, outside only untimed ones.
  Select_By_Date(1, 0x7fffffff, false);
  EXPECT_EQ(Selected_Points(), (std::vector<std::int32_t>{3, 4, 5, 6, 8}));
  Select_By_Date(1, 0x7fffffff, true);
  EXPECT_EQ(Selected_Points(), (std::vector<std::int32_t>{2, 10, 11}));
}

TEST_F(DateFilterTest, WindowPresetsOrdersDatesAndAppliesTheOffset) {
  {
    DateFilterWindow empty(nullptr);
    EXPECT_EQ(empty.DTPicker1[0]->date(), QDate::currentDate());
    EXPECT_EQ(empty.DTPicker1[1]->date(), QDate::currentDate());
    EXPECT_TRUE(empty.Option1[0]->isChecked());
  }
  UtcOffsetMinutes = 180;
  FilterTimeFrom = QStringLiteral("00:00:00");
  FilterTimeTo = QStringLiteral("01:00:00");
  // 02:30 UTC on 1 Jan is 23:30 local on 31 Dec; 03:00 UTC is midnight local.
  Add_Timed_Track({at(2020, 1, 1, 2, 30), at(2020, 1, 1, 3, 0), at(2020, 1, 1, 3, 30), at(2020, 1, 1, 4, 30)});
  DateFilterWindow w(nullptr);
  EXPECT_EQ(w.DTPicker1[0]->date(), QDate(2019, 12, 31));
  EXPECT_EQ(w.DTPicker1[1]->date(), QDate(2020, 1, 1));
  EXPECT_EQ(w.DTPicker2[1]->time(), QTime(1, 0));
  // Swapped dates are put in order; the times stay where they were.
  w.DTPicker1[0]->setDate(QDate(2020, 1, 1));
  w.DTPicker1[1]->setDate(QDate(2019, 12, 31));
  w.DTPicker2[0]->setTime(QTime(0, 0));
  w.DTPicker2[1]->setTime(QTime(0, 30));
  EXPECT_EQ(FilterTimeTo, QStringLiteral("00:30:00"));
  w.Option1[1]->setChecked(true);
  w.Command1_Click();
  EXPECT_EQ(w.DTPicker1[0]->date(), QDate(2019, 12, 31));
  EXPECT_EQ(w.DTPicker1[1]->date(), QDate(2020, 1, 1));
  EXPECT_EQ(w.DTPicker2[1]->time(), QTime(0, 30));
  // 2019-12-31 00:00 local .. 2020-01-01 00:30 local = 03:00 UTC on the 31st .. 03:30 UTC.
  EXPECT_EQ(Selected_Points(), (std::vector<std::int32_t>{2, 3}));
  EXPECT_EQ(FilterTimeFrom, QStringLiteral("00:00:00"));
}

struct GpxPoint {
  QString key;  // lat, lon and time as written
  GpsSeconds time = 0;
};

// The track points of a GPX file, one list per track.
std::vector<std::vector<GpxPoint>> read_tracks(const QString& path) {
  std::vector<std::vector<GpxPoint>> tracks;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return tracks;
  QXmlStreamReader x(&f);
  GpxPoint* p = nullptr;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("trk")) tracks.emplace_back();
    if (x.isStartElement() && x.name() == QLatin1String("trkpt") && !tracks.empty()) {
      tracks.back().push_back({x.attributes().value("lat").toString() + ',' + x.attributes().value("lon").toString(), 0});
      p = &tracks.back().back();
    }
    if (x.isStartElement() && x.name() == QLatin1String("time") && p) {
      const QString text = x.readElementText();
      p->time = Parse_ISO_Time(text);
      p->key += ',' + QString::number(p->time);
    }
    if (x.isEndElement() && x.name() == QLatin1String("trkpt")) p = nullptr;
  }
  return tracks;
}

TEST_F(DateFilterTest, WithinAgreesWithGpsbabelsTrackFilter) {
  SKIP_WITHOUT_SHARED_FIXTURE("exchange/gdb-sample.gpx");
  const QString sample = Shared_Fixture("exchange/gdb-sample.gpx");
  if (QStandardPaths::findExecutable(QStringLiteral("gpsbabel")).isEmpty()) GTEST_SKIP() << "gpsbabel is missing";
  const auto tracks = read_tracks(sample);
  ASSERT_FALSE(tracks.empty());
  std::vector<QString> keys(1);
  for (size_t n = 0; n < tracks.size(); ++n) {
    std::vector<GpsSeconds> times;
    for (const GpxPoint& g : tracks[n]) times.push_back(g.time), keys.push_back(g.key);
    Add_Timed_Track(times);
  }
  ASSERT_EQ(size_t(PointCount) + 1, keys.size());
  QTemporaryDir dir;
  struct Range {
    const char* start;
    const char* stop;
    GpsSeconds from, to;
  };
  const Range ranges[] = {
      {"20050501110000", "20050501120000", at(2005, 5, 1, 11, 0), at(2005, 5, 1, 12, 0)},
      {"20050501000000", "20050502000000", at(2005, 5, 1, 0, 0), at(2005, 5, 2, 0, 0)},
  };
  for (const Range& r : ranges) {
    SCOPED_TRACE(r.start);
    const QString out = dir.filePath(QStringLiteral("in.gpx"));
    QFile::remove(out);
    QProcess babel;
    babel.start(QStringLiteral("gpsbabel"),
                {"-i", "gpx", "-f", sample, "-x", QStringLiteral("track,start=%1,stop=%2").arg(r.start, r.stop), "-o", "gpx",
                 "-F", out});
    ASSERT_TRUE(babel.waitForFinished(-1));
    std::set<QString> kept;
    for (const auto& t : read_tracks(out))
      for (const GpxPoint& g : t) kept.insert(g.key);
    ASSERT_FALSE(kept.empty());
    Select_By_Date(r.from, r.to, false);
    std::set<QString> ours;
    for (std::int32_t i : Selected_Points()) ours.insert(keys[size_t(i - 1)]), ours.insert(keys[size_t(i)]);
    for (const QString& k : ours) EXPECT_TRUE(kept.count(k)) << k.toStdString();
    // What gpsbabel keeps beyond our segments are points with no kept neighbour.
    std::size_t isolated = 0;
    for (std::int32_t i = 1; i <= PointCount; ++i) {
      const QString& k = keys[size_t(i)];
      if (!kept.count(k) || ours.count(k)) continue;
      ++isolated;
      const bool before = i > 1 && PointOwner[size_t(i - 1)] == PointOwner[size_t(i)] && kept.count(keys[size_t(i - 1)]);
      const bool after = i < PointCount && PointOwner[size_t(i + 1)] == PointOwner[size_t(i)] && kept.count(keys[size_t(i + 1)]);
      EXPECT_FALSE(before || after) << k.toStdString();
    }
    EXPECT_LT(isolated, kept.size());
  }
}

}  // namespace
