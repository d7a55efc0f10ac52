/*
 * Computes an element's rectangle from its parent's.
 */
#include "platform/ui/layout_rect.h"

namespace sr {

// In a parent spanning 0..200, the default anchors, pivot and size put the pivot at 100 and the
// rectangle at 50..150.
LayoutRect::Rect LayoutRect::RectIn(const Rect& parent) const {
  const Vec2 parentSize = parent.max - parent.min;
  const Vec2 boxMin = parent.min + parentSize * anchorMin;
  const Vec2 boxMax = parent.min + parentSize * anchorMax;
  const Vec2 fullSize = (boxMax - boxMin) + size;
  const Vec2 pivotAt = boxMin + (boxMax - boxMin) * pivot + anchoredPosition;
  const Vec2 min = pivotAt - fullSize * pivot;
  return {min, min + fullSize};
}

}  // namespace sr
