// Level element kinds of the track's hazards and movers: obstacles ("Obstacle"), side-sliding
// obstacles ("ObstacleRL"), moving floor pieces ("Platform") and traps ("Trap"). Each reads its
// authored values and returns the builder that makes the element's object tree.
#pragma once

#include "content/level_elements.h"
#include "platform/core/math.h"

namespace sr {

// The optional "movement" object of an element: the ObstacleMovement fields by name.
struct Movement {
  bool hasIdleMovement = false;
  Vec3 target{0, 0, 0};
  float targetTime = 0;
  bool hasHitMovement = false;
  float movementTimeX = 0;
  float movementSpeedZ = 0;
  Vec3 movementDir{0, 0, 0};
  bool stopAllMovementOnDistanceComplete = false;
  bool isTaked = false;
};
// Its fields, for the tables of the elements that may move.
[[nodiscard]] const FieldTable<Movement>& MovementFields();
// Adds the ObstacleMovement that `m` describes.
void AddMovement(GameObject& object, const Movement& m);

// Their fields are listed in docs/content.md.
extern const ElementKind kObstacleKind;
extern const ElementKind kObstacleRLKind;
extern const ElementKind kPlatformKind;
extern const ElementKind kTrapKind;

}  // namespace sr
