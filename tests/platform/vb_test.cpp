/*
 * Pins the number conversions of vb with tables of inputs and expected results: text to number,
 * rounding to integers, and number to text. The last test alone changes process-wide state, the
 * numeric locale, and puts it back.
 */
#include "platform/vb.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(Vb, ValReadsTheLeadingNumber) {
  // Blanks inside a number are skipped ("1 5" is 15), D marks an exponent as E does, and &HFFFF is
  // read as a signed 16-bit value, so -1.
  const struct { const char* in; double out; } cases[] = {
      {"12abc", 12}, {"2.5", 2.5}, {"1 5", 15}, {"abc", 0}, {"", 0}, {"  -3.25e2x", -325},
      {"1.2.3", 1.2}, {"&HFF", 255}, {"&HFFFF", -1}, {"&O17", 15}, {"+.5", 0.5}, {"1e", 1},
      {"7\r8", 7}, {"1D3", 1000},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.in)), c.out) << c.in;
}

namespace {

TEST(Vb, BankersRoundingOfCIntAndCLng) {
  struct Case { double in; std::int32_t want; } cases[] = {
      {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {32767.4, 32767}};
  for (const auto& c : cases) {
    // Starting at 99, which no case expects, shows up a call that returns true without storing a
    // result.
    std::int16_t i = 99;
    std::int32_t l = 99;
    EXPECT_TRUE(vb::CInt(c.in, i));
    EXPECT_TRUE(vb::CLng(c.in, l));
    EXPECT_EQ(i, c.want) << c.in;
    EXPECT_EQ(l, c.want) << c.in;
  }
  std::int16_t i;
  std::int32_t l;
  EXPECT_FALSE(vb::CInt(32767.5, i));  // rounds to 32768: overflow
  // The half rounds to the even 2147483648, one past the 32-bit maximum.
  EXPECT_FALSE(vb::CLng(2147483647.5, l));
  EXPECT_EQ(vb::CLngClamped(1e12), 2147483647);
  EXPECT_EQ(vb::Int(-2.5), -3);
  EXPECT_EQ(vb::Fix(-2.5), -2);
  EXPECT_EQ(vb::Int(2.5), 2);
}

TEST(Vb, FormatPatterns) {
  // Halves go away from zero here, so 2.5 gives "3" where CInt gives 2. 2.675 is stored slightly
  // below its decimal value yet must give "2.68".
  struct Case { double v; const char* pattern; const char* want; } cases[] = {
      {7, "0000", "0007"}, {12345, "0000", "12345"}, {5, "0#", "05"}, {15, "0#", "15"},
      {3.14159265, "0#.000000", "03.141593"}, {0.125, "0.00", "0.13"}, {2.675, "0.00", "2.68"},
      {-0.001, "0.00", "0.00"}, {-1.005, "0.00", "-1.01"}, {9.9996, "0.000", "10.000"}, {0.5, "0", "1"},
      {1.5, "0", "2"}, {2.5, "0", "3"}, {-2.5, "0", "-3"}, {5, "#.##", "5."}, {0.5, "#.##", ".5"},
      {12.3, "0.0 km", "12.3 km"}, {123456789.123, "0.000", "123456789.123"}};
  for (const auto& c : cases) EXPECT_EQ(vb::Format(c.v, c.pattern, true), c.want) << c.v << " " << c.pattern;
}

TEST(Vb, CStrOfDoubles) {
  // Fifteen significant digits are kept, which turns 0.30000000000000004 into "0.3"; 1e15 needs
  // sixteen and switches to an exponent.
  struct Case { double v; const char* want; } cases[] = {
      {0, "0"}, {1, "1"}, {-2.5, "-2.5"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
      {123456789012345.0, "123456789012345"}, {1e15, "1E+15"}, {1.5e-4, "0.00015"}, {1.5e-5, "1.5E-05"},
      {-45.123456789, "-45.123456789"}, {2.0 / 3, "0.666666666666667"}};
  for (const auto& c : cases) EXPECT_EQ(vb::CStr(c.v, true), c.want) << c.v;
}

}  // namespace

TEST(Vb, ValIgnoresTheUsersLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no comma-decimal locale installed";
  // A C-library parse under a decimal comma would stop at the point and give 298.
  EXPECT_DOUBLE_EQ(vb::Val("298.2572236"), 298.2572236);
  std::setlocale(LC_NUMERIC, saved.c_str());
}
