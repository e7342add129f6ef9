/*
 * Checks that ellipsoids 27 and 28 start empty and 23 is WGS 84.
 */
#include "geodesy/internal.h"

#include <gtest/gtest.h>

TEST(EllipsoidTable, UserAndTemporaryStartEmpty) {
  EXPECT_EQ(qlrgeo::g_ellipsoids[27].a, 0.0);
  EXPECT_EQ(qlrgeo::g_ellipsoids[28].invf, 0.0);
  EXPECT_DOUBLE_EQ(qlrgeo::g_ellipsoids[23].invf, 298.257223563);
}
