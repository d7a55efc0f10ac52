/*
 * Hands the piece's kind and strength to the runner and animates the belt. The first frame finds
 * the renderer and dresses its material; later frames shift the texture offset on that same
 * material. While belt_ is null there is no scrolling.
 */
#include "track/platforms.h"

#include <algorithm>

#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "player/player_controller.h"

namespace sr {

// backward (0) becomes state 1 and right (3) becomes state 4, so both enumerations must keep the
// same order.
void Platforms::PlayerInteract(PlayerController& player) {
  // The runner's states count from none = 0, so each kind sits one above its own value.
  player.platformState =
      static_cast<PlayerController::PlatformStates>(static_cast<std::int32_t>(PlatformType) + 1);
  player.currentPlatformFactor = speedFactor;
}

void Platforms::OnFirstFrame() {
  SetPlatformMaterial();
}

void Platforms::SetPlatformMaterial() {
  belt_ = gameObject().GetInChildren<Renderer>();
  if (!belt_) {
    ReportContentError(*this, "Renderer", "a platform needs a renderer on itself or a child");
    return;
  }
  const Vec3 size = transform().lossyScale();
  Material& material = belt_->material();
  switch (PlatformType) {
    case PlatformTypes::backward:
      // The whole material is replaced here, so tiling has to be set afterwards. A backward piece
      // of z size 12 gets a scale of {1, 12}.
      material = BfMaterial;
      material.mainTextureScale = {1, size.z};
      break;
    case PlatformTypes::forward:
      material = BfMaterial;
      material.mainTextureScale = {1, -size.z};
      break;
    case PlatformTypes::left:
      material = LRMaterial;
      material.mainTextureScale = {size.x, 1};
      break;
    case PlatformTypes::right:
      material = LRMaterial;
      material.mainTextureScale = {-size.x, 1};
      break;
  }
  material.mainTextureOffset = {0, 0};
}

void Platforms::OnFrame() {
  if (!belt_) return;
  // The step counts at most one second: after a 3 s stall, a factor of 2 moves the belt by 2, not
  // 6.
  const float k = speedFactor * std::min(GameTime().deltaTime, 1.0f);
  Material& material = belt_->material();
  const Vec2 offset = material.mainTextureOffset;
  material.mainTextureOffset = alongTrack() ? Vec2{0, offset.y - k} : Vec2{offset.x - k, 0};
}

}  // namespace sr
