#include "frontend/draw/game_view.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <imgui.h>

#include "frontend/draw/camera_view.h"
#include "frontend/hud/hud_painter.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"

namespace sr {

namespace {
// The soft copy beside the column is an eighth of the column's size each way.
constexpr int kSoftDivisor = 8;

// The safe area of `fit` in framebuffer pixels, origin at the bottom left.
GlRenderer::Viewport SafeViewport(const ScreenFit& fit, Vec2 pixels) {
  const Vec2 density = pixels / fit.window();
  GlRenderer::Viewport viewport;
  viewport.x = static_cast<int>(std::lround(fit.safeOrigin().x * density.x));
  viewport.width = static_cast<int>(std::lround(fit.safeSize().x * density.x));
  viewport.height = static_cast<int>(std::lround(fit.safeSize().y * density.y));
  viewport.y = static_cast<int>(std::lround(pixels.y)) - viewport.height -
               static_cast<int>(std::lround(fit.safeOrigin().y * density.y));
  return viewport;
}
}  // namespace

bool GameView::Init(GlslDialect dialect, ImFont* font, std::string& error) {
  dialect_ = dialect;
  painter_ = std::make_unique<HudPainter>(font);
  renderer_ = std::make_unique<GlRenderer>();
  return renderer_->Init(dialect, error);
}

void GameView::DrawFrom(Scene& scene, const CameraView& view, const ScreenFit& area, Vec2 pixels,
                        ImDrawList& list) {
  world_.Collect(scene);
  const GlRenderer::Viewport viewport = SafeViewport(area, pixels);
  renderer_->ClearWindow(static_cast<int>(std::lround(pixels.x)),
                         static_cast<int>(std::lround(pixels.y)));
  renderer_->Draw(world_, &view, viewport);
  const Vec2 end = area.safeOrigin() + area.safeSize();
  list.PushClipRect({area.safeOrigin().x, area.safeOrigin().y}, {end.x, end.y}, true);
  placed_.Compute(world_, view, area.safeSize(), nullptr);
  painter_->DrawWorld(list, placed_, area);
  list.PopClipRect();
}

void GameView::Draw(Scene& scene, const ScreenFit& fit, Vec2 pixels, float seconds,
                    ImDrawList& list) {
  feedback_.Advance(seconds);
  world_.Collect(scene);

  const GlRenderer::Viewport viewport = SafeViewport(fit, pixels);

  const Camera* camera = Camera::Main();
  std::optional<CameraView> view;
  Vec3 at{0, 0, 0};
  Quat rotation = kIdentity;
  if (camera) {
    const Transform& t = camera->transform();
    const Vec2 kick = feedback_.kick();
    at = t.position() + t.right() * kick.x + t.up() * kick.y;
    rotation = t.rotation();
    feedback_.ViewPose(at, rotation);
    view.emplace(
        at, rotation, camera->fieldOfView,
        static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1)));
  }
  // A window wider than the phone shows the world beside the phone column too: a soft copy of
  // the column's picture, mirrored at its edges; its blur sets it apart from the column. Other
  // bands (above and below a safe area kept from a screen's edges) are cleared.
  const bool wide = fit.safeSize().x < fit.window().x - 0.5f;
  const bool banded = wide || fit.safeSize().y < fit.window().y - 0.5f;
  const GlRenderer::Viewport window{0, 0, static_cast<int>(std::lround(pixels.x)),
                                    static_cast<int>(std::lround(pixels.y))};
  // The soft copy covers side bands whole: only other windows need clearing first.
  const bool soft = wide && !(fit.safeSize().y < fit.window().y - 0.5f) && view &&
                    dialect_ == GlslDialect::Desktop330;
  if (banded && !soft) renderer_->ClearWindow(window.width, window.height);
  renderer_->Draw(world_, view ? &*view : nullptr, viewport);
  if (soft) renderer_->SoftenBands(viewport, window, kSoftDivisor);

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
    // Under the HUD: a panel that opens covers the line over the character too.
    painter.DrawCallouts(list, feedback_, *view, fit);
  }
  painter.DrawHud(list, hud_, fit, &feedback_);
  list.PopClipRect();
}

}  // namespace sr
