// The tracklogs general view of a real GPX file against python3-gpxpy's lengths and
// time bounds. The file is read by a small reader of our own, not the program's.

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include "support/shared_fixtures.h"
#include "core/data.h"
#include "core/dates.h"
#include "fixture.h"
#include "core/variables.h"
#include "table/columns.h"

namespace {

using GpxLengthsTest = TableTest;

// Prints one line per track: 3D length in metres, start and end time. The minutes given are
// subtracted, so 180 turns 12:00 UTC into 09:00. A track without times prints zeros.
const char* const kScript = R"(
import datetime, sys, gpxpy
gpx = gpxpy.parse(open(sys.argv[1], encoding='utf-8'))
shift = datetime.timedelta(minutes=int(sys.argv[2]))
for t in gpx.tracks:
    b = t.get_time_bounds()
    f = lambda d: (d - shift).strftime('%d/%b/%Y %H:%M:%S') if d else '00/00/00 00:00:00'
    print('%.6f|%s|%s' % (t.length_3d(), f(b.start_time), f(b.end_time)))
)";

TEST_F(GpxLengthsTest, TracklogLengthsAndDatesAgreeWithGpxpy) {
  SKIP_WITHOUT_SHARED_FIXTURE("exchange/gdb-sample.gpx");
  const QString file = Shared_Fixture("exchange/gdb-sample.gpx");
  if (!QFile::exists(QStringLiteral("/usr/bin/python3"))) GTEST_SKIP() << "no python3";
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(kScript), file, QStringLiteral("180")});
  ASSERT_TRUE(py.waitForFinished(-1));
  if (py.exitCode() != 0) GTEST_SKIP() << "python3-gpxpy missing: " << py.readAllStandardError().toStdString();
  // The final newline would leave an empty part; dropping it keeps one entry per track.
  const QStringList expected = QString::fromUtf8(py.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);

  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&in);
  std::int32_t track = 0;
  std::vector<TestPoint> points;
  TestPoint p{};
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("trk")) {
      ++track;
      points.clear();
    } else if (xml.isStartElement() && xml.name() == QLatin1String("trkpt")) {
      // Altitude and time start again at 0 here, so an elevation read outside a track point is not
      // carried in.
      p = {xml.attributes().value("lat").toDouble(), xml.attributes().value("lon").toDouble(), 0, 0};
    } else if (xml.isStartElement() && xml.name() == QLatin1String("ele")) {
      p.altitude = xml.readElementText().toFloat();
    } else if (xml.isStartElement() && xml.name() == QLatin1String("time") && p.lat != 0) {
      // Between points p is all zero, so the latitude test skips times outside a track point, such
      // as one in the file's metadata.
      p.time = Parse_ISO_Time(xml.readElementText());
    } else if (xml.isEndElement() && xml.name() == QLatin1String("trkpt")) {
      points.push_back(p);
      p = {};
    } else if (xml.isEndElement() && xml.name() == QLatin1String("trk")) {
      // Owners go up from 1 in file order, which later pairs grid row r with the script's entry r
      // - 1.
      Add_Points(track, points, QStringLiteral("gpx %1").arg(track));
    }
  }
  ASSERT_FALSE(xml.hasError());
  ASSERT_EQ(expected.size(), track);

  // Metres replace the fixture's kilometres, to match the script's lengths.
  LengthUnitName = "m";
  LengthUnitFactor = 1;
  // The same 180 minutes the script was given; otherwise the dates would differ by the offset.
  UtcOffsetMinutes = 180;
  TableView = 3;
  Fill_Track_Rows(sheet);
  ASSERT_EQ(sheet.grid.Rows(), track + 1);
  for (std::int32_t r = 1; r <= track; ++r) {
    SCOPED_TRACE(r);
    const QStringList theirs = expected[r - 1].split('|');
    const double length = theirs[0].toDouble();
    // The tolerance is 0.5 % of the script's length: 10000 m allows 50 m either way.
    EXPECT_NEAR(sheet.grid.TextMatrix(r, 6).toDouble(), length, length * 0.005);
    EXPECT_EQ(sheet.grid.TextMatrix(r, 7), theirs[1]);
    EXPECT_EQ(sheet.grid.TextMatrix(r, 8), theirs[2]);
  }
}

}  // namespace
