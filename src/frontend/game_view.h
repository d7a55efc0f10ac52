// One frame's picture of the game, as every host draws it: the scene's shapes from the main
// camera, then the world's labels and the HUD painted over them. The host owns the window or
// canvas, the GL context and the Dear ImGui frame around these calls.
#pragma once

#include <optional>

#include "frontend/camera_view.h"
#include "frontend/gl_renderer.h"
#include "frontend/hud_layout.h"
#include "frontend/hud_painter.h"
#include "frontend/screen_fit.h"
#include "frontend/world_draw_list.h"

struct ImDrawList;

namespace sr {

class Scene;

class GameView {
 public:
  // Reads the scene and draws its world into a `width` x `height` pixel viewport.
  void DrawWorld(Scene& scene, GlRenderer& renderer, int width, int height);
  // Lays the HUD out over `fit`'s screen and paints the world's labels and the HUD into `list`.
  void PaintHud(ImDrawList& list, const HudPainter& painter, const ScreenFit& fit);

  // The HUD as last laid out: where taps and clicks land.
  [[nodiscard]] HudLayout& hud() { return hud_; }

 private:
  WorldDrawList world_;
  HudLayout hud_;
  std::optional<CameraView> camera_;
};

}  // namespace sr
