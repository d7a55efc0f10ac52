// Something the host draws for a game object: a primitive mesh with one or more materials.
// The behaviour's enabled flag says whether it is drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/render/material.h"

namespace sr {

class Renderer : public Behaviour {
 public:
  std::vector<Material> materials;
  // Primitive the host draws: cube, sphere, cylinder, capsule, plane, quad.
  std::string mesh = "cube";

  // The first material; adds a default one when there is none.
  Material& material();
};

}  // namespace sr
