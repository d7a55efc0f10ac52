// Level element kinds of the track's hazards and movers: obstacles ("Obstacle"), side-sliding
// obstacles ("ObstacleRL"), moving floor pieces ("Platform") and traps ("Trap"). Each reads its
// authored values and returns the builder that makes the element's object tree.
#pragma once

#include "content/level_elements.h"

namespace sr {

// Their fields are listed in docs/content.md.
extern const ElementKind kObstacleKind;
extern const ElementKind kObstacleRLKind;
extern const ElementKind kPlatformKind;
extern const ElementKind kTrapKind;

}  // namespace sr
