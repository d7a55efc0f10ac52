// Level element kinds of the track's hazards and movers: obstacles ("Obstacle"), side-sliding
// obstacles ("ObstacleRL"), moving floor pieces ("Platform") and traps ("Trap"). Each reads its
// authored values and returns the builder that makes the element's object tree.
#pragma once

#include "content/level_elements.h"
#include "platform/core/math.h"

namespace sr {

// The optional "movement" object of an element: the ObstacleMovement fields by name.
struct Movement {
  bool present = false;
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
// Reads "movement" when the element has one (problems recorded in the file).
[[nodiscard]] Movement ReadMovement(const Fields& fields);
// Adds the ObstacleMovement that `m` describes; nothing when the element had none.
void AddMovement(GameObject& object, const Movement& m);

// A block sized by the element's scale: "color", "destroyOnHit" (default true), "health"
// (default 3) and an optional "movement" object with the ObstacleMovement fields by name.
[[nodiscard]] ElementBuilder ParseObstacle(const Fields& fields);
// "shape" ("Wall", "Spike" or "Saw", required), "color", "destroyOnHit", "health".
[[nodiscard]] ElementBuilder ParseObstacleRL(const Fields& fields);
// A floor piece sized by the element's scale: "type" ("backward", "forward", "left" or "right",
// required), "speedFactor" (1 to 3, default 1), "bfColor", "lrColor".
[[nodiscard]] ElementBuilder ParsePlatform(const Fields& fields);
// A hazard that cycles through "phases" ([{"mode", "vector", "time", "ease", "delay"}]) after
// "startDelay"; "color", "destroyOnHit" (default false), "health".
[[nodiscard]] ElementBuilder ParseTrap(const Fields& fields);

}  // namespace sr
