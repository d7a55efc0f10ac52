// Level element kinds of the track's hazards and movers: obstacles ("Obstacle"), side-sliding
// obstacles ("ObstacleRL"), moving floor pieces ("Platform") and traps ("Trap"). Each reads its
// authored values and returns the builder that makes the element's object tree.
#pragma once

#include "content/levels/level_elements.h"
#include "track/obstacle_movement.h"

namespace sr {

// The fields of the optional "movement" object of an element, read into an ObstacleMovement's
// values; for the tables of the elements that may move.
[[nodiscard]] const FieldTable<ObstacleMovementValues>& MovementFields();

// Their fields are listed in docs/content.md.
extern const ElementKind kObstacleKind;
extern const ElementKind kObstacleRLKind;
extern const ElementKind kPlatformKind;
extern const ElementKind kTrapKind;

}  // namespace sr
