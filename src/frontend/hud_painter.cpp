/*
 * Walks the world's labels and the HUD's laid-out elements and adds their shapes to an ImGui draw
 * list, keeping no state but the font. Both paths end in DrawText, which limits, centres and
 * shadows the text. Elements are drawn in list order, so later ones cover earlier ones; within an
 * element the image comes first, then the slider, then the text on top.
 */
#include "frontend/hud_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

constexpr float kMinTextSize = 6;
constexpr float kMaxTextSize = 400;
constexpr float kSpriteShade = 0.45f;

ImU32 ToU32(const Color& c, float alphaScale = 1) {
  // NaN is replaced before rounding because lround has no defined result for it.
  auto byte = [](float v) {
    return static_cast<ImU32>(std::lround((std::isnan(v) ? 0.0f : Clamp01(v)) * 255.0f));
  };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

ImVec2 V(Vec2 v) {
  return {v.x, v.y};
}

}  // namespace

void HudPainter::DrawText(ImDrawList& list, const char* text, Color color, float size, Vec2 centre,
                          float maxWidth) const {
  // The negated test also drops a NaN size. Text that starts below the minimum is skipped, while
  // text shrunk to fit is held at the minimum instead.
  if (!(size >= kMinTextSize)) return;
  size = std::min(size, kMaxTextSize);
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text);
  if (maxWidth > 0 && extent.x > maxWidth) {
    // Width grows roughly in step with size, so one scaling is enough: 300 wide at size 40 with
    // maxWidth 150 gives size 20. Text held at kMinTextSize can overhang its box. The extent is
    // measured again because centring depends on it.
    size *= maxWidth / extent.x;
    if (size < kMinTextSize) size = kMinTextSize;
    extent = font->CalcTextSizeA(size, FLT_MAX, 0, text);
  }
  const ImVec2 at{centre.x - extent.x * 0.5f, centre.y - extent.y * 0.5f};
  const float shadow = std::max(1.0f, size * 0.06f);
  list.AddText(font, size, {at.x + shadow, at.y + shadow}, ToU32({0, 0, 0, color.a}, 0.6f), text);
  list.AddText(font, size, at, ToU32(color), text);
}

void HudPainter::DrawLabels(ImDrawList& list, const WorldDrawList& world, const CameraView& view,
                            Vec2 viewport) const {
  for (const WorldDrawList::Label& label : world.labels()) {
    Vec2 at;
    float depth;
    // Project fills at and depth, so they are read only after it succeeds.
    if (!view.Project(label.position, viewport, at, depth)) continue;
    const float size = label.worldHeight * view.UnitsPerWorldUnit(depth, viewport.y);
    DrawText(list, label.text->text.c_str(), label.text->color, size, at, 0);
  }
}

void HudPainter::DrawHud(ImDrawList& list, const HudLayout& hud, const ScreenFit& fit) const {
  const float rounding = 8 * fit.scale();
  for (const HudLayout::Element& e : hud.elements()) {
    // Window corners: the screen's top edge (its larger y) is the window's top.
    const Vec2 topLeft = fit.ToWindow({e.rect.min.x, e.rect.max.y});
    const Vec2 bottomRight = fit.ToWindow({e.rect.max.x, e.rect.min.y});
    if (e.image && e.image->color.a > 0) {
      const float fill = e.image->fillAmount();
      if (fill > 0) {
        // With corners at x 100 and 300, fill 0.25 ends the box at 150.
        const Vec2 end{topLeft.x + (bottomRight.x - topLeft.x) * fill, bottomRight.y};
        const Color& tint = e.image->color;
        if (e.image->sprite.empty()) {
          list.AddRectFilled(V(topLeft), V(end), ToU32(tint), rounding);
        } else {
          // The sprite's own picture is not known here: a shaded box with a rim in its tint keeps
          // the white texts over it readable.
          list.AddRectFilled(
              V(topLeft), V(end),
              ToU32({tint.r * kSpriteShade, tint.g * kSpriteShade, tint.b * kSpriteShade, tint.a}),
              rounding);
          list.AddRect(V(topLeft), V(end), ToU32(tint), rounding, 0,
                       std::max(1.0f, 3 * fit.scale()));
        }
      }
    }
    if (e.slider) {
      list.AddRectFilled(V(topLeft), V(bottomRight), IM_COL32(20, 20, 30, 150), rounding);
      const float share = e.slider->normalizedValue();
      if (share > 0) {
        const Vec2 end{topLeft.x + (bottomRight.x - topLeft.x) * Clamp01(share), bottomRight.y};
        list.AddRectFilled(V(topLeft), V(end), IM_COL32(90, 220, 120, 230), rounding);
      }
    }
    if (e.text && !e.text->text.empty() && e.text->color.a > 0) {
      const float size = e.text->fontSize * e.scale * fit.scale();
      DrawText(list, e.text->text.c_str(), e.text->color, size, (topLeft + bottomRight) * 0.5f,
               bottomRight.x - topLeft.x);
    }
  }
}

}  // namespace sr
