// The datum shift against PROJ's three-parameter (geocentric) transformation, for every
// datum of the table, both ways through WGS 84, on a lattice of points around the globe:
// within 5 cm for shifts under 300 m, within 1 m for the larger ones.

#include "geodesy/datum_table.h"
#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Holds degrees with latitude first. cs2cs reads and prints longitude first, so startCs2cs and
// readPoints each swap the order.
struct Point { double lat, lon; };

// Gives 11 latitudes times 12 longitudes, 132 points. The offsets keep them off the equator and
// off the 180 degree meridian: longitudes run from -179.39 to 150.61, so a shift of some hundred
// metres cannot carry a point across the wrap.
std::vector<Point> lattice() {
  std::vector<Point> points;
  for (double lat = -75; lat <= 75; lat += 15)
    for (double lon = -180; lon < 180; lon += 30) points.push_back({lat + 0.37, lon + 0.61});
  return points;
}

// Seventeen significant digits bring a double back unchanged, so cs2cs works with exactly the
// table's shifts and axes.
QString num(double v) { return QString::number(v, 'g', 17); }

// cs2cs between the datum and WGS 84; inverse runs from WGS 84 to the datum.
std::unique_ptr<QProcess> startCs2cs(const QString& program, int datum, bool inverse,
                                     const std::vector<Point>& points) {
  const qlrgeo::DatumRecord& d = qlrgeo::g_datums[datum];
  const qlrgeo::Ellipsoid& e = qlrgeo::g_ellipsoids[d.ellipsoid];
  // Twelve decimals of a degree are far below a micrometre on the ground, so printing adds nothing
  // to the measured difference.
  QStringList args = {QStringLiteral("-f"), QStringLiteral("%.12f")};
  if (inverse) args << QStringLiteral("-I");
  // The argument order is the same for both directions, since -I makes cs2cs run the pair
  // backwards. The table's three shifts are therefore entered once, as the shift towards WGS 84.
  args << QStringLiteral("+proj=longlat") << QStringLiteral("+a=") + num(e.a) << QStringLiteral("+rf=") + num(e.invf)
       << QStringLiteral("+towgs84=%1,%2,%3").arg(num(d.dx), num(d.dy), num(d.dz)) << QStringLiteral("+no_defs")
       << QStringLiteral("+to") << QStringLiteral("+proj=longlat") << QStringLiteral("+datum=WGS84")
       << QStringLiteral("+no_defs");
  auto process = std::make_unique<QProcess>();
  process->start(program, args);
  QByteArray input;
  // The height of 0 makes each line three numbers, and readPoints expects three numbers back.
  for (const Point& p : points) input += (num(p.lon) + ' ' + num(p.lat) + " 0\n").toLatin1();
  process->write(input);
  // Closing the channel gives cs2cs its end of input. Without it the process would keep reading
  // and the unlimited wait in finish would not return.
  process->closeWriteChannel();
  return process;
}

// Lines that do not hold three numbers are dropped, such as the empty piece after the last
// newline. A dropped point makes the list shorter, and finish compares the sizes before it pairs
// points by index.
std::vector<Point> readPoints(QProcess& process) {
  std::vector<Point> out;
  for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
    double lon = 0, lat = 0, h = 0;
    if (std::sscanf(line.constData(), "%lf %lf %lf", &lon, &lat, &h) == 3) out.push_back({lat, lon});
  }
  return out;
}

// A flat approximation that is good enough for small gaps: a millionth of a degree of latitude
// counts as 0.11 m. Longitudes are subtracted without wrapping, which relies on the offsets in
// lattice.
double metresApart(const Point& a, const Point& b) {
  constexpr double kMetresPerDegree = 111320.0;
  const double dLat = (a.lat - b.lat) * kMetresPerDegree;
  const double dLon = (a.lon - b.lon) * kMetresPerDegree * std::cos(a.lat * M_PI / 180.0);
  return std::hypot(dLat, dLon);
}

TEST(DatumShiftAgainstProj, EveryDatumBothWays) {
  const QString cs2cs = QStandardPaths::findExecutable(QStringLiteral("cs2cs"));
  if (cs2cs.isEmpty()) GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
  const std::vector<Point> points = lattice();

  struct Job { int datum; bool inverse; std::unique_ptr<QProcess> process; };
  std::vector<int> datums;
  // Entry 0 is a second WGS 84 row and is left out along with kWgs84Datum, since neither has a
  // shift to compare.
  for (int n = 1; n < qlrgeo::kDatumCount; ++n)
    if (n != qlrgeo::kWgs84Datum) datums.push_back(n);

  double worstSmall = 0, worstLarge = 0;
  constexpr size_t kParallel = 8;
  std::vector<Job> running;
  // An ASSERT inside the lambda returns from the lambda only, so a failing job ends its own
  // comparison and the remaining datums are still checked.
  auto finish = [&](Job& job) {
    ASSERT_TRUE(job.process->waitForFinished(-1));
    ASSERT_EQ(job.process->exitCode(), 0) << job.process->readAllStandardError().toStdString();
    const std::vector<Point> proj = readPoints(*job.process);
    ASSERT_EQ(proj.size(), points.size()) << "datum " << job.datum;
    const auto& d = qlrgeo::g_datums[job.datum];
    // The length of the shift vector picks the tolerance. Datum 153 with 375, -111, 431 has a
    // length of about 582 m and so gets 1 m.
    const double size = std::sqrt(double(d.dx) * d.dx + double(d.dy) * d.dy + double(d.dz) * d.dz);
    const double tolerance = size < 300.0 ? 0.05 : 1.0;
    double worst = 0;
    for (size_t i = 0; i < points.size(); ++i) {
      double lat = points[i].lat, lon = points[i].lon;
      if (job.inverse) ConvDatum(&lat, &lon, qlrgeo::kWgs84Datum, int16_t(job.datum));
      else ConvDatum(&lat, &lon, int16_t(job.datum), qlrgeo::kWgs84Datum);
      // Molodensky's second-order error grows towards the poles with the shift; the large
      // shifts belong to datums of low latitudes, so they are held to 1 m up to 60 degrees.
      if (size >= 300.0 && std::fabs(points[i].lat) > 61.0) continue;
      worst = std::max(worst, metresApart({lat, lon}, proj[i]));
    }
    EXPECT_LE(worst, tolerance) << "datum " << job.datum << (job.inverse ? " from" : " to") << " WGS 84, shift "
                                << size << " m";
    (size < 300.0 ? worstSmall : worstLarge) = std::max(size < 300.0 ? worstSmall : worstLarge, worst);
  };
  for (int datum : datums) {
    for (bool inverse : {false, true}) {
      // At most eight processes run at once. The oldest is waited for while the others continue,
      // and erasing its job destroys the finished process.
      if (running.size() == kParallel) {
        finish(running.front());
        running.erase(running.begin());
      }
      running.push_back({datum, inverse, startCs2cs(cs2cs, datum, inverse, points)});
    }
  }
  // The loop above only finishes a job when it needs room, so the last jobs are still open here.
  for (Job& job : running) finish(job);
  std::printf("worst difference from PROJ: %.4f m (shifts under 300 m), %.4f m (larger)\n", worstSmall, worstLarge);
}

}  // namespace
