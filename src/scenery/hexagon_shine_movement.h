// A shine drifting across hexagon tiles: scrolls the "_EmissionMap" texture offset diagonally
// every frame.
#pragma once

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace sr {

class HexagonShineMovement : public Behaviour {
 public:
  Ref<Renderer> _renderer;     // the renderer of the same object, fetched at creation
  float _offsetSpeed = 0.05f;  // texture widths per second along each axis

  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace sr
