#include <gtest/gtest.h>

#include <limits>

#include "platform/core/random.h"

namespace sr {
namespace {

TEST(RandomScript, ScriptedDrawsComeInOrderClampedThenTheGeneratorResumes) {
  Random scripted(7), plain(7);
  scripted.Script({42.9, -5, 300, 0.25, 9, std::numeric_limits<double>::quiet_NaN()});
  EXPECT_EQ(scripted.Range(0, 100), 42);  // the whole part
  EXPECT_EQ(scripted.Range(0, 100), 0);   // clamped up to min
  EXPECT_EQ(scripted.Range(0, 100), 99);  // clamped down to the last value
  EXPECT_EQ(scripted.Range(0.0f, 1.0f), 0.25f);
  EXPECT_EQ(scripted.Range(2.0f, 4.0f), 4.0f);
  EXPECT_EQ(scripted.Range(1, 3), 1);  // NaN reads as min
  EXPECT_EQ(scripted.ScriptedLeft(), 0u);
  EXPECT_EQ(scripted.Range(5, 5), 5);  // an empty range takes no draw
  // Scripted draws leave the generator's sequence where it was.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(scripted.Range(0, 1000), plain.Range(0, 1000));
}

TEST(RandomScript, AnEmptyRangeLeavesTheScriptUnread) {
  Random random;
  random.Script({3});
  EXPECT_EQ(random.Range(2, 2), 2);
  EXPECT_EQ(random.ScriptedLeft(), 1u);
  EXPECT_EQ(random.Range(0, 10), 3);
}

}  // namespace
}  // namespace sr
