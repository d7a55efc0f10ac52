// A shine drifting across hexagon tiles: scrolls the "_EmissionMap" texture offset diagonally
// every frame.
#pragma once

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace sr {

// What a designer sets on a HexagonShineMovement: a level's shine ground reads into it.
struct HexagonShineMovementValues {
  float _offsetSpeed = 0.05f;  // texture widths per second along each axis
};

class HexagonShineMovement : public Behaviour, public HexagonShineMovementValues {
 public:
  explicit HexagonShineMovement(const HexagonShineMovementValues& values = {})
      : HexagonShineMovementValues(values) {}

  Ref<Renderer> _renderer;  // the renderer of the same object, fetched at creation

  void OnCreated() override;
  void OnFrame() override;
};

}  // namespace sr
