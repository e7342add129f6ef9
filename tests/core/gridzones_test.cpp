// Transverse Mercator quantities, the grid choice at start and the zone expansion.

#include "core/gridzones.h"
#include "geometry_fixture.h"
#include "lang/texts.h"
#include "platform/app/dialogs.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

namespace {

class GridZones : public GeometryTest {
 protected:
  // The base runs first here and last in TearDown, so the user grid values are saved and restored
  // inside the span of its settings.
  void SetUp() override {
    GeometryTest::SetUp();
    userGrid_[0] = UserGridOrigin;
    userGrid_[1] = UserGridFalseEasting;
    userGrid_[2] = UserGridFalseNorthing;
    userGrid_[3] = UserGridScale;
    userGrid_[4] = UserGridOriginY;
    Load_English_Texts();
  }
  void TearDown() override {
    UserGridOrigin = userGrid_[0];
    UserGridFalseEasting = userGrid_[1];
    UserGridFalseNorthing = userGrid_[2];
    UserGridScale = userGrid_[3];
    UserGridOriginY = userGrid_[4];
    GeometryTest::TearDown();
  }
  // Expands at the point; the messages shown are counted.
  bool expand(float lon, float lat, int& messages) {
    ScriptedDialogs dialogs;
    ScopedDialogs scope(dialogs);
    const bool result = Expand_Grid_Zone(lon, lat);
    messages = int(dialogs.shown().size());
    // Without a message lastText_ keeps the text of an earlier call, so check the count before
    // reading it.
    if (messages) lastText_ = dialogs.shown().back().message.text;
    return result;
  }
  QString lastText_;

 private:
  double userGrid_[5] = {};
};

// A longitude on an ordinary zone edge belongs to the zone nearer Greenwich: 6 gives meridian 3
// and -6 gives -3, while 6.0001 moves on to 9. The rows at 56 to 64 and at 72 degrees north cover
// the irregular zones of Norway and Svalbard, where 4 E takes meridian 9 above 56 N up to and
// including 64 N.
TEST_F(GridZones, AutomaticMeridianFollowsTheGridsZones) {
  struct Case {
    double lat, lon, meridian;
  } cases[] = {
      {0, 6, 3},       {0, 6.0001, 9},  {0, -6, -3},     {0, 0, 3},       {0, 12, 9},
      {0, -12, -9},    {0, 180, 177},   {0, -180, -177}, {72, 8.99, 3},   {72, 9, 15},
      {72, 42, 39},    {56, 4, 3},      {56.01, 4, 9},   {64, 4, 9},      {64.01, 4, 3},
      {-33, -46.6, -45},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UTM_Central_Meridian(c.lat, c.lon), c.meridian) << c.lat << " " << c.lon;
    // The convergence vanishes only on the meridian the grid itself uses for the point.
    EXPECT_NEAR(Compute_UTM(c.lat, c.meridian, 2, kAutoMeridian, 0.9996), 0, 1e-12);
  }
}

// The third argument selects the result: 0 the scale, 1 the easting measured from the central
// meridian without a false easting, 2 the convergence in degrees. Outside the latitude or
// longitude range the answer is 1 for the selectors tried here, and the limits 84 and -80
// themselves still compute.
TEST_F(GridZones, ComputeUtmQuantities) {
  EXPECT_EQ(Compute_UTM(84.0001, 10, 0, kAutoMeridian, 0.9996), 1);
  EXPECT_EQ(Compute_UTM(10, 180.1, 1, kAutoMeridian, 0.9996), 1);
  EXPECT_EQ(Compute_UTM(-80.0001, 10, 2, kAutoMeridian, 0.9996), 1);
  EXPECT_NE(Compute_UTM(84, 10, 1, kAutoMeridian, 0.9996), 1);
  EXPECT_NE(Compute_UTM(-80, 10, 1, kAutoMeridian, 0.9996), 1);

  // On the central meridian: scale k0, easting 0, convergence 0.
  EXPECT_NEAR(Compute_UTM(45, 9, 0, kAutoMeridian, 0.9996), 0.9996, 1e-15);
  EXPECT_EQ(Compute_UTM(45, 9, 1, kAutoMeridian, 0.9996), 0);
  EXPECT_EQ(Compute_UTM(45, 9, 2, kAutoMeridian, 0.9996), 0);

  // The easting agrees with the library's UTM (45 N, 10 E: 578815.303, false easting 500000).
  EXPECT_NEAR(Compute_UTM(45, 10, 1, kAutoMeridian, 0.9996), 78815.303, 0.001);
  EXPECT_NEAR(Compute_UTM(45, 8, 1, kAutoMeridian, 0.9996), -78815.303, 0.001);
  // Scale grows away from the meridian, as k0 (1 + x^2 / 2R^2) does.
  const double k = Compute_UTM(45, 12, 0, 9, 0.9996);
  // The point lies 3 degrees, about 236 km, from the given meridian 9. The formula gives 0.9996 *
  // (1 + 0.000684), about 1.00028, and the tolerance covers the rounded radius and distance.
  EXPECT_NEAR(k, 0.9996 * (1 + std::pow(236000.0, 2) / (2 * 6.38e6 * 6.38e6)), 2e-5);

  // Convergence: positive east of the meridian in the north, negative there in the south,
  // near dlon sin(lat).
  const double north = Compute_UTM(45, 10, 2, kAutoMeridian, 0.9996);
  const double south = Compute_UTM(-45, 10, 2, kAutoMeridian, 0.9996);
  EXPECT_GT(north, 0);
  EXPECT_LT(south, 0);
  // One degree from the meridian the convergence is about 1 * sin(45), or 0.707 degrees.
  EXPECT_NEAR(north, std::sin(45 * 3.14159265358979 / 180), 0.01);
  EXPECT_NEAR(south, -north, 1e-12);
  EXPECT_LT(Compute_UTM(45, 8, 2, kAutoMeridian, 0.9996), 0);
}

TEST_F(GridZones, ScaleAndConvergenceAgreeWithProj) {
  if (QStandardPaths::findExecutable(QStringLiteral("proj")).isEmpty()) GTEST_SKIP() << "proj (proj-bin) is not installed";
  // The zones are written out because proj does not choose them here. Two are irregular: 60 N 5 E
  // lies in 32 instead of 31, and 75 N 20 E in 33 instead of 34.
  struct Case {
    double lat, lon;
    int zone;
  } cases[] = {{45, 10, 32}, {-23.5, -46.6, 23}, {60, 5, 32}, {10, 14, 33}, {-40, 172.5, 59}, {75, 20, 33}};
  for (const Case& c : cases) {
    QStringList arguments{QStringLiteral("-V"), QStringLiteral("+proj=utm"), QStringLiteral("+zone=%1").arg(c.zone),
                          QStringLiteral("+ellps=WGS84")};
    if (c.lat < 0) arguments << QStringLiteral("+south");
    QProcess proj;
    proj.start(QStringLiteral("proj"), arguments);
    ASSERT_TRUE(proj.waitForStarted(-1));
    // proj reads longitude before latitude, the reverse of the argument order of Compute_UTM.
    proj.write(QStringLiteral("%1 %2\n").arg(c.lon, 0, 'f', 6).arg(c.lat, 0, 'f', 6).toLatin1());
    // proj ends at the end of its input, so without this the unlimited wait below would not
    // return.
    proj.closeWriteChannel();
    proj.waitForFinished(-1);
    const QString out = QString::fromLatin1(proj.readAllStandardOutput());
    const auto k = QRegularExpression(QStringLiteral("Parallel scale \\(k\\) : ([0-9.]+)")).match(out);
    // proj prints the angle in degrees, minutes and seconds first; the pattern captures the
    // decimal degrees in the brackets.
    const auto g = QRegularExpression(QStringLiteral("Convergence : .*\\[ (-?[0-9.]+) \\]")).match(out);
    ASSERT_TRUE(k.hasMatch() && g.hasMatch()) << out.toStdString();
    EXPECT_NEAR(Compute_UTM(c.lat, c.lon, 0, kAutoMeridian, 0.9996), k.captured(1).toDouble(), 2e-8) << c.lon;
    EXPECT_NEAR(Compute_UTM(c.lat, c.lon, 2, kAutoMeridian, 0.9996), g.captured(1).toDouble(), 2e-6) << c.lon;
  }
}

// A geographic display drops the grid to 0 in both the global and the library, whereas a grid
// display keeps the one already set.
TEST_F(GridZones, LoadGridSystem) {
  useGrid(5);
  CoordinateFormat = QStringLiteral("dd mm'");
  Load_Grid_System();
  EXPECT_EQ(CurrentGrid, 0);
  EXPECT_EQ(qlrlib::GetSystemVars(10), 0);

  useGrid(5);
  CoordinateFormat = QStringLiteral("UTM");
  Load_Grid_System();
  EXPECT_EQ(CurrentGrid, 5);
}

TEST_F(GridZones, ExpandZone) {
  CoordinateFormat = QStringLiteral("UTM");
  // Several rows sit on zone edges. Grid 7 at 16.5 still belongs to meridian 15, and grid 11
  // reaches 4.5 degrees east of its meridian -68.08; ExpandRefusals tries both just beyond. For
  // square TQ the false easting is the British 400000 less the square's corner at 500000, so
  // -100000.
  struct Case {
    int grid;
    float lon, lat;
    double meridian, falseEasting, falseNorthing, scale;
  } cases[] = {
      {0, -46.6f, -23.5f, -45, 500000, 10000000, 0.9996},
      {0, 12, 45, 9, 500000, 0, 0.9996},
      {5, 0.1f, 51.5f, -2, -100000, -5627064, 0.9996012717},   // square TQ
      {6, -6.3f, 53.35f, -8, -100000, -5879822, 1.000035},     // square IO
      {7, 16.5f, 50, 15, 500000, 0, 1},
      {9, 10.3f, 45, 11, 400000, 0, 0.999995},
      {9, 10.3f, -30, 11, 400000, 5000000, 0.999995},
      {10, -47.3f, -20, -47.5, 200000, 5000000, 0.999995},
      {10, 180, 10, 179.5, 200000, 0, 0.999995},
      {11, -80, 4, -77.0809166666667, 1000000, 491447.146, 1},
      {11, -63.5809166666667f, 4, -68.0809166666667, 1000000, 491447.146, 1},
  };
  for (const Case& c : cases) {
    // A successful expansion leaves grid 1 current, so each row has to select its source grid
    // again.
    useGrid(c.grid);
    int messages = 0;
    ASSERT_TRUE(expand(c.lon, c.lat, messages)) << c.grid << " " << c.lon;
    EXPECT_EQ(messages, 0);
    EXPECT_EQ(CurrentGrid, 1);
    EXPECT_EQ(qlrlib::GetSystemVars(10), 1);
    EXPECT_DOUBLE_EQ(UserGridOrigin, c.meridian) << c.grid;
    EXPECT_DOUBLE_EQ(UserGridFalseEasting, c.falseEasting) << c.grid;
    EXPECT_DOUBLE_EQ(UserGridFalseNorthing, c.falseNorthing) << c.grid;
    EXPECT_DOUBLE_EQ(UserGridScale, c.scale) << c.grid;
  }
}

TEST_F(GridZones, ExpandedBritishSquareKeepsTheReference) {
  // In the expanded user grid, eastings and northings run from the square's corner.
  CoordinateFormat = QStringLiteral("UTM");
  useGrid(5);
  // ConvGeoRect works in place: latitude and longitude go in, northing and easting come out in the
  // same variables.
  double n = 51.5, e = 0.1;
  char zone[5] = "    ";
  qlrlib::ConvGeoRect(&n, &e, zone);
  ASSERT_EQ(std::string(zone, 2), "TQ");
  int messages = 0;
  ASSERT_TRUE(expand(0.1f, 51.5f, messages));
  // Expand_Grid_Zone takes floats, so the same rounded point is used here. 0.1f differs from 0.1
  // by about 1.5e-9 degrees, roughly 0.1 mm on the ground, far below the 0.01 tolerance.
  double un = double(51.5f), ue = double(0.1f);
  char user[5] = "    ";
  qlrlib::ConvGeoRect(&un, &ue, user);
  EXPECT_EQ(std::string(user, 4), "USER");
  EXPECT_NEAR(ue, e, 0.01);
  EXPECT_NEAR(un, n, 0.01);
}

TEST_F(GridZones, ExpandRefusals) {
  struct Case {
    const char* format;
    int grid;
    float lon, lat;
  } cases[] = {
      {"dd.ddddd", 0, 10, 45}, {"UTM", 2, 173, -40}, {"UTM", 8, 27, 64}, {"UTM", 13, 121, 24},
      {"UTM", 0, 10, 85},      {"UTM", 5, 20, 51},   {"UTM", 7, 16.6f, 50}, {"UTM", 11, -63.5f, 4},
  };
  for (const Case& c : cases) {
    CoordinateFormat = QString::fromLatin1(c.format);
    useGrid(c.grid);
    // 77 is a marker: if a refused expansion wrote the meridian before giving up, the last check
    // of the loop would show it.
    UserGridOrigin = 77;
    int messages = 0;
    EXPECT_FALSE(expand(c.lon, c.lat, messages)) << c.grid;
    // Exactly one message also proves that lastText_ comes from this row and not from the one
    // before.
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(lastText_.contains(QStringLiteral("No zone to expand!"))) << lastText_.toStdString();
    EXPECT_EQ(CurrentGrid, c.grid);
    EXPECT_EQ(qlrlib::GetSystemVars(10), c.grid);
    EXPECT_EQ(UserGridOrigin, 77);
  }
}

}  // namespace
