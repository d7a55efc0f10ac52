// Critically damped spring smoothing of a 3-vector toward a moving target, for followers and
// trailing lines that must ease in without overshooting.
#pragma once

#include <limits>

#include "platform/core/math.h"

namespace sr {

// One step of `deltaTime` seconds from `current` toward `target`; `velocity` carries the spring's
// state between calls (start it at zero). `smoothTime` is roughly the seconds to reach the target
// (floored at 0.0001); the step never passes the target and never moves faster than `maxSpeed`
// units per second (negative counts as 0). A step of zero or negative time changes nothing.
[[nodiscard]] Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime,
                              float deltaTime,
                              float maxSpeed = std::numeric_limits<float>::infinity());

}  // namespace sr
