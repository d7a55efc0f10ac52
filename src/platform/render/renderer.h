// Something the host draws for a game object: a primitive mesh with one or more materials.
// The behaviour's enabled flag says whether it is drawn.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/drawables.h"
#include "platform/core/interned_name.h"
#include "platform/core/object.h"
#include "platform/core/recycled_allocator.h"
#include "platform/render/material.h"

namespace sr {

class Renderer : public Behaviour {
 public:
  // In recycled memory, as the renderers of objects made in play are.
  RecycledVector<Material> materials;
  // Primitive the host draws: cube, sphere, cylinder, capsule, plane, quad, and the shaped ones
  // (spool, coil, rope, cone, disc, ring, roundbox, coin).
  InternedName mesh = "cube";
  // A part of a body that wears another renderer's material (the limbs and face of a character
  // in the skin and shoe slots of its body renderer): while set, hosts draw this part with
  // `sharedFrom->materials[sharedSlot]` instead of its own.
  Ref<Renderer> sharedFrom;
  int sharedSlot = 0;
  // Track and ground pieces (floors, roads, belts): what runners stand on. Hosts draw shadows
  // onto them and never count them as blocking the view.
  bool ground = false;
  // A flash the host shows over the material, 0..1 toward white (a hit answered); hosts set and
  // fade it, the game never reads it.
  float highlight = 0;

  // The first material; adds a default one when there is none.
  Material& material();

  [[nodiscard]] int DrawKind() const override {
    return static_cast<int>(Drawables::Kind::Renderer);
  }
  void OnEnabled() override { Drawables::Enabled(*this); }
  void OnDisabled() override { Drawables::Disabled(*this); }
};

}  // namespace sr
