#include "scenery/hexagon_shine_movement.h"

#include "platform/core/content_checks.h"
#include "platform/core/engine.h"

namespace sr {

namespace {
constexpr const char* kEmissionSlot = "_EmissionMap";
}  // namespace

void HexagonShineMovement::OnCreated() {
  _renderer = gameObject().Get<Renderer>();
  // The slot is made with the renderer, so that the first scroll takes no memory.
  if (_renderer) (void)_renderer->material().TextureOffset(kEmissionSlot);
}

void HexagonShineMovement::OnFrame() {
  if (!Require(_renderer, *this, "_renderer")) return;
  const float step = _offsetSpeed * GameTime().deltaTime;
  _renderer->material().TextureOffset(kEmissionSlot) += Vec2(step, step);
}

}  // namespace sr
