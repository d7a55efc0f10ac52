#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/layout_rect.h"

namespace sr {
namespace {

TEST(LayoutRect, PlacesItselfFromAnchorsPivotAndAnchoredPosition) {
  Engine engine;
  LayoutRect& rect = NewObject("Indicator").Add<LayoutRect>();
  const LayoutRect::Rect parent{{0, 0}, {200, 100}};
  const struct {
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 min, max;
  } cases[] = {
      // Centred point anchors: a 20 x 10 box around the parent's centre, moved 30 right.
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 0}, {20, 10}, {120, 45}, {140, 55}},
      // Bottom-left anchor and pivot: the box starts at the anchored position.
      {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {20, 10}, {5, 5}, {25, 15}},
      // Stretched anchors: the parent's box shrunk by the negative size.
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5}, {190, 95}},
  };
  for (const auto& c : cases) {
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.pivot = c.pivot;
    rect.anchoredPosition = c.position;
    rect.size = c.size;
    const LayoutRect::Rect r = rect.RectIn(parent);
    EXPECT_EQ(r.min, c.min);
    EXPECT_EQ(r.max, c.max);
  }
}

}  // namespace
}  // namespace sr
