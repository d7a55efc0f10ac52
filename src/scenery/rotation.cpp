/*
 * Multiplies a small y turn onto the right of the local rotation, so a tilted object keeps its own
 * axis.
 */
#include "scenery/rotation.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/transform.h"

namespace sr {

void Rotation::OnFrame() {
  Transform& t = transform();
  const float degrees = speed * GameTime().deltaTime;
  t.localRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)));
}

}  // namespace sr
