// Something the host draws for a game object: a primitive mesh with one or more materials.
// The behaviour's enabled flag says whether it is drawn.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/recycled_allocator.h"
#include "platform/render/material.h"

namespace sr {

class Renderer : public Behaviour {
 public:
  // In recycled memory, as the renderers of objects made in play are.
  RecycledVector<Material> materials;
  // Primitive the host draws: cube, sphere, cylinder, capsule, plane, quad.
  std::string mesh = "cube";

  // The first material; adds a default one when there is none.
  Material& material();
};

}  // namespace sr
