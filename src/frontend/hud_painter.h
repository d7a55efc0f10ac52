// Paints the HUD and the world's text labels with Dear ImGui draw lists: images as boxes in their
// tint (shaded, with a rim, when they name a sprite; a partial fill shows as a horizontal fill from
// the left), sliders as bars, texts centred in their boxes with a shadow, shrunk to fit their
// width.
#pragma once

#include "frontend/camera_view.h"
#include "frontend/hud_layout.h"
#include "frontend/screen_fit.h"
#include "frontend/world_draw_list.h"

struct ImDrawList;
struct ImFont;

namespace sr {

class HudPainter {
 public:
  // `font` is the one every text uses; its loaded size is the sharpest size it draws at.
  explicit HudPainter(ImFont* font) : font_(font) {}

  // Labels of the world at their projected place, sized by their distance from the camera.
  void DrawLabels(ImDrawList& list, const WorldDrawList& world, const CameraView& view,
                  Vec2 viewport) const;
  void DrawHud(ImDrawList& list, const HudLayout& hud, const ScreenFit& fit) const;

 private:
  void DrawText(ImDrawList& list, const char* text, Color color, float size, Vec2 centre,
                float maxWidth) const;

  ImFont* font_;
};

}  // namespace sr
