// Distances and geodesic problems: Vincenty against GeographicLib's GeodSolve, the sphere,
// the grid measures and the direct problem in both displays.

#include "core/geodesic.h"
#include "geometry_fixture.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <cmath>
#include <vector>

namespace {

constexpr double kPiTruncated = 3.14159265358979;

// Runs GeodSolve over the lines; each answer line split into numbers.
std::vector<std::vector<double>> geodSolve(const QStringList& arguments, const QStringList& lines) {
  QProcess process;
  process.start(QStringLiteral("GeodSolve"), arguments);
  if (!process.waitForStarted(-1)) return {};
  process.write(lines.join(u'\n').toLatin1() + '\n');
  process.closeWriteChannel();
  process.waitForFinished(-1);
  std::vector<std::vector<double>> answers;
  for (const QString& line : QString::fromLatin1(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
    std::vector<double> values;
    for (const QString& field : line.split(u' ', Qt::SkipEmptyParts)) values.push_back(field.toDouble());
    answers.push_back(values);
  }
  return answers;
}

struct Pair {
  double lon1, lat1, lon2, lat2;
};

// Short, long, along the equator, along a meridian, across the date line, near the poles.
const Pair kPairs[] = {
    {10, 45, 10.01, 45.01},       {-46.6, -23.5, 2.35, 48.85}, {0, 0, 50, 0},
    {0, 0, -120, 0},              {10, -80, 10, 80},           {20, 10, 20, 60},
    {20, 60, 20, 10},             {179.5, -16, -178.2, -17.3}, {0, -30, -6, -29.99},
    {-70, 89.5, 110, 89.8},       {151.2, -33.9, -0.1, 51.5},  {5, 5, 5.000001, 5.000001},
};

double angleDifference(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180 ? 360 - d : d;
}

class Geodesic : public GeometryTest {};

void checkAgainstGeodSolve(const char* ellipsoid, double a, double inverseFlattening) {
  if (QStandardPaths::findExecutable(QStringLiteral("GeodSolve")).isEmpty())
    GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
  QStringList inverse, direct;
  for (const Pair& p : kPairs) inverse << QString::asprintf("%.12f %.12f %.12f %.12f", p.lat1, p.lon1, p.lat2, p.lon2);
  const QStringList ellipsoidArguments{QStringLiteral("-e"), QString::number(a, 'f', 3),
                                       QStringLiteral("1/%1").arg(inverseFlattening, 0, 'f', 9)};
  const auto inverseAnswers = geodSolve(QStringList{"-i", "-p", "10"} + ellipsoidArguments, inverse);
  ASSERT_EQ(inverseAnswers.size(), std::size(kPairs));

  for (size_t i = 0; i < std::size(kPairs); ++i) {
    const Pair& p = kPairs[i];
    ASSERT_EQ(inverseAnswers[i].size(), 3u);
    double distance = -1;
    const double azimuth = Solve_Geodesic_Inverse(p.lon1, p.lat1, p.lon2, p.lat2, distance);
    EXPECT_NEAR(distance, inverseAnswers[i][2], 0.001) << ellipsoid << " pair " << i;
    EXPECT_LT(angleDifference(azimuth, inverseAnswers[i][0]), 1e-6) << ellipsoid << " pair " << i;
    EXPECT_GE(azimuth, 0);
    EXPECT_LT(azimuth, 360);
    direct << QString::asprintf("%.12f %.12f %.12f %.6f", p.lat1, p.lon1, inverseAnswers[i][0], inverseAnswers[i][2]);
  }

  const auto directAnswers = geodSolve(QStringList{"-p", "10"} + ellipsoidArguments, direct);
  ASSERT_EQ(directAnswers.size(), std::size(kPairs));
  for (size_t i = 0; i < std::size(kPairs); ++i) {
    const Pair& p = kPairs[i];
    double lon = p.lon1, lat = p.lat1;
    ASSERT_TRUE(Solve_Geodesic_Direct(lon, lat, inverseAnswers[i][2], inverseAnswers[i][0]));
    EXPECT_NEAR(lat, directAnswers[i][0], 1e-6) << ellipsoid << " pair " << i;
    EXPECT_LT(angleDifference(lon, directAnswers[i][1]), 1e-6) << ellipsoid << " pair " << i;
  }
}

TEST_F(Geodesic, AgreesWithGeodSolveOnWgs84) { checkAgainstGeodSolve("WGS 84", 6378137, 298.257223563); }

TEST_F(Geodesic, AgreesWithGeodSolveOnInternational) {
  useDatum(217, 6378388, 297);  // the measures read only the ellipsoid settings
  checkAgainstGeodSolve("International 1924", 6378388, 297);
}

TEST_F(Geodesic, AgreesWithGeodSolveOnAiry) {
  useDatum(217, 6377563.396, 299.3249646);
  checkAgainstGeodSolve("Airy 1830", 6377563.396, 299.3249646);
}

TEST_F(Geodesic, NearAntipodalPairStopsAfterItsIterations) {
  // Vincenty's inverse does not converge here; the last of its 21 evaluations is used,
  // which stays finite and within a few tenths of a percent of the true length.
  double distance = 0;
  const double azimuth = Solve_Geodesic_Inverse(0, 0, 179.5, 0.5, distance);
  EXPECT_TRUE(std::isfinite(distance));
  EXPECT_TRUE(std::isfinite(azimuth));
  EXPECT_NEAR(distance, 19936288.579, 0.005 * 19936288.579);
}

TEST_F(Geodesic, InverseSpecialCases) {
  double distance = -1;
  EXPECT_EQ(Solve_Geodesic_Inverse(12, 34, 12, 34, distance), 0);
  EXPECT_EQ(distance, 0);
  EXPECT_EQ(Solve_Geodesic_Inverse(10, 40, 10, 41, distance), 0);
  EXPECT_EQ(Solve_Geodesic_Inverse(10, 41, 10, 40, distance), 180);
  EXPECT_NEAR(Solve_Geodesic_Inverse(0, 0, 1, 0, distance), 90, 1e-9);
  EXPECT_NEAR(Solve_Geodesic_Inverse(1, 0, 0, 0, distance), 270, 1e-9);
  EXPECT_NEAR(Solve_Geodesic_Inverse(0, -30, -6, -29.99, distance), 268.6, 0.05);
}

TEST_F(Geodesic, SphereDistance) {
  const double a = 6378137;
  EXPECT_EQ(Sphere_Distance(-179, 0, 182, 0), 40075000);
  EXPECT_EQ(Sphere_Distance(0, 90, 0, -90), 20037500);
  EXPECT_NEAR(Sphere_Distance(0, 0, 180, 0), kPiTruncated * a, 1e-3);
  EXPECT_EQ(Sphere_Distance(7, 8, 7, 8), 0);
  // Longitude differences above 90 degrees that are not multiples of 90 (the equator
  // makes the arc plain: a times the angle).
  EXPECT_NEAR(Sphere_Distance(0, 0, 100, 0), a * 100 * kPiTruncated / 180, 1e-3);
  EXPECT_NEAR(Sphere_Distance(0, 0, 135, 0), a * 135 * kPiTruncated / 180, 1e-3);
  EXPECT_NEAR(Sphere_Distance(-100, 0, 100, 0), a * 160 * kPiTruncated / 180, 1e-3);
  // Off the equator: the law of cosines of the whole difference.
  const double p = 30 * kPiTruncated / 180, q = -10 * kPiTruncated / 180, l = 150 * kPiTruncated / 180;
  const double expected = a * std::acos(std::sin(p) * std::sin(q) + std::cos(p) * std::cos(q) * std::cos(l));
  EXPECT_NEAR(Sphere_Distance(-20, 30, 130, -10), expected, 1e-3);
}

TEST_F(Geodesic, DistanceInGeographicDisplay) {
  double d = 0, vincenty = 0;
  Solve_Geodesic_Inverse(10, 45, 12, 46, vincenty);
  Point_Distance(10, 45, 12, 46, d);  // within 6 degrees: the ellipsoid
  EXPECT_DOUBLE_EQ(d, vincenty);

  // 7 degrees apart in one UTM zone? No: 10 and 17 lie in zones 32 and 33, so the line is
  // measured in pieces; it comes within a few metres of the ellipsoid's length.
  Solve_Geodesic_Inverse(10, 45, 17, 45, vincenty);
  Point_Distance(10, 45, 17, 45, d);
  EXPECT_NEAR(d, vincenty, 0.002 * vincenty);
  EXPECT_NE(d, vincenty);

  // Beyond 84 N there is no UTM: the sphere.
  Point_Distance(0, 85, 10, 89, d);
  EXPECT_DOUBLE_EQ(d, Sphere_Distance(0, 85, 10, 89));
}

TEST_F(Geodesic, DistanceInGridDisplay) {
  CoordinateFormat = QStringLiteral("UTM");
  // One zone (32T, 6..12 E, 40..48 N): the planar grid distance.
  double n1 = 41, e1 = 7;
  char z1[5] = "    ";
  qlrlib::ConvGeoRect(&n1, &e1, z1);
  ASSERT_EQ(std::string(z1, 3), "32T");
  double d = 0;
  Point_Distance(7, 41, 11, 47, d);
  double n3 = 47, e3 = 11;
  char z3[5] = "    ";
  qlrlib::ConvGeoRect(&n3, &e3, z3);
  EXPECT_DOUBLE_EQ(d, std::hypot(e3 - e1, n3 - n1));

  std::uint8_t flag = 9;
  const double azimuth = Distance_And_Azimuth(7, 40, 7, 40, flag, d);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(d, 0);
  EXPECT_EQ(azimuth, 90);

  // The current grid is back to what it was after a measure that needed UTM.
  useGrid(4);  // Swedish grid: far outside it, UTM pieces take over
  Point_Distance(10, 45, 17, 45, d);
  EXPECT_EQ(CurrentGrid, 4);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 4);
  EXPECT_GT(d, 500000);
}

TEST_F(Geodesic, AzimuthsOfTheCardinalDirections) {
  std::uint8_t flag = 9;
  double d = 0;
  EXPECT_NEAR(Distance_And_Azimuth(10, 10, 10, 11, flag, d), 0, 1e-9);
  EXPECT_EQ(flag, 0);
  EXPECT_NEAR(Distance_And_Azimuth(10, 11, 10, 10, flag, d), 180, 1e-9);
  EXPECT_NEAR(Distance_And_Azimuth(0, 0, 1, 0, flag, d), 90, 1e-9);
  EXPECT_NEAR(Distance_And_Azimuth(1, 0, 0, 0, flag, d), 270, 1e-9);
  // Far apart: the spherical course, and a meridian gives 0 or 180.
  EXPECT_NEAR(Distance_And_Azimuth(0, 0, 20, 0, flag, d), 90, 1e-6);
  EXPECT_NEAR(Distance_And_Azimuth(20, 0, 0, 0, flag, d), 270, 1e-6);
  EXPECT_EQ(Distance_And_Azimuth(5, 50, 5, 10, flag, d), 180);
  EXPECT_NEAR(Distance_And_Azimuth(0, -30, -6, -29.99, flag, d), 268.6, 0.05);
}

TEST_F(Geodesic, PointAtDistance) {
  double lon = 179.9, lat = 0;
  EXPECT_TRUE(Point_At_Distance(lon, lat, 50000, 90));
  EXPECT_EQ(lon, 180);  // clamped, not wrapped
  EXPECT_NEAR(lat, 0, 1e-9);

  // Grid display: the destination lies at the grid distance and grid bearing.
  CoordinateFormat = QStringLiteral("UTM");
  for (double azimuth : {0.0, 30.0, 135.0, 250.0}) {
    lon = 9.5, lat = 45.5;
    ASSERT_TRUE(Point_At_Distance(lon, lat, 20000, azimuth));
    std::uint8_t flag = 0;
    double d = 0;
    const double back = Distance_And_Azimuth(9.5, 45.5, lon, lat, flag, d);
    EXPECT_EQ(flag, 1);
    EXPECT_NEAR(d, 20000, 1e-3) << azimuth;
    EXPECT_NEAR(back, azimuth, 1e-7) << azimuth;
  }
  // Leaving the zone: Vincenty's direct problem instead.
  lon = 11.9, lat = 45;
  double expectLon = 11.9, expectLat = 45;
  Solve_Geodesic_Direct(expectLon, expectLat, 30000, 90);
  ASSERT_TRUE(Point_At_Distance(lon, lat, 30000, 90));
  EXPECT_DOUBLE_EQ(lon, expectLon);
  EXPECT_DOUBLE_EQ(lat, expectLat);
}

}  // namespace
