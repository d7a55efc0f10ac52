/*
 * Checks that a line with a fixed point count survives bad indices and a negative count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/line_renderer.h"

namespace sr {
namespace {

TEST(LineRenderer, PointsOutsideTheCountAreLoggedAndIgnored) {
  Engine engine;
  LineRenderer& line = NewObject("Tentacle").Add<LineRenderer>();
  line.pointCount(3);
  const std::vector<Vec3> points{{0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
  line.SetPoints(points);
  // Capture starts after the valid setup, so the three messages come from the two writes and one
  // read below. Index 3 is one past the end, and a bad read gives zero.
  LogCapture log;
  line.SetPoint(3, {9, 9, 9});
  line.SetPoint(-1, {9, 9, 9});
  EXPECT_EQ(line.Point(5), Vec3(0, 0, 0));
  EXPECT_EQ(log.Count("LineRenderer on 'Tentacle': point index"), 3);
  EXPECT_EQ(line.pointCount(), 3);
  EXPECT_EQ(line.Point(2), Vec3(0, 0, 3));
  line.pointCount(-4);
  EXPECT_EQ(line.pointCount(), 0);
}

}  // namespace
}  // namespace sr
