// The datum and ellipsoid exports and the datum shift, through the library's C interface.

#include "geodesy/qlrmain.h"
#include "geodesy/library_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using DatumExports = LibraryStateTest;
using DatumShift = LibraryStateTest;

// Builds a buffer in the form the name exports expect: the run up to the terminator is the room
// they may fill.
std::string blanks(size_t n) { return std::string(n, ' '); }

TEST_F(DatumExports, DatumNameFillsTheCallersRoom) {
  // bar is the expected return value, the zero-based position of the bar and thus the length of
  // the part before it: 14 for "WGS 1984 (GPS)|". It is 0 when the bar was cut off. length counts
  // the bytes written.
  struct Case { int16_t datum; size_t room; const char* w1; const char* w2; std::string text; int16_t length, bar; };
  const Case cases[] = {
      {217, 100, "Mean", "Mean for", "WGS 1984 (GPS)|Global Definition", 32, 14},
      {5, 100, "Mean", "Mean for", "Adindan *Mean*|Mean for Ethiopia; Sudan", 39, 14},
      {5, 100, "", "", "Adindan **| Ethiopia; Sudan", 27, 10},
      {5, 100, nullptr, nullptr, "Adindan **| Ethiopia; Sudan", 27, 10},
      {217, 20, "Mean", "Mean for", "WGS 1984 (GPS)|Globa", 20, 14},
      {217, 14, "Mean", "Mean for", "WGS 1984 (GPS)", 14, 0},  // the bar did not fit
      {217, 1, "Mean", "Mean for", "W", 1, 0},
  };
  for (const Case& c : cases) {
    std::string buffer = blanks(c.room);
    int16_t length = -1;
    EXPECT_EQ(GetDatumName(c.datum, buffer.data(), c.w1, c.w2, &length), c.bar) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
    EXPECT_EQ(buffer.size(), c.room);
    // Reading through c_str stops at the first zero byte, so a terminator written inside the room
    // would shorten the text and fail the comparison.
    EXPECT_EQ(std::string(buffer.c_str()), c.text + blanks(c.room - c.text.size())) << "blank-padded, no terminator";
  }
}

// The full name takes 180 bytes, as the wider buffer shows. In a room of 100 the length reports
// what was written, not what the name would need.
TEST_F(DatumExports, LongestNameIsCutToTheRoom) {
  std::string buffer = blanks(100);
  int16_t length = 0;
  const int16_t bar = GetDatumName(64, buffer.data(), "Mean", "Mean for", &length);
  EXPECT_EQ(length, 100);
  EXPECT_EQ(bar, 19);
  EXPECT_EQ(buffer,
            "European 1950 (GPS)|Mean for Austria; Belgium; Denmark; Finland; France; W. Germany; "
            "Gibraltar; Gree");

  std::string wide = blanks(300);
  GetDatumName(64, wide.data(), "Mean", "Mean for", &length);
  EXPECT_EQ(length, 180);
}

TEST_F(DatumExports, NoTerminatorIsWritten) {
  // Room 10 inside a larger array: byte 10 is the caller's zero and byte 11 a sentinel.
  char buffer[12];
  std::memset(buffer, ' ', 10);
  buffer[10] = '\0';
  buffer[11] = 'X';
  int16_t length = 0;
  GetDatumName(217, buffer, "", "", &length);
  // The explicit count of 12 keeps the zero in the middle, since a plain literal would end there.
  // The untouched X shows that nothing was written past the room.
  EXPECT_EQ(std::string(buffer, 12), std::string("WGS 1984 (\0X", 12));
  EXPECT_EQ(length, 10);
}

// The joined name has its own limit of 199 bytes, whatever the room: "Adindan *" takes 9 and the
// first word is cut after 190, although 400 bytes are free.
TEST_F(DatumExports, JoinedNameKeepsToItsWorkArea) {
  const std::string word(300, 'w');
  std::string buffer = blanks(400);
  int16_t length = 0;
  const int16_t bar = GetDatumName(5, buffer.data(), word.c_str(), word.c_str(), &length);
  EXPECT_EQ(length, 199);
  EXPECT_EQ(bar, 0);  // the bar lies beyond the 199 bytes
  EXPECT_EQ(buffer.substr(0, 10), "Adindan *w");
}

TEST_F(DatumExports, DatumNameRefusals) {
  for (int16_t datum : {int16_t(306), int16_t(-1), int16_t(400), int16_t(INT16_MIN)}) {
    std::string buffer = blanks(100);
    // 77 is a marker. A refused call must leave the length and the buffer as they were, not set
    // them to zero or blanks.
    int16_t length = 77;
    EXPECT_EQ(GetDatumName(datum, buffer.data(), "Mean", "Mean for", &length), 0);
    EXPECT_EQ(length, 77);
    EXPECT_EQ(buffer, blanks(100));
  }
  // A terminator in the first byte means a room of zero, which is refused like an unknown datum.
  char empty[1] = {'\0'};
  int16_t length = 77;
  EXPECT_EQ(GetDatumName(217, empty, "Mean", "Mean for", &length), 0);
  EXPECT_EQ(length, 77);
  EXPECT_EQ(empty[0], '\0');
  EXPECT_EQ(GetDatumName(217, nullptr, "Mean", "Mean for", &length), 0);
  std::string buffer = blanks(40);
  // The length pointer is optional: with null the name is still written and the bar position
  // returned.
  EXPECT_EQ(GetDatumName(217, buffer.data(), "Mean", "Mean for", nullptr), 14);
}

// The return value is the number of bytes written, so it depends on the room: "Airy" and its
// following blank give 5 in a room of 5. A refusal returns 0 and leaves the buffer blank.
TEST_F(DatumExports, EllipsoidName) {
  std::string buffer = blanks(30);
  EXPECT_EQ(GetEllipsoidName(28, buffer.data()), 21);
  EXPECT_EQ(buffer, "(Temporary Ellipsoid)" + blanks(9));
  buffer = blanks(5);
  EXPECT_EQ(GetEllipsoidName(1, buffer.data()), 5);
  EXPECT_EQ(buffer, "Airy ");
  buffer = blanks(30);
  EXPECT_EQ(GetEllipsoidName(12, buffer.data()), 26);
  EXPECT_EQ(buffer.substr(0, 26), "Everest (Malay. and Sing.)");
  // 255 is refused here, whereas GetEllipsoidParameters takes it as a request for the current
  // ellipsoid.
  for (int16_t e : {int16_t(29), int16_t(-1), int16_t(255)}) {
    buffer = blanks(30);
    EXPECT_EQ(GetEllipsoidName(e, buffer.data()), 0);
    EXPECT_EQ(buffer, blanks(30));
  }
  char empty[1] = {'\0'};
  EXPECT_EQ(GetEllipsoidName(1, empty), 0);
}

TEST_F(DatumExports, DatumParameters) {
  int16_t ellipsoid = -1;
  float dx = 0, dy = 0, dz = 0;
  GetDatumParameters(231, &ellipsoid, &dx, &dy, &dz);
  EXPECT_EQ(ellipsoid, 21);
  EXPECT_EQ(dx, -66.87f);
  EXPECT_EQ(dy, 4.37f);
  EXPECT_EQ(dz, -38.52f);

  // Makes datum 153 current. A number outside the table then yields the current datum's values, so
  // the answers below are those of 153.
  LoadSystemVars(0, 153);
  for (int16_t datum : {int16_t(1000), int16_t(306), int16_t(-1)}) {
    // Reset for each pass, so the value has to be written by this call and cannot be left from the
    // one before.
    ellipsoid = -1;
    GetDatumParameters(datum, &ellipsoid, &dx, &dy, &dz);
    EXPECT_EQ(ellipsoid, 1);
    EXPECT_EQ(dx, 375.0f);
    EXPECT_EQ(dy, -111.0f);
    EXPECT_EQ(dz, 431.0f);
  }
}

TEST_F(DatumExports, EllipsoidParametersAndTheTemporaryChange) {
  LoadSystemVars(0, 153);
  double a = 0, invf = 0;
  // The values belong to the ellipsoid asked for, but the return value is the ellipsoid of the
  // current datum: 1 for datum 153, not 18.
  EXPECT_EQ(GetEllipsoidParameters(18, &a, &invf), 1);
  EXPECT_EQ(a, 6378388.0);
  EXPECT_EQ(invf, 297.0);

  // The argument is a datum number, not an ellipsoid number. Datum 90 lies on ellipsoid 2, which
  // becomes the current ellipsoid, while datum 153 stays current and is returned.
  EXPECT_EQ(ChangeEllipsoid(90), 153);
  EXPECT_EQ(GetSystemVars(1), 2);
  EXPECT_EQ(GetEllipsoidParameters(255, &a, &invf), 1);  // still the current datum's ellipsoid
  EXPECT_EQ(a, 6377340.189);
  EXPECT_EQ(invf, 299.3249646);
  // Puts the ellipsoid of the current datum back, so variable 1 returns from 2 to 1.
  RestoreEllipsoid();
  EXPECT_EQ(GetSystemVars(1), 1);
  GetEllipsoidParameters(-1, &a, &invf);
  EXPECT_EQ(a, 6377563.396);

  EXPECT_EQ(ChangeEllipsoid(306), 153);  // outside the table: nothing changes
  EXPECT_EQ(GetSystemVars(1), 1);
  EXPECT_EQ(ChangeEllipsoid(-5), 153);
}

TEST_F(DatumExports, EllipsoidParametersWithAnUncheckedCurrentEllipsoid) {
  LoadSystemVars(1, 500);  // variable 1 is stored without a check
  double a = 1.0, invf = 2.0;
  // Ellipsoid 500 has no row, so the two outputs keep the values they came in with. Only the
  // return value is set.
  EXPECT_EQ(GetEllipsoidParameters(255, &a, &invf), 23);
  EXPECT_EQ(a, 1.0);
  EXPECT_EQ(invf, 2.0);
}

TEST_F(DatumExports, HighestNumbers) {
  // 256 and 257 answer like 0 and 1, so the low byte decides. The highest numbers leave out the
  // temporary datum 305 and the temporary ellipsoid 28.
  const struct { int16_t kind, max; } cases[] = {{0, 304}, {1, 27}, {2, 14}, {3, 0}, {256, 304}, {257, 27}, {-1, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetNumMaxParameters(c.kind), c.max) << c.kind;
}

TEST_F(DatumExports, UserDatum) {
  int16_t ellipsoid = -1;
  float dx, dy, dz;
  GetDatumParameters(304, &ellipsoid, &dx, &dy, &dz);
  EXPECT_EQ(ellipsoid, 0);  // before any load: WGS 84 placeholder
  EXPECT_EQ(dx, 0.0f);

  // Slots 3 and 4 take the axis and the inverse flattening, slots 0 to 2 the shift. The first load
  // also moves datum 304 from ellipsoid 0 to 27.
  LoadUserDatumVars(3, 6378388);
  LoadUserDatumVars(4, 297);
  LoadUserDatumVars(0, -87);
  LoadUserDatumVars(1, -98);
  LoadUserDatumVars(2, -121);
  EXPECT_EQ(LoadSystemVars(0, 304), 0);
  GetDatumParameters(304, &ellipsoid, &dx, &dy, &dz);
  EXPECT_EQ(ellipsoid, 27);
  EXPECT_EQ(dx, -87.0f);
  EXPECT_EQ(dy, -98.0f);
  EXPECT_EQ(dz, -121.0f);
  // Selecting a datum also makes its ellipsoid the current one.
  EXPECT_EQ(GetSystemVars(1), 27);
  double a = 0, invf = 0;
  GetEllipsoidParameters(27, &a, &invf);
  EXPECT_EQ(a, 6378388.0);
  EXPECT_EQ(invf, 297.0);
  GetDatumParameters(305, &ellipsoid, &dx, &dy, &dz);
  EXPECT_EQ(ellipsoid, 28);
}

// Slots 5 to 9 hold the temporary datum in the order of slots 0 to 4. Loading slot 10 copies them
// to the user datum, so it has to come last.
TEST_F(DatumExports, TemporaryDatumAdoptedAsUserDatum) {
  const double values[] = {-66.87, 4.37, -38.52, 6378160, 298.25};
  for (int slot = 5; slot <= 9; ++slot) LoadUserDatumVars(int16_t(slot), values[slot - 5]);
  LoadUserDatumVars(10, 12345);
  int16_t ellipsoid = -1;
  float dx, dy, dz;
  GetDatumParameters(304, &ellipsoid, &dx, &dy, &dz);
  EXPECT_EQ(ellipsoid, 27);
  EXPECT_EQ(dx, -66.87f);
  EXPECT_EQ(dy, 4.37f);
  EXPECT_EQ(dz, -38.52f);
  double a = 0, invf = 0;
  GetEllipsoidParameters(27, &a, &invf);
  EXPECT_EQ(a, 6378160.0);
  EXPECT_EQ(invf, 298.25);
}

// Slot 99 stores no value, yet the call still binds both user entries to their ellipsoids. A
// caller cannot count on an unknown slot leaving the table unchanged.
TEST_F(DatumExports, AnySlotBindsTheUserEntries) {
  LoadUserDatumVars(99, 1.0);
  EXPECT_EQ(qlrgeo::g_datums[304].ellipsoid, 27);
  EXPECT_EQ(qlrgeo::g_datums[305].ellipsoid, 28);
  EXPECT_EQ(qlrgeo::g_datums[304].dx, 0.0f);
}

struct ShiftCase {
  int16_t from, to;
  double lat, lon, wantLat, wantLon;
};

// 1e-9 degree is about 0.1 mm. The first two rows show that the way back is not the exact negative
// of the way there: latitude changes by +0.000457708 and by -0.000457789.
TEST_F(DatumShift, WorkedExamples) {
  const ShiftCase cases[] = {
      {153, 217, 51.5, -0.1, 51.500457708, -0.101589217},
      {217, 153, 51.5, -0.1, 51.499542211, -0.098410937},
      {301, 217, -23.5, -46.6, -23.500489313, -46.600452989},
      {301, 153, -23.5, -46.6, -23.504760926, -46.602373884},
      {64, 217, 0, 0, -0.001094275, -0.000880314},
  };
  for (const auto& c : cases) {
    double lat = c.lat, lon = c.lon;
    ConvDatum(&lat, &lon, c.from, c.to);
    EXPECT_NEAR(lat, c.wantLat, 1e-9) << c.from << " -> " << c.to;
    EXPECT_NEAR(lon, c.wantLon, 1e-9) << c.from << " -> " << c.to;
  }
}

// The comparison is exact on purpose: these pairs must skip the calculation, since even a zero
// shift would change the last digits. Equal numbers count as equal even outside the table, as 999
// shows.
TEST_F(DatumShift, WgsPairsAndEqualDatumsLeaveThePositionAlone) {
  const int16_t pairs[][2] = {{0, 217}, {217, 0}, {217, 217}, {0, 0}, {153, 153}, {304, 304}, {305, 305}, {999, 999}};
  for (const auto& p : pairs) {
    double lat = 12.345678901234567, lon = -98.7654321;
    ConvDatum(&lat, &lon, p[0], p[1]);
    EXPECT_EQ(lat, 12.345678901234567) << p[0] << " -> " << p[1];
    EXPECT_EQ(lon, -98.7654321) << p[0] << " -> " << p[1];
  }
  int32_t lat = 153604733, lon = -298261;
  ConvDatumLong(&lat, &lon, 217, 0);
  EXPECT_EQ(lat, 153604733);
  EXPECT_EQ(lon, -298261);
}

// Uses the position of the first worked example in whole map units. The results must lose their
// fraction towards zero, so a negative longitude ends nearer to zero than rounding down would put
// it.
TEST_F(DatumShift, MapUnitsAreCutTowardZero) {
  int32_t lat = 153604733, lon = -298261;
  ConvDatumLong(&lat, &lon, 153, 217);
  EXPECT_EQ(lat, 153606098);
  EXPECT_EQ(lon, -303001);
}

TEST_F(DatumShift, OneStageFromOrToWgs84AndTwoOtherwise) {
  // 153 -> 301 equals 153 -> 217 followed by 217 -> 301.
  double lat = -23.5, lon = -46.6;
  ConvDatum(&lat, &lon, 153, 301);
  double lat2 = -23.5, lon2 = -46.6;
  // 0 and 217 are used in turn as the middle station, so the test also needs both to mean WGS 84.
  ConvDatum(&lat2, &lon2, 153, 0);
  ConvDatum(&lat2, &lon2, 217, 301);
  EXPECT_NEAR(lat, lat2, 1e-12);
  EXPECT_NEAR(lon, lon2, 1e-12);
}

TEST_F(DatumShift, UserDatumBeforeLoadIsShiftedOnEllipsoidZero) {
  // Zero translation, but the tiny flattening difference of ellipsoid 0 still moves it.
  double lat = 45.0, lon = 10.0;
  ConvDatum(&lat, &lon, 304, 217);
  EXPECT_NE(lat, 45.0);
  EXPECT_NEAR(lat, 45.0, 1e-8);
  EXPECT_EQ(lon, 10.0);
}

// Loads the values of datum 153 into the user datum, so the result has to match the first worked
// example.
TEST_F(DatumShift, UserDatumFollowsItsLoadedValues) {
  LoadUserDatumVars(3, 6377563.396);
  LoadUserDatumVars(4, 299.3249646);
  LoadUserDatumVars(0, 375);
  LoadUserDatumVars(1, -111);
  LoadUserDatumVars(2, 431);
  double lat = 51.5, lon = -0.1;
  ConvDatum(&lat, &lon, 304, 217);
  EXPECT_NEAR(lat, 51.500457708, 1e-9);
  EXPECT_NEAR(lon, -0.101589217, 1e-9);
}

TEST_F(DatumShift, UnusableInputsNeverGiveNaN) {
  // User ellipsoid bound but not loaded (a = 0), a datum outside the table, a pole.
  LoadUserDatumVars(0, 100);
  double lat = 10.0, lon = 20.0;
  ConvDatum(&lat, &lon, 304, 217);
  EXPECT_EQ(lat, 10.0);
  EXPECT_EQ(lon, 20.0);
  ConvDatum(&lat, &lon, 400, 217);
  EXPECT_EQ(lat, 10.0);
  ConvDatum(&lat, &lon, -1, 500);
  EXPECT_EQ(lat, 10.0);
  // At a pole the cosine of the latitude is nearly zero, which would blow up the longitude shift.
  // The longitude has to stay in place.
  for (double pole : {90.0, -90.0}) {
    lat = pole;
    lon = 33.0;
    ConvDatum(&lat, &lon, 153, 217);
    EXPECT_TRUE(std::isfinite(lat));
    EXPECT_NEAR(lon, 33.0, 1e-9);
  }
  // The null calls have no expectation: the test passes if they return.
  ConvDatum(nullptr, &lon, 153, 217);
  int32_t ilat = 0;
  ConvDatumLong(&ilat, nullptr, 153, 217);
}

TEST_F(DatumShift, InternalShiftMatchesTheExport) {
  double lat = -23.5, lon = -46.6;
  qlrgeo::shiftDatum(lat, lon, 301, 153);
  EXPECT_NEAR(lat, -23.504760926, 1e-9);
  EXPECT_NEAR(lon, -46.602373884, 1e-9);
}

}  // namespace
