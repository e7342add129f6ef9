// Catches slips in the datum table: counts, the shift columns per ellipsoid, and the names.

#include "geodesy/datum_table.h"
#include "geodesy/internal.h"
#include "geodesy/qlrmain.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

using qlrgeo::g_datums;
using qlrgeo::kDatumCount;

// The blanks tell GetDatumName how much room it has, so the buffer must be filled before the call.
// 200 bytes exceed the longest name with the default words, 180 bytes for datum 64. On a refusal
// length stays -1, which as a size_t means "to the end", and the result is 200 blanks.
std::string fullName(int datum, const char* w1 = "Mean", const char* w2 = "Mean for") {
  std::string buffer(200, ' ');
  int16_t length = -1;
  GetDatumName(int16_t(datum), buffer.data(), w1, w2, &length);
  return buffer.substr(0, size_t(length));
}

TEST(DatumTable, Counts) {
  // 306 rows are numbered 0 to 305. The highest number reported below is 304, because the last
  // row, the temporary datum, is not counted in.
  EXPECT_EQ(std::size(g_datums), 306u);
  EXPECT_EQ(std::size(qlrgeo::g_ellipsoids), 29u);
  int gps = 0;
  for (const auto& d : g_datums)
    if (std::strstr(d.name, "(GPS)")) ++gps;
  EXPECT_EQ(gps, 124);
  EXPECT_EQ(GetNumMaxParameters(0), 304);
}

// Per ellipsoid: how many datums, the sums of dx, dy and dz, and sum of n * (dx + 2 dy + 3 dz),
// which also sees two rows swapped.
TEST(DatumTable, ShiftChecksumsPerEllipsoid) {
  // The factor n ties a shift to its row, and the weights 1, 2, 3 tie it to its column. Ellipsoid
  // 2 has a single row, datum 90: 90 * (506 - 2 * 122 + 3 * 611) = 188550.
  struct Sum { int ellipsoid, count; double dx, dy, dz, weighted; };
  // Ellipsoids without rows are listed too, so a datum bound to 11, 27 or 28 by mistake is
  // noticed. The two rows of ellipsoid 0 hold only until LoadUserDatumVars binds the user and
  // temporary datums to 27 and 28.
  const Sum expected[] = {
      {0, 2, 0.000, 0.000, 0.000, 0.000},
      {1, 5, 1871.000, -553.000, 2158.000, 1107567.000},
      {2, 1, 506.000, -122.000, 611.000, 188550.000},
      {3, 4, -761.000, -103.000, 732.000, 29464.000},
      {4, 2, 1269.000, -115.000, 198.000, 133644.000},
      {5, 22, 3297.220, 5008.320, 7536.530, 6988327.400},
      {6, 36, -430.000, 2069.000, 4035.000, 1699917.000},
      {7, 52, -6544.800, -2209.400, 2309.600, 383514.300},
      {8, 10, 979.000, 7957.000, 2367.000, 3392494.000},
      {9, 1, -679.000, 669.000, -48.000, 106090.000},
      {10, 2, 577.000, 1462.000, 511.000, 869598.000},
      {11, 0, 0.000, 0.000, 0.000, 0.000},
      {12, 1, -11.000, 851.000, 5.000, 163776.000},
      {13, 1, 283.000, 682.000, 231.000, 196560.000},
      {14, 1, 7.000, -10.000, -26.000, -18564.000},
      {15, 1, -130.000, 110.000, -13.000, 7344.000},
      {16, 2, 203.000, 104.000, -77.000, 42836.000},
      {17, 1, -24.000, -15.000, 5.000, -3471.000},
      {18, 115, -11221.877, 2650.023, -14268.631, -6959764.982},
      {19, 11, 149.600, -1149.700, -635.800, -690779.200},
      {20, 13, -1.000, 1.000, 3.000, 43338.000},
      {21, 15, -850.220, 67.250, -599.740, -518726.640},
      {22, 2, 0.000, 0.000, 5.000, 3510.000},
      {23, 3, 0.000, 0.000, 0.000, 0.000},
      {24, 1, 168.000, 60.000, -320.000, -148512.000},
      {25, 1, -235.000, -85.000, 264.000, 87849.000},
      {26, 1, 662.000, 18.000, 734.000, 696000.000},
      {27, 0, 0.000, 0.000, 0.000, 0.000},
      {28, 0, 0.000, 0.000, 0.000, 0.000},
  };
  for (const Sum& e : expected) {
    Sum got{e.ellipsoid, 0, 0, 0, 0, 0};
    for (int n = 0; n < kDatumCount; ++n) {
      const auto& d = g_datums[n];
      if (d.ellipsoid != e.ellipsoid) continue;
      ++got.count;
      got.dx += d.dx;
      got.dy += d.dy;
      got.dz += d.dz;
      // The sum is formed in double, so the products are not rounded to float on the way.
      got.weighted += n * (double(d.dx) + 2.0 * d.dy + 3.0 * d.dz);
    }
    EXPECT_EQ(got.count, e.count) << "ellipsoid " << e.ellipsoid;
    // The shifts are floats, so a value such as -66.87 is slightly off its decimal form and the
    // sums need a small margin. The weighted sum multiplies that error by the row number, hence
    // 0.5 there.
    EXPECT_NEAR(got.dx, e.dx, 1e-3) << "ellipsoid " << e.ellipsoid;
    EXPECT_NEAR(got.dy, e.dy, 1e-3) << "ellipsoid " << e.ellipsoid;
    EXPECT_NEAR(got.dz, e.dz, 1e-3) << "ellipsoid " << e.ellipsoid;
    EXPECT_NEAR(got.weighted, e.weighted, 0.5) << "ellipsoid " << e.ellipsoid;
  }
}

// The f suffix matters: -38.22f widened to double differs from the double -38.22, and the shift
// calculations work from the float value.
TEST(DatumTable, ShiftsAreTheNearestFloats) {
  EXPECT_EQ(g_datums[231].dx, -66.87f);
  EXPECT_EQ(g_datums[233].dx, -223.237f);
  EXPECT_EQ(g_datums[285].dy, 5.36f);
  EXPECT_EQ(g_datums[301].dz, -38.22f);
  EXPECT_EQ(double(g_datums[301].dz), double(-38.22f));
}

// FNV-1a over every name built with the words "Mean" and "Mean for", one per line.
TEST(DatumTable, NamesChecksum) {
  uint64_t hash = 0xcbf29ce484222325ull;
  size_t total = 0;
  for (int n = 0; n < kDatumCount; ++n) {
    // The newline goes into the hash but not into the total. It marks where a name ends, so moving
    // a byte from one name to the next changes the hash although the total stays the same.
    std::string name = fullName(n) + '\n';
    total += name.size() - 1;
    // Names hold bytes from 0x80 up. Read as a signed char they would extend into the high bits of
    // the hash.
    for (unsigned char b : name) {
      hash ^= b;
      hash *= 0x100000001b3ull;
    }
  }
  EXPECT_EQ(total, 11463u);
  EXPECT_EQ(hash, 0xf987559ba2e82c11ull);
}

TEST(DatumTable, JoinedNames) {
  // The datums whose text depends on either word. The second set holds those that use the first
  // word: 153 is only in the first set, as just its description is built with "Mean for", while
  // 278 uses the first word and no second.
  const std::set<int> joined = {5, 18, 23, 64, 65, 66, 69, 110, 129, 130, 131, 132, 133, 134, 148, 153,
                                158, 167, 199, 208, 243, 244, 245, 246, 247, 248, 249, 251, 260, 261,
                                278, 283};
  const std::set<int> withWord1 = {5, 23, 65, 66, 129, 148, 199, 208, 243, 247, 261, 278, 283};
  for (int n = 0; n < kDatumCount; ++n) {
    // Comparing the name built with the words against the one built without them shows whether the
    // row uses them, and both directions are tested: a row missing from the set must not change.
    EXPECT_EQ(joined.count(n) == 1, fullName(n, "A", "B") != fullName(n, "", "")) << n;
    EXPECT_EQ(withWord1.count(n) == 1, fullName(n, "A", "") != fullName(n, "", "")) << n;
  }
  const struct { int datum; const char* text; } cases[] = {
      {5, "Adindan *Mean*|Mean for Ethiopia; Sudan"},
      {65, "European 1950 *Mean #1*|Mean for Austria; Denmark; France; W. Germany; Netherlands; Switzerland"},
      {148, "Old Hawaii Mean (GPS)|Mean for Hawaii; Kauai; Maui; Oahu"},
      {153, "OSGB 1936 (GPS)|Mean for England; Isle of Man; Scotland; Shetland Islands; Wales"},
      {208, "Tokyo Mean|Mean for Japan; South Korea; Okinawa"},
      {243, "Indian Mean (GPS)|Garmin GPS - Mean for India"},
      {278, "Aratu *Mean*|Brazil"},
  };
  for (const auto& c : cases) EXPECT_EQ(fullName(c.datum), c.text) << c.datum;
}

TEST(DatumTable, NamesWithWindows1252Bytes) {
  // Collects row numbers, so a name with several such bytes counts once. The cast is needed
  // because a signed char would never reach 0x80.
  std::set<int> found;
  for (int n = 0; n < kDatumCount; ++n)
    for (const char* p = g_datums[n].name; *p; ++p)
      if (static_cast<unsigned char>(*p) >= 0x80) found.insert(n);
  EXPECT_EQ(found, (std::set<int>{73, 87, 117, 118, 162, 163, 170, 186}));
  EXPECT_EQ(fullName(186), "Sao Braz (GPS)|Azores (S\xE3o Miguel; Santa Maria Ids)");
  EXPECT_EQ(fullName(87), "Indian 1960 <Vietnam 16N>|Vietnam (Near 16\xF8N)");
  // The position counts bytes from the start of the joined name, including the bar.
  EXPECT_EQ(fullName(73).find("S\xE3o Jorge"), 76u);
  EXPECT_EQ(fullName(117), "NAD27 Aleutian Ids East|Alaska (Aleutian Ids East of 180\xF8W)");
}

TEST(DatumTable, FixedEntries) {
  // Both numbers name WGS 84, and callers may use either one, so the two rows have to stay alike.
  for (int n : {0, 217}) {
    EXPECT_EQ(g_datums[n].ellipsoid, 23);
    EXPECT_EQ(fullName(n), "WGS 1984 (GPS)|Global Definition");
  }
  EXPECT_EQ(fullName(304), "(User Datum)|Special User Datum");
  EXPECT_EQ(fullName(305), "(Temporary Datum)|Special Temporary Datum");
  EXPECT_EQ(g_datums[153].ellipsoid, 1);
  EXPECT_EQ(g_datums[199].ellipsoid, 21);
  EXPECT_EQ(g_datums[240].ellipsoid, 26);
  EXPECT_EQ(g_datums[303].dz, -364.22f);
}

}  // namespace
