// Placement of a UI element inside its parent's rectangle: anchors, pivot, anchored position and
// size, in canvas units. Hosts lay out the HUD from these; game code moves anchoredPosition.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace sr {

class LayoutRect : public Behaviour {
 public:
  struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
  };

  // Offset of the pivot from the anchor reference point (the anchors' box at the pivot's fraction).
  Vec2 anchoredPosition{0, 0};
  // Added to the anchors' box size: the full size when both anchors coincide.
  Vec2 size{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  // Fraction of the element's own size where its pivot sits; (0.5, 0.5) is the centre.
  Vec2 pivot{0.5f, 0.5f};

  // This element's rectangle, in the coordinates `parent` is given in.
  [[nodiscard]] Rect RectIn(const Rect& parent) const;
};

}  // namespace sr
