#include "frontend/game_view.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace sr {

void GameView::DrawWorld(Scene& scene, GlRenderer& renderer, int width, int height) {
  world_.Collect(scene);
  camera_.reset();
  Vec3 cameraPosition{0, 0, 0};
  if (const Camera* camera = Camera::Main()) {
    const Transform& t = camera->transform();
    cameraPosition = t.position();
    camera_.emplace(cameraPosition, t.rotation(), camera->fieldOfView,
                    static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
  }
  renderer.Draw(world_, camera_ ? &*camera_ : nullptr, cameraPosition, width, height);
}

void GameView::PaintHud(ImDrawList& list, const HudPainter& painter, const ScreenFit& fit) {
  hud_.Build(world_.screenCanvases(), fit.screen());
  if (camera_) painter.DrawLabels(list, world_, *camera_, fit.window());
  painter.DrawHud(list, hud_, fit);
}

}  // namespace sr
