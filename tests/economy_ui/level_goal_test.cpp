/*
 * Checks stars for walls against par: three from par up, two from half of it, otherwise one; of 5,
 * 2 walls earn one star.
 */
#include <gtest/gtest.h>

#include "economy_ui/level_goal.h"

namespace sr {
namespace {

TEST(LevelGoal, StarsForWallsAgainstPar) {
  struct Case {
    int walls, par, stars;
  };
  for (const Case c : {Case{0, 0, 3}, Case{0, 6, 1}, Case{2, 6, 1}, Case{3, 6, 2}, Case{5, 6, 2},
                       Case{6, 6, 3}, Case{9, 6, 3}, Case{2, 5, 1}, Case{3, 5, 2}, Case{0, 1, 1}})
    EXPECT_EQ(LevelGoal::StarsFor(c.walls, c.par), c.stars) << c.walls << " of " << c.par;
}

}  // namespace
}  // namespace sr
