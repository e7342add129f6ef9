// Coordinate text: every format written and read back, carries, refusals and the grid.

#include "core/coordinates.h"
#include "core/geodesic.h"
#include "geometry_fixture.h"
#include "lang/texts.h"
#include "platform/vb.h"
#include "store_fixture.h"
#include "support/absent_window.h"

#include <QLocale>
#include <cmath>

namespace {

// The default QLocale belongs to the whole process and some tests switch it to German, so it is
// set to C both before and after each test.
class Coordinates : public GeometryTest {
 protected:
  void SetUp() override {
    GeometryTest::SetUp();
    QLocale::setDefault(QLocale::c());
  }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    GeometryTest::TearDown();
  }
  AbsentWindow window;  // the read-out of formatted positions
  // Returns only the longitude text. Format_Coordinates takes its mode by reference, hence the
  // local copy.
  static QString lonText(double lon, double lat, const char* mode = "2") {
    QString m = QString::fromLatin1(mode), zone, lonT, latT;
    Format_Coordinates(lon, lat, m, zone, lonT, latT);
    return lonT;
  }
  // In the one-line modes the result comes back in the mode argument itself: m goes in as "0" or
  // "1" and comes out as the finished line.
  static QString line(double lon, double lat, const char* mode, QString zone = QString()) {
    QString m = QString::fromLatin1(mode), lonT, latT;
    Format_Coordinates(lon, lat, m, zone, lonT, latT);
    return m;
  }
  // One value read in the current format; the text says "ok" or "erro".
  static std::pair<QString, double> parse(const char* utf8) {
    QString text = QString::fromUtf8(utf8);
    // A value no case expects from parsing, so an untouched result can be told from a 0 that was
    // written.
    double value = -77;
    Parse_Coordinate(text, value);
    return {text, value};
  }
};

TEST_F(Coordinates, FormatDegreesAndMinutes) {
  CoordinateFormat = QStringLiteral("dd mm'");
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {-23.5, "-23 30.00000'"},      {-0.5, "-0 30.00000'"},       {9.99999999, "10 0.00000'"},
      {9.9999999, "09 59.99999'"},   {9.99999992, "10 0.00000'"},  {5.25, "05 15.00000'"},
      {179.999999999, "180 0.00000'"}, {0, "0 0.00000'"},
  };
  // Minutes are rounded to five decimals before the degrees are settled. 9.99999992 has 59.9999952
  // minutes, which round to 60 and carry to 10 degrees; 9.9999999 has 59.999994 and stays at 9.
  // The minus sign of -0.5 survives although its whole degrees are 0.
  for (const Case& c : cases) EXPECT_EQ(lonText(c.value, 0), QString::fromUtf8(c.text)) << c.value;
}

TEST_F(Coordinates, FormatDegreesMinutesSeconds) {
  CoordinateFormat = QStringLiteral("dd mm'ss''");
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {10.5125, "10 30' 45.00000''"},
      {10 + 30 / 60.0 + 59.999995 / 3600, "10 31' 0.00000''"},
      {10 + 59 / 60.0 + 59.999995 / 3600, "11 0' 0.00000''"},
      {-0.0125, "-0 0' 45.00000''"},
  };
  // The carry runs through both places: seconds that round to 60 raise the minutes, and minutes
  // that reach 60 raise the degrees, as 10 59' 59.999995'' becomes 11 0' 0''.
  for (const Case& c : cases) EXPECT_EQ(lonText(c.value, 0), QString::fromUtf8(c.text)) << c.value;
}

TEST_F(Coordinates, FormatDecimalDegreesAndLines) {
  // Mode "2" keeps the digits of the value, while the other modes used here write six decimals.
  EXPECT_EQ(lonText(-5.5, 0, ""), "-05.500000");
  EXPECT_EQ(lonText(-46.123456789, 0, "2"), "-46.123456789");
  EXPECT_EQ(lonText(0.25, 0, "x"), "0.250000");
  CoordinateFormat = QStringLiteral("dd mm'");
  // The arguments are longitude first, but the line shows latitude first.
  EXPECT_EQ(line(-46.25, -23.5, "0"), "  -23 30.00000'   -46 15.00000'");
  EXPECT_EQ(line(-46.25, -23.5, "1", QStringLiteral("Z")), "Z  -23 30.00000'   -46 15.00000'");
  // The decimal sign follows the default locale.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  CoordinateFormat = QStringLiteral("dd.ddddd");
  EXPECT_EQ(lonText(-5.5, 0, ""), "-05,500000");
}

TEST_F(Coordinates, FormatGrid) {
  CoordinateFormat = QStringLiteral("UTM");
  // These hold easting and northing at first; the conversion overwrites them with degrees.
  double lon = 345678.9, lat = 7401234.2;
  ASSERT_TRUE(Convert_Grid_To_Geo(lon, lat, QStringLiteral("23K")));
  // Mode "0" cuts the metres off instead of rounding: 345678.9 gives 345678.
  EXPECT_EQ(line(lon, lat, "0"), "23K  345678   7401234");
  EXPECT_EQ(line(lon, lat, "1"), "23K  345678.900   7401234.200");

  QString mode = QStringLiteral("2"), zone, lonT, latT;
  // Latitude 85.25 lies north of the UTM zones, which end at 84 degrees. The zone becomes "---"
  // and the degrees are written as they are.
  Format_Coordinates(10.5, 85.25, mode, zone, lonT, latT);
  EXPECT_EQ(zone, "---");
  EXPECT_EQ(lonT, "10.5");
  EXPECT_EQ(latT, "85.25");
}

TEST_F(Coordinates, ReadoutShowsDialogPositionsOnly) {
  // A reference to the live list, so later read-outs show up in it.
  const QStringList& shown = window.readouts;
  line(-46.25, -23.5, "0");
  EXPECT_TRUE(shown.isEmpty());
  lonText(-46.25, -23.5, "2");
  ASSERT_EQ(shown.size(), 1);
  EXPECT_EQ(shown[0], "-46.25|-23.5|");
  {
    // The read-out is held back for as long as this object lives, here until the end of the block.
    QuietCoordinateReadout quiet;
    lonText(-46.25, -23.5, "2");
  }
  EXPECT_EQ(shown.size(), 1);
}

TEST_F(Coordinates, ParseSexagesimal) {
  // Sixty minutes are accepted and carry, so 10 60' is 11, but 61 minutes or 60 seconds are
  // refused. A comma or a point may mark the decimals, letters of either case give the sign, and
  // empty text counts as 0.
  struct Case {
    const char* format;
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"dd mm'ss''", "S23\u00BA30'45''", true, -23.5125},
      {"dd mm'ss''", "-23 30' 45,5\"", true, -23.512638888889},
      {"dd mm'ss''", "23\u00B030'45''", true, 23.5125},
      {"dd mm'ss''", "10 20' 60''", false, 0},
      {"dd mm'ss''", "10 20' 59.9''", true, 10 + 20 / 60.0 + 59.9 / 3600},
      {"dd mm'ss''", "400", false, 0},
      {"dd mm'", "23\u00BA30,5'", true, 23.508333333333},
      {"dd mm'", "12\u00B030'", true, 12.5},
      {"dd mm'", "10 60'", true, 11},
      {"dd mm'", "10 61'", false, 0},
      {"dd mm'", "N10 30'", true, 10.5},
      {"dd mm'", "w45 15.5'", true, -45.258333333333},
      {"dd mm'", "e45 15'  ", true, 45.25},
      {"dd mm'", "-23.5", true, -23.5},
      {"dd mm'", "-0 30'", true, -0.5},
      {"dd mm'", "", true, 0},
  };
  for (const Case& c : cases) {
    CoordinateFormat = QString::fromLatin1(c.format);
    const auto [text, value] = parse(c.text);
    EXPECT_EQ(text, c.ok ? "ok" : "erro") << c.text;
    // This holds for refused texts too: they must set the value to 0 and not leave the -77.
    EXPECT_NEAR(value, c.value, 1e-9) << c.text;
  }
  // Outside the sexagesimal formats only the letter goes.
  CoordinateFormat = QStringLiteral("dd.ddddd");
  const auto [text, value] = parse("S12.5");
  EXPECT_EQ(text, "12.5");
  // No number is read in this format; the text comes back without its letter and the value is
  // untouched.
  EXPECT_EQ(value, -77);
}

TEST_F(Coordinates, ParsePairs) {
  double lat = 0, lon = 0;
  // An empty longitude counts as 0.
  EXPECT_TRUE(Parse_Coordinates(QString(), QStringLiteral("-23.5"), QString(), lat, lon));
  EXPECT_EQ(lat, -23.5);
  EXPECT_EQ(lon, 0);
  EXPECT_FALSE(Parse_Coordinates(QString(), QStringLiteral("abc"), QStringLiteral("1"), lat, lon));
  // Latitude is refused beyond 90 degrees and longitude beyond 180.
  EXPECT_FALSE(Parse_Coordinates(QString(), QStringLiteral("91"), QStringLiteral("1"), lat, lon));
  EXPECT_FALSE(Parse_Coordinates(QString(), QStringLiteral("1"), QStringLiteral("-180.5"), lat, lon));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_TRUE(Parse_Coordinates(QString(), QStringLiteral("-23,25"), QStringLiteral("10.5"), lat, lon));
  EXPECT_EQ(lat, -23.25);
  EXPECT_EQ(lon, 10.5);
  // Under the German locale a point is still a decimal sign, so this is 1.234 and not 1234.
  EXPECT_TRUE(Parse_Coordinates(QString(), QStringLiteral("1.234"), QStringLiteral("1,5"), lat, lon));
  EXPECT_EQ(lat, 1.234);
  EXPECT_EQ(lon, 1.5);

  CoordinateFormat = QStringLiteral("dd mm'");
  EXPECT_TRUE(Parse_Coordinates(QString(), QStringLiteral("S23 30'"), QStringLiteral("W46 15'"), lat, lon));
  EXPECT_DOUBLE_EQ(lat, -23.5);
  EXPECT_DOUBLE_EQ(lon, -46.25);
  EXPECT_FALSE(Parse_Coordinates(QString(), QStringLiteral("23 61'"), QStringLiteral("1"), lat, lon));
  EXPECT_FALSE(Parse_Coordinates(QString(), QStringLiteral("95 0'"), QStringLiteral("1"), lat, lon));
}

TEST_F(Coordinates, ParseGrid) {
  CoordinateFormat = QStringLiteral("UTM");
  double lat = 0, lon = 0, lat2 = 0, lon2 = 0;
  // The northing is given before the easting, in the same order as the results.
  ASSERT_TRUE(Parse_Coordinates(QStringLiteral("23K"), QStringLiteral("7400218.860"), QStringLiteral("336625.132"), lat, lon));
  EXPECT_NEAR(lat, -23.5, 1e-8);
  EXPECT_NEAR(lon, -46.6, 1e-8);
  // Direction letters are dropped from grid values, so the results must be identical, not just
  // close.
  ASSERT_TRUE(Parse_Coordinates(QStringLiteral("23K"), QStringLiteral("N7400218.860"), QStringLiteral("e336625.132"), lat2, lon2));
  EXPECT_EQ(lat2, lat);
  EXPECT_EQ(lon2, lon);

  EXPECT_FALSE(Parse_Coordinates(QStringLiteral("---"), QStringLiteral("7400218"), QStringLiteral("336625"), lat, lon));
  EXPECT_FALSE(Parse_Coordinates(QStringLiteral("23K"), QString(), QStringLiteral("336625"), lat, lon));
  EXPECT_FALSE(Parse_Coordinates(QStringLiteral("23K"), QStringLiteral("x"), QStringLiteral("336625"), lat, lon));
  // A zone the grid refuses: small grid values are no degrees.
  for (const char* zone : {"32X", "61N", "31I", "5n", "---  "}) {
    // 45 and 10 would pass as degrees, so this catches a refused zone falling back to reading them
    // that way.
    lat = lon = 0;
    EXPECT_FALSE(Parse_Coordinates(QString::fromLatin1(zone), QStringLiteral("45"), QStringLiteral("10"), lat, lon)) << zone;
  }
}

TEST_F(Coordinates, GridWrappers) {
  double n = 45, e = 10;
  QString zone = QStringLiteral("old");
  // The arguments are northing, easting and zone, while Convert_Grid_To_Geo takes the easting
  // first. Both write their results over the inputs.
  Convert_Geo_To_Grid(n, e, zone);
  EXPECT_EQ(zone, "32T");
  EXPECT_NEAR(n, 4983436.769, 0.001);
  EXPECT_NEAR(e, 578815.303, 0.001);
  EXPECT_TRUE(Convert_Grid_To_Geo(e, n, QStringLiteral("32T")));
  EXPECT_NEAR(e, 10, 1e-8);
  EXPECT_NEAR(n, 45, 1e-8);
  double big = 1e60, small = 5000000;
  EXPECT_FALSE(Convert_Grid_To_Geo(big, small, QStringLiteral("---")));
  // On this refusal the huge value is set to 0 and the ordinary one stays.
  EXPECT_EQ(big, 0);
  EXPECT_EQ(small, 5000000);
}

TEST_F(Coordinates, SplitDegrees) {
  CoordinateFormat = QStringLiteral("dd mm'");
  bool flag = false;
  double v = 23.5;
  // Switches a value between decimal degrees and a packed form with the minutes as decimals. With
  // the flag down, 23.5 is packed as 23.30 for 23 degrees 30 minutes; with it up, 23.30 is
  // unpacked to 23.5.
  Split_Degrees(flag, v);
  EXPECT_TRUE(flag);
  EXPECT_NEAR(v, 23.3, 1e-12);
  Split_Degrees(flag, v);
  EXPECT_TRUE(flag);
  EXPECT_NEAR(v, 23.5, 1e-12);
  v = 23.75;
  // Read as packed this would be 75 minutes, which cannot be, so the value stays as it is and the
  // flag goes down.
  Split_Degrees(flag, v);
  EXPECT_FALSE(flag);
  EXPECT_EQ(v, 23.75);
  v = -23.305;  // the sign of the whole value is the position's
  flag = true;
  Split_Degrees(flag, v);
  EXPECT_NEAR(v, -(23 + 30.5 / 60), 1e-12);

  CoordinateFormat = QStringLiteral("dd mm'ss''");
  v = 23.5125;
  flag = false;
  // 0.5125 degrees are 30 minutes 45 seconds, packed as four decimals: 23.3045.
  Split_Degrees(flag, v);
  EXPECT_NEAR(v, 23.3045, 1e-12);
  Split_Degrees(flag, v);
  EXPECT_NEAR(v, 23.5125, 1e-9);

  CoordinateFormat = QStringLiteral("dd.ddddd");
  v = 23.5;
  flag = false;
  Split_Degrees(flag, v);
  EXPECT_FALSE(flag);
  EXPECT_EQ(v, 23.5);
}

// Every whole-second value of a degree unpacks exactly, whatever binary fraction its
// packed form is held as (51.3000 lies just under 51.3); whole minutes too.
TEST_F(Coordinates, SplitDegreesUnpacksEveryWholeSecondExactly) {
  int wrong = 0;
  for (const int degrees : {0, 51, 179, -51})
    for (int m = 0; m < 60; ++m)
      for (int s = 0; s < 60; ++s) {
        const QString sign = degrees < 0 ? QStringLiteral("-") : QString();
        const double whole = std::abs(degrees) + m / 60.0 + s / 3600.0;
        const double expected = degrees < 0 ? -whole : whole;
        CoordinateFormat = QStringLiteral("dd mm'ss''");
        // The packed value is built as text and converted, so it is the double nearest to the
        // written number, as typed input would be.
        double v = QStringLiteral("%1%2.%3%4")
                       .arg(sign)
                       .arg(std::abs(degrees))
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(s, 2, 10, QLatin1Char('0'))
                       .toDouble();
        bool flag = true;
        Split_Degrees(flag, v);
        // The comparison is exact on purpose; a tolerance would hide a value unpacked one step
        // off.
        if (!flag || v != expected) {
          // Only the first three failures are reported in full; the total is checked at the end.
          if (++wrong <= 3) ADD_FAILURE() << degrees << " " << m << "' " << s << "'' gives " << v;
        }
        // The minutes format has no seconds, so it is tried once for each minute.
        if (s) continue;
        CoordinateFormat = QStringLiteral("dd mm'");
        v = QStringLiteral("%1%2.%3").arg(sign).arg(std::abs(degrees)).arg(m, 2, 10, QLatin1Char('0')).toDouble();
        flag = true;
        Split_Degrees(flag, v);
        if (!flag || v != expected) {
          if (++wrong <= 3) ADD_FAILURE() << degrees << " " << m << "' gives " << v;
        }
      }
  EXPECT_EQ(wrong, 0);
}

TEST_F(Coordinates, SegmentTexts) {
  Reset_Store();
  Load_English_Texts();
  LengthUnitFactor = 1;
  ImperialUnits = 0;
  BearingFormat = 0;
  Add_Track(3, -20);
  QString bearing = QStringLiteral("b"), speed = QStringLiteral("s");
  double length = 5;
  // Point 1 has no point before it and so no segment: the length becomes 0 and the bearing text is
  // left alone.
  EXPECT_FALSE(Get_Segment_Texts(1, bearing, length, speed));
  EXPECT_EQ(length, 0);
  EXPECT_EQ(bearing, "b");

  // With no time between the points the speed must read 0.00, not the result of a division by
  // zero.
  PointTime[2] = PointTime[1];
  ASSERT_TRUE(Get_Segment_Texts(2, bearing, length, speed));
  EXPECT_EQ(speed, "0.00km/h");
  double ground = 0;
  std::uint8_t flag = 0;
  const double azimuth = Distance_And_Azimuth(PointLon[1], PointLat[1], PointLon[2], PointLat[2], flag, ground);
  EXPECT_NEAR(length, std::sqrt(ground * ground + 100), 1e-9);  // 10 m of climb
  EXPECT_EQ(bearing, vb::CStr(azimuth));

  // 36 s is a hundredth of an hour, so 1000 m would be 100 km/h.
  PointTime[3] = PointTime[2] + 36;  // metres in 36 s: km/h = metres / 10
  BearingFormat = 1;
  ImperialUnits = -1;
  LengthUnitName = QStringLiteral("nmi");
  LengthUnitFactor = 1852;
  ASSERT_TRUE(Get_Segment_Texts(3, bearing, length, speed));
  EXPECT_TRUE(bearing.endsWith(u'\''));
  EXPECT_TRUE(speed.endsWith(QStringLiteral("kt")));
  // The length is in nautical miles: times 1852 gives metres, times 0.1 km/h, and divided by 1.852
  // knots. The tolerance covers the rounding of the speed text to two decimals.
  EXPECT_NEAR(speed.chopped(2).toDouble(), length * 1852 * 0.1 / 1.852, 0.006);
  // Writing the bearing with minutes must leave the user's coordinate format as it was.
  EXPECT_EQ(CoordinateFormat, "dd.ddddd");
  EXPECT_STORE_OK();
}

}  // namespace
