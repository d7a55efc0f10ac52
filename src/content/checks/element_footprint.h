// Where a placed element is as the level checks see it, measured on the objects it built: its
// parts, each with its box at rest and the box its movement sweeps, and what it does to a runner
// that touches it. The element's kind says how (ElementTraits); the movements measured here are
// those of ObstacleMovement and Traps, or the kind's own sweep.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "content/levels/level_elements.h"
#include "platform/physics/aabb.h"

namespace sr {

class GameObject;

struct ElementPart {
  std::size_t element = 0;  // index of the placed element in its level
  const ElementKind* kind = nullptr;
  const GameObject* object = nullptr;  // the element's root, or its child for parts kept apart
  std::string label;                   // "" for the whole element, else "StatGate 2" and so on
  Aabb atRest, swept;
  bool blocksForGood = false;  // knocks the runner back at every touch and never breaks
  bool kills = false;          // touching it loses the run
  Vec3 drift{0, 0, 0};         // how far one cycle of its trap phases moves it for good
  // The strokes of its movement, each from one place of its centre to another, in order: an idle
  // stroke, a hit run, a trap's moves; for a kind that sweeps its own way, the sweep's extremes.
  struct Stroke {
    Vec3 from, to;
  };
  std::vector<Stroke> moves{};
};

class ElementFootprint {
 public:
  // Adds the parts of `element` (placed element `index`, built from `kind`) to `out`. A part with
  // nothing to measure (no collider) is left out.
  static void AddParts(std::size_t index, const ElementKind& kind, const GameObject& element,
                       std::vector<ElementPart>& out);
};

}  // namespace sr
