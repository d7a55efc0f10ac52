// A line-drawn tentacle that hangs from a target, trails behind it and wiggles: each point eases
// after the one before it with a critically damped spring, so the chain lags more toward its tip.
#pragma once

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/line_renderer.h"

namespace sr {

class Tentacle : public Behaviour {
 public:
  int length = 0;  // number of points
  Ref<LineRenderer> lineRend;
  std::vector<Vec3> segmentPoses;  // point positions, world
  std::vector<Vec3> segmentV;      // their smoothing velocities
  Ref<Transform> targetDir;        // the tentacle hangs from it
  float targetDist = 0;            // spacing between points, along targetDir's right
  float smoothSpeed = 0;           // base smoothing time, seconds
  float trailSpeed = 1;            // divides the point index into extra smoothing time
  float wiggleSpeed = 0;           // radians per second
  float wiggleMagnitude = 0;       // degrees
  Ref<Transform> wiggleDir;        // swung about its up axis
  // While set, every point collapses onto the target.
  bool stop = false;

  // Sizes the arrays and the line to `length`, every point at this object's position.
  void OnFirstFrame() override;
  void OnFrame() override;
};

}  // namespace sr
