// An axis-aligned box in world space: the bounds of a collider and the broadphase's unit of work.
#pragma once

#include <cmath>

#include "platform/core/math.h"

namespace sr {

struct Aabb {
  Vec3 min{0, 0, 0};
  Vec3 max{0, 0, 0};

  // Closed intervals: boxes that only touch overlap.
  [[nodiscard]] bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
  [[nodiscard]] bool IsFinite() const {
    return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) &&
           std::isfinite(max.x) && std::isfinite(max.y) && std::isfinite(max.z);
  }
  [[nodiscard]] Vec3 Centre() const { return (min + max) * 0.5f; }
  [[nodiscard]] Vec3 Size() const { return max - min; }
};

}  // namespace sr
