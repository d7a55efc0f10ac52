// One frame of the game as a player sees it, for any host with OpenGL and Dear ImGui: the world
// letterboxed into the phone-shaped safe area (with the camera's kick), its labels and pictures,
// the number pops and coin flights, the bands beside the safe area and the HUD. The host opens the
// window, begins the ImGui frame, calls Draw, and renders ImGui's draw data.
#pragma once

#include <memory>
#include <string>

#include "frontend/hud/feedback_view.h"
#include "frontend/draw/gl_renderer.h"
#include "frontend/hud/hud_layout.h"
#include "frontend/hud/hud_painter.h"
#include "frontend/hud/label_visibility.h"
#include "frontend/draw/screen_fit.h"
#include "frontend/draw/world_draw_list.h"

struct ImDrawList;
struct ImFont;

namespace sr {

class Scene;

class GameView {
 public:
  // Needs a current GL context; false with the reason in `error`.
  bool Init(GlslDialect dialect, ImFont* font, std::string& error);

  // Reads `scene` after its frame and draws it into a window of `fit`, whose framebuffer has
  // `pixels` (the window's size in pixels, more than its points on high-density screens).
  // `seconds` is the real time since the last frame (feedback ages on it). Paints into `list`.
  void Draw(Scene& scene, const ScreenFit& fit, Vec2 pixels, float seconds, ImDrawList& list);
  // The world alone as `view` sees it, into the safe area of `area` (any shape), with its labels
  // and pictures: no HUD, no pops, no camera kick. For tools that look at the scene their own way.
  void DrawFrom(Scene& scene, const CameraView& view, const ScreenFit& area, Vec2 pixels,
                ImDrawList& list);

  // The HUD as last laid out, for clicks.
  [[nodiscard]] const HudLayout& hud() const { return hud_; }
  [[nodiscard]] FeedbackView& feedback() { return feedback_; }
  [[nodiscard]] GlRenderer& renderer() { return *renderer_; }
  [[nodiscard]] const WorldDrawList& world() const { return world_; }
  [[nodiscard]] HudPainter& painter() { return *painter_; }
  [[nodiscard]] const LabelVisibility& labels() const { return placed_; }

 private:
  GlslDialect dialect_ = GlslDialect::Desktop330;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<HudPainter> painter_;
  WorldDrawList world_;
  HudLayout hud_;
  LabelVisibility placed_;
  FeedbackView feedback_;
};

}  // namespace sr
