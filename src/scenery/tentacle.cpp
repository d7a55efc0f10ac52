/*
 * Eases a chain of points toward its target once per frame and hands the result to the line.
 * OnFirstFrame must have sized the arrays, since OnFrame does nothing more than wiggle while they
 * are empty.
 */
#include "scenery/tentacle.h"

#include <algorithm>
#include <cmath>

#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/smooth_damp.h"

namespace sr {

void Tentacle::OnFirstFrame() {
  // A negative length counts as zero points.
  const std::size_t n = static_cast<std::size_t>(std::max(length, 0));
  if (Require(lineRend, *this, "lineRend")) lineRend->pointCount(static_cast<int>(n));
  segmentPoses.assign(n, transform().position());
  segmentV.assign(n, Vec3(0, 0, 0));
}

void Tentacle::OnFrame() {
  if (wiggleDir) {
    const float swing =
        wiggleMagnitude * static_cast<float>(std::sin(GameTime().time * wiggleSpeed));
    wiggleDir->localEulerAngles({0, swing, 0});
  }
  if (!Require(targetDir, *this, "targetDir")) return;
  // The arrays are sized before the first frame; a length changed since reaches only their size.
  const std::size_t n = std::min(segmentPoses.size(), segmentV.size());
  if (n == 0) return;
  const float dt = GameTime().deltaTime;
  const Vec3 target = targetDir->position();
  const Vec3 spacing = targetDir->right() * targetDist;
  // The first point is pinned without easing; going upward from it, each point follows its
  // predecessor's position of this same frame.
  segmentPoses[0] = target;
  for (std::size_t i = 1; i < n; ++i) {
    // With trailSpeed 200, point 10 gets 0.05 s of extra smoothing time.
    const float trail = static_cast<float>(i) / trailSpeed;
    if (!stop)
      segmentPoses[i] = SmoothDamp(segmentPoses[i], segmentPoses[i - 1] + spacing, segmentV[i],
                                   smoothSpeed + trail, dt);
    else
      segmentPoses[i] = SmoothDamp(segmentPoses[i], target, segmentV[i], trail + 0.0001f, dt);
  }
  if (lineRend) lineRend->SetPoints(segmentPoses);
}

}  // namespace sr
