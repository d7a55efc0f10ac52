// How a host poses a limb of an animated figure when it draws it, from the animator above it:
// a swing about a local axis in step with the distance its figure runs, an aim at one of the
// animator's limb goals, a spin while a named clip plays. Game transforms are never changed:
// posing only moves what is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace sr {

class LimbPose : public Behaviour {
 public:
  // Swing: `swing` degrees either way about local `axis`, one cycle per `stride` world units the
  // animator's object runs along z, shifted by `phase` (0..1 of a cycle); only while the
  // animator's bool `whileBool` is true (empty: always). `bob` lifts the limb by that much at
  // twice the stride frequency (a body bouncing on each step).
  Vec3 axis{1, 0, 0};
  float swing = 0;
  float stride = 2.2f;
  float phase = 0;
  float bob = 0;
  std::string whileBool = "Running";
  // Aim: while the animator's goal `aimGoal` (0 left hand, 1 right hand, 2 left foot, 3 right
  // foot; -1 none) has a position weight, the limb's local -y turns toward the goal by that weight.
  std::int32_t aimGoal = -1;
  // Spin: one full turn about local y over the clip while the animator plays state `spinState`.
  std::string spinState;
};

}  // namespace sr
