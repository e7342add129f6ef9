/*
 * Checks the number vb::Val takes from a text: inner blanks are skipped, so "1 5" gives 15, and
 * "&HFFFF" gives -1.
 */
#include "core/vb.h"

#include <gtest/gtest.h>

TEST(Vb, ValReadsTheLeadingNumber) {
  const struct { const char* in; double out; } cases[] = {
      {"12abc", 12}, {"2.5", 2.5}, {"1 5", 15}, {"abc", 0}, {"", 0}, {"  -3.25e2x", -325},
      {"1.2.3", 1.2}, {"&HFF", 255}, {"&HFFFF", -1}, {"&O17", 15}, {"+.5", 0.5}, {"1e", 1},
      {"7\r8", 7}, {"1D3", 1000},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(vb::Val(QString::fromLatin1(c.in)), c.out) << c.in;
}
