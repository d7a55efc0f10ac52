#include "content/checks/runner_corridor.h"

#include <gtest/gtest.h>

#include <vector>

namespace sr {
namespace {

using Obstruction = RunnerCorridor::Obstruction;

// A block over x [x0, x1] and z [z0, z1].
Obstruction Block(float x0, float x1, float z0, float z1, std::size_t id) {
  return {{{x0, 0, z0}, {x1, 2, z1}}, id};
}

RunnerCorridor::Result Way(const std::vector<Obstruction>& blocks) {
  RunnerCorridor::Runner runner;  // 1 wide and deep, within x -4 to 4, from z 0
  runner.endZ = 100;
  return RunnerCorridor::Find(blocks, runner);
}

TEST(RunnerCorridor, AWayIsFoundPastWhatLeavesARunnersWidthAndClosedByWhatDoesNot) {
  struct Case {
    const char* name;
    std::vector<Obstruction> blocks;
    bool reachesEnd;
    std::vector<std::size_t> closedBy;
  };
  const Case cases[] = {
      {"an empty track", {}, true, {}},
      {"a wall across", {Block(-5, 5, 50, 51, 7)}, false, {7}},
      {"a gap of exactly the runner's width",
       {Block(-5, -0.5f, 50, 51, 1), Block(0.5f, 5, 50, 51, 2)},
       true,
       {}},
      {"a gap a little narrower",
       {Block(-5, -0.45f, 50, 51, 1), Block(0.5f, 5, 50, 51, 2)},
       false,
       {1, 2}},
      {"a slalom",
       {Block(-5, 2, 30, 31, 1), Block(-2, 5, 50, 51, 2), Block(-5, 2, 70, 71, 3)},
       true,
       {}},
      // Each leaves a side open, but they overlap along the track: no time to change sides.
      {"two halves that overlap along the track",
       {Block(-5, 0.5f, 40, 60, 1), Block(-0.5f, 5, 55, 70, 2)},
       false,
       {1, 2}},
      {"past the clamp only", {Block(4.6f, 9, 50, 51, 1), Block(-9, -4.6f, 50, 51, 2)}, true, {}},
      {"beyond the Finish", {Block(-5, 5, 101, 102, 1)}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto way = Way(c.blocks);
    EXPECT_EQ(way.reachesEnd, c.reachesEnd);
    EXPECT_EQ(way.closedBy, c.closedBy);
  }
}

// The slices say where a runner can be, as an editor would draw it: before a half-width block
// anywhere, beside it only on its open side.
TEST(RunnerCorridor, SlicesGiveTheRunnersOpenSpansAlongTheTrack) {
  const auto way = Way({Block(-5, 0, 40, 60, 1)});
  ASSERT_TRUE(way.reachesEnd);
  ASSERT_EQ(way.slices.size(), 3u);
  EXPECT_FLOAT_EQ(way.slices[0].toZ, 39.5f);
  ASSERT_EQ(way.slices[0].open.size(), 1u);
  EXPECT_FLOAT_EQ(way.slices[0].open[0].from, -4);
  EXPECT_FLOAT_EQ(way.slices[0].open[0].to, 4);
  ASSERT_EQ(way.slices[1].open.size(), 1u);
  EXPECT_FLOAT_EQ(way.slices[1].open[0].from, 0.5f);
  EXPECT_FLOAT_EQ(way.slices[1].fromZ, 39.5f);
  EXPECT_FLOAT_EQ(way.slices[1].toZ, 60.5f);
  EXPECT_FLOAT_EQ(way.slices[2].toZ, 100);
}

}  // namespace
}  // namespace sr
