/*
 * Checks that seeded draws repeat, integer ranges exclude their upper end and float draws average
 * near the middle.
 */
#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace sr {
namespace {

TEST(Random, RangesKeepTheirEndsAndRepeatForASeed) {
  Random a(42), b(42);
  double sum = 0;
  for (int i = 0; i < 20000; ++i) {
    const int v = a.Range(0, 3);
    ASSERT_EQ(v, b.Range(0, 3));
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    const float f = a.Range(0.0f, 1.0f);
    // Discarded, but keeps both generators at the same place for the next comparison.
    b.Range(0.0f, 1.0f);
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    sum += f;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);
  EXPECT_EQ(a.Range(5, 5), 5);
  EXPECT_EQ(a.Range(-3, -2), -3);
}

}  // namespace
}  // namespace sr
