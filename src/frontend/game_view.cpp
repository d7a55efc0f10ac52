/*
 * Draws one frame in a fixed order: feedback is aged and the scene collected, the renderer draws
 * the shapes, then world labels, number pops and the HUD are painted into the ImGui list. The
 * order matters because the camera reads the kick just aged, and the labels and HUD are laid out
 * from the same collected world. Without a main camera the labels and pops are left out, but the
 * HUD is still built and painted.
 */
#include "frontend/game_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <imgui.h>

#include "frontend/camera_view.h"
#include "frontend/hud_painter.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace sr {

bool GameView::Init(GlslDialect dialect, ImFont* font, std::string& error) {
  painter_ = std::make_unique<HudPainter>(font);
  renderer_ = std::make_unique<GlRenderer>();
  return renderer_->Init(dialect, error);
}

void GameView::Draw(Scene& scene, const ScreenFit& fit, Vec2 pixels, float seconds,
                    ImDrawList& list) {
  feedback_.Advance(seconds);
  world_.Collect(scene);

  // The safe area in framebuffer pixels, origin at the bottom left.
  const Vec2 density = pixels / fit.window();
  GlRenderer::Viewport viewport;
  viewport.x = static_cast<int>(std::lround(fit.safeOrigin().x * density.x));
  viewport.width = static_cast<int>(std::lround(fit.safeSize().x * density.x));
  viewport.height = static_cast<int>(std::lround(fit.safeSize().y * density.y));
  // GL counts rows from the bottom while the safe area is measured from the top, hence the
  // subtraction. With 1600 pixels for an 800 unit window, a safe top of 50 and height of 700 give
  // 1600 - 1400 - 100 = 100.
  viewport.y = static_cast<int>(std::lround(pixels.y)) - viewport.height -
               static_cast<int>(std::lround(fit.safeOrigin().y * density.y));

  const Camera* camera = Camera::Main();
  std::optional<CameraView> view;
  if (camera) {
    const Transform& t = camera->transform();
    const Vec2 kick = feedback_.kick();
    // The kick moves only this frame's view along the camera's own axes; the transform in the
    // scene is left alone.
    const Vec3 at = t.position() + t.right() * kick.x + t.up() * kick.y;
    view.emplace(
        at, t.rotation(), camera->fieldOfView,
        static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1)));
  }
  if (fit.safeSize().x < fit.window().x || fit.safeSize().y < fit.window().y)
    renderer_->ClearWindow(static_cast<int>(std::lround(pixels.x)),
                           static_cast<int>(std::lround(pixels.y)));
  renderer_->Draw(world_, view ? &*view : nullptr, viewport);

  hud_.Build(world_.screenCanvases(), fit.screen());
  HudPainter& painter = *painter_;
  // Nothing of the game shows outside the safe area (slid-out panels among them).
  const Vec2 safeEnd = fit.safeOrigin() + fit.safeSize();
  list.PushClipRect({fit.safeOrigin().x, fit.safeOrigin().y}, {safeEnd.x, safeEnd.y}, true);
  if (view) {
    const Transform* subject = camera->subject.get();
    const Vec3 subjectAt = subject ? subject->position() : Vec3(0);
    placed_.Compute(world_, *view, fit.safeSize(), subject ? &subjectAt : nullptr);
    painter.DrawWorld(list, placed_, fit);
    painter.DrawPops(list, feedback_, *view, fit);
  }
  painter.DrawHud(list, hud_, fit, &feedback_);
  list.PopClipRect();
}

}  // namespace sr
