// The editor's free camera over the track: it looks down at a point of the track from a distance,
// and moves as a designer drives it (pan by dragging the ground, zoom by the wheel, move along the
// track by keys, frame an element). It looks along its own +z with y up, as the game's cameras
// do, and turns points of a viewport into rays for picking.
#pragma once

#include <optional>

#include "platform/core/math.h"
#include "platform/physics/aabb.h"

namespace sr {

class EditorCamera {
 public:
  static constexpr float kFieldOfView = 50;  // degrees, vertical
  static constexpr float kNearest = 3, kFarthest = 400;

  struct Ray {
    Vec3 origin, direction;  // direction of length 1
  };

  Vec3 focus{0, 0, 20};  // the point of the track it looks at
  float distance = 40;   // from the focus
  float pitch = 48;      // degrees below the horizon
  float yaw = 0;         // degrees about the up axis; 0 looks along the track (+z)

  [[nodiscard]] Vec3 position() const;
  [[nodiscard]] Quat rotation() const;
  [[nodiscard]] Vec3 forward() const;

  // The ray through point `p` of a viewport of `size` (x right, y down).
  [[nodiscard]] Ray RayAt(Vec2 p, Vec2 size) const;
  // Where `ray` meets the level plane y = `height`; none when it runs along it or away from it.
  [[nodiscard]] static std::optional<Vec3> OnPlane(const Ray& ray, float height);
  // Where `ray` first enters `box` (its distance along the ray), or none.
  [[nodiscard]] static std::optional<float> Hit(const Ray& ray, const Aabb& box);

  // Wheel notches: closer for positive ones, each by an eighth.
  void Zoom(float notches);
  // Moves the focus along the track by `dz` and across by `dx`.
  void Move(float dx, float dz);
  // A drag of the ground: the point of the plane y = 0 under `from` comes under `to`.
  void Pan(Vec2 from, Vec2 to, Vec2 size);
  // Looks at `box` from a distance that shows it whole (and some track around it).
  void Frame(const Aabb& box);
};

}  // namespace sr
