// A polyline in world space that the host draws with a width and colour (trailing tentacles).
#pragma once

#include <span>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/drawables.h"
#include "platform/core/math.h"

namespace sr {

class LineRenderer : public Behaviour {
 public:
  float width = 0.1f;
  Color color{1, 1, 1, 1};

  [[nodiscard]] int pointCount() const { return static_cast<int>(points_.size()); }
  // Resizes the point list; new points are at the origin, a negative count gives 0.
  void pointCount(int count);
  [[nodiscard]] std::span<const Vec3> points() const { return points_; }
  // Out-of-range indices log an error and are ignored; Point reads them as the origin.
  [[nodiscard]] Vec3 Point(int index) const;
  void SetPoint(int index, Vec3 position);
  // Replaces every point (and the count). Allocates nothing while the count does not grow.
  void SetPoints(std::span<const Vec3> positions);

  [[nodiscard]] int DrawKind() const override { return static_cast<int>(Drawables::Kind::Line); }
  void OnEnabled() override { Drawables::Enabled(*this); }
  void OnDisabled() override { Drawables::Disabled(*this); }

 private:
  std::vector<Vec3> points_;
};

}  // namespace sr
