// Level element kinds of the track's hazards and movers: obstacles ("Obstacle"), side-sliding
// obstacles ("ObstacleRL"), moving floor pieces ("Platform") and traps ("Trap"). Each reads its
// authored values and returns the builder that makes the element's object tree.
#pragma once

#include "content/level_elements.h"

namespace sr {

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
