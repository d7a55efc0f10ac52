// Paints over the 3D view with Dear ImGui draw lists: the world's
// labels and world-canvas pictures where LabelVisibility placed them, the number pops and coin
// flights of the feedback view, and the HUD: images as their sprites (sprite_art), sliders as
// bars, texts centred in their boxes with a shadow and shrunk to fit. Texts may hold icon glyphs
// (Font Awesome's, merged into the font); an icon the font lacks is left out.
#pragma once

#include <string>
#include <vector>

#include "frontend/draw/camera_view.h"
#include "frontend/hud/feedback_view.h"
#include "frontend/hud/hud_layout.h"
#include "frontend/hud/label_visibility.h"
#include "frontend/draw/screen_fit.h"

struct ImDrawList;
struct ImFont;

namespace sr {

class HudPainter {
 public:
  // `font` is the one every text uses; its loaded size is the sharpest size it draws at.
  explicit HudPainter(ImFont* font) : font_(font) {}

  // World-canvas pictures, then labels, in the safe area's view.
  void DrawWorld(ImDrawList& list, const LabelVisibility& placed, const ScreenFit& fit);
  void DrawPops(ImDrawList& list, const FeedbackView& feedback, const CameraView& view,
                const ScreenFit& fit);
  void DrawCallouts(ImDrawList& list, const FeedbackView& feedback, const CameraView& view,
                    const ScreenFit& fit);
  void DrawHud(ImDrawList& list, const HudLayout& hud, const ScreenFit& fit,
               const FeedbackView* feedback);

  // A text as last drawn, for checks of size and contrast: its box in window points (y down),
  // its font size in window points and its colour.
  struct Drawn {
    const void* owner;
    std::string text;
    Vec2 min, max;
    float size;
    Color color;
    bool world;  // a label or pop on the world, under whatever the HUD draws over it
  };
  // While on, every text drawn is kept until ClearRecord (tests; the window never records).
  void recording(bool on) { recording_ = on; }
  void ClearRecord() { drawn_.clear(); }
  [[nodiscard]] const std::vector<Drawn>& drawn() const { return drawn_; }
  // While on, texts are laid out and recorded but not drawn: what stands behind them shows.
  void hideText(bool on) { hideText_ = on; }

 private:
  enum class Edge { Shadow, Outline, Plate };
  // A text's fitted size and extent, kept from frame to frame while the text, its size and its box
  // stay the same: most labels change rarely, and measuring is the costly part of drawing text.
  struct Measure {
    const void* owner = nullptr;
    std::string text;
    float size = 0, maxWidth = 0;
    float fitted = 0;
    Vec2 extent{0, 0};
  };
  static constexpr std::size_t kMostMeasures = 512;

  void DrawText(ImDrawList& list, const void* owner, const char* text, Color color, float size,
                Vec2 centre, float maxWidth, Edge edge);
  [[nodiscard]] const Measure& Measured(const void* owner, const char* text, float size,
                                        float maxWidth);
  [[nodiscard]] bool Drawable(const char* text) const;
  void Record(const void* owner, const char* text, Vec2 min, Vec2 max, float size, Color color);

  static constexpr std::size_t kMostRecorded = 2048;
  ImFont* font_;
  std::vector<Measure> measures_;
  std::vector<Drawn> drawn_;
  bool recording_ = false;
  bool hideText_ = false;
  bool inWorld_ = false;
};

}  // namespace sr
