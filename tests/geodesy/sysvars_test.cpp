/*
 * Checks the numbered settings that LoadSystemVars writes and GetSystemVars reads back from the
 * process-wide g_sys. Most tests write a value, look at the return code, then read it back, so the
 * two functions are tested as a pair. The fixture restores g_sys and the datum and ellipsoid
 * tables afterwards, which lets a test leave changed values behind.
 */
#include "geodesy/qlrmain.h"
#include "geodesy/library_state.h"

#include <gtest/gtest.h>

namespace {

using SystemVars = LibraryStateTest;

TEST_F(SystemVars, ReadBackAtLoad) {
  // A fresh object replaces whatever state the process had, so the table lists the type's own
  // defaults.
  qlrgeo::g_sys = qlrgeo::SystemVariables();
  const struct { int16_t number; int32_t value; } cases[] = {
      {0, 217}, {1, 23}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
      {8, 0}, {9, 1}, {10, 20}, {11, 1}, {12, 0}, {13, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetSystemVars(c.number), c.value) << "variable " << c.number;
}

TEST_F(SystemVars, WidthsCutAndExtend) {
  const struct { int16_t number; int32_t in; int32_t out; } cases[] = {
      {1, 23, 23},
      {1, 0x12345, 0x2345},
      {1, 0xFFFF, -1},           // 16-bit variables read back sign-extended
      {2, 0x1FF, 255},           // 8-bit ones zero-extended
      {3, -1, 255},
      {4, 256, 0},
      {5, 1, 1},
      {6, -123456789, -123456789},
      {7, 2, 2},
      {8, 0x101, 1},
      {9, 0, 1},                 // a zero line width becomes 1
      {9, 256, 1},               // ... also when only the low byte is zero
      {9, 3, 3},
      {9, 511, 255},
      {10, 5, 5},
      {10, 0x10014, 20},
      {10, 99, 99},              // no check: a grid outside the catalogue is stored
      {11, 0x8000, -32768},
      {12, 150, 150},
      {12, 100, 100},
      {12, 1, 1},
      {12, -250, -250},
      {13, 0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LoadSystemVars(c.number, c.in), 0) << c.number << " <- " << c.in;
    EXPECT_EQ(GetSystemVars(c.number), c.out) << c.number << " <- " << c.in;
  }
  // Variable 12 counts hundredths of sizeFactor, so 150 is stored as 1.5.
  LoadSystemVars(12, 100);
  EXPECT_EQ(qlrgeo::g_sys.sizeFactor, 1.0f);
  LoadSystemVars(12, 150);
  EXPECT_EQ(qlrgeo::g_sys.sizeFactor, 1.5f);
}

TEST_F(SystemVars, LargestSizeFactorDoesNotOverflow) {
  // A float cannot hold 2147483647; the nearest is 2147483648, one past int32_t, where a plain
  // conversion is undefined. The exact limit must still come back.
  LoadSystemVars(12, INT32_MAX);
  EXPECT_EQ(GetSystemVars(12), INT32_MAX);
  LoadSystemVars(12, INT32_MIN);
  EXPECT_EQ(GetSystemVars(12), INT32_MIN);
}

TEST_F(SystemVars, CurrentDatumSetsItsEllipsoid) {
  EXPECT_EQ(LoadSystemVars(0, 153), 0);
  EXPECT_EQ(GetSystemVars(0), 153);
  EXPECT_EQ(GetSystemVars(1), 1);  // Airy 1830
  // Order matters: loading a datum replaces the ellipsoid, while loading an ellipsoid leaves the
  // datum alone.
  EXPECT_EQ(LoadSystemVars(1, 23), 0);
  EXPECT_EQ(GetSystemVars(0), 153);
  EXPECT_EQ(GetSystemVars(1), 23);
  EXPECT_EQ(LoadSystemVars(0, 0), 0);
  EXPECT_EQ(GetSystemVars(1), 23);
}

TEST_F(SystemVars, DatumOutsideTheUserRangeIsRefused) {
  LoadSystemVars(0, 153);
  // 0x10000 + 153 would become 153 if cut to 16 bits, so the range has to be checked on the full
  // value.
  for (int32_t value : {305, -1, 306, 400, 0x10000 + 153, INT32_MIN, INT32_MAX}) {
    EXPECT_EQ(LoadSystemVars(0, value), 1) << value;
    EXPECT_EQ(GetSystemVars(0), 153) << value;
    EXPECT_EQ(GetSystemVars(1), 1) << value;
  }
}

TEST_F(SystemVars, UserDatumBecomesCurrentWithItsEllipsoid) {
  LoadUserDatumVars(3, 6378388);
  EXPECT_EQ(LoadSystemVars(0, 304), 0);
  EXPECT_EQ(GetSystemVars(0), 304);
  EXPECT_EQ(GetSystemVars(1), 27);
}

TEST_F(SystemVars, NumbersOutsideTheBlockAreIgnored) {
  int32_t before[14];
  for (int16_t i = 0; i < 14; ++i) before[i] = GetSystemVars(i);
  for (int16_t number : {14, -1, 100, INT16_MIN, INT16_MAX}) {
    EXPECT_EQ(LoadSystemVars(number, 5), 0);
    EXPECT_EQ(GetSystemVars(number), 0);
  }
  // The snapshot shows that an ignored number did not write into a neighbouring variable.
  for (int16_t i = 0; i < 14; ++i) EXPECT_EQ(GetSystemVars(i), before[i]) << i;
}

}  // namespace
