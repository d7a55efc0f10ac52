/*
 * Turns a sprite name and a box into layered ImGui shapes. DrawSprite rejects an empty or
 * invisible box, then walks a chain of name tests in which the first match draws and returns;
 * Raised, Bar and DrawCoin hold shapes that several names share. Later shapes cover earlier ones,
 * so the order of calls within a branch decides what stays visible. Nothing is kept between calls,
 * and y grows downwards, so min is the top left corner.
 */
#include "frontend/hud/sprite_art.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

namespace sr {

namespace {

// A NaN channel becomes 0 before rounding, since lround has no defined result for it. Other values
// are clamped, so 0.5 gives 128 and 1.7 gives 255. The alpha argument multiplies the colour's own
// alpha.
ImU32 U32(Color c, float alpha = 1) {
  auto byte = [](float v) {
    return static_cast<ImU32>(std::lround((std::isnan(v) ? 0.0f : Clamp01(v)) * 255.0f));
  };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

Color Shade(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}
// Moves each channel the share k of its way to white: 0.2 with k 0.5 becomes 0.6. Alpha is kept,
// as in Shade.
Color Lighten(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

ImVec2 V(Vec2 v) {
  return {v.x, v.y};
}

// A raised, rounded face: a darker edge below, the face, and a shine over its top half.
void Raised(ImDrawList& list, SpriteBox b, Color tint, float radius, float unit) {
  const float h = b.max.y - b.min.y;
  // The edge scales with unit but takes at most 12% of the height: at unit 1 a box 100 high gets
  // 7, one 30 high gets 3.6.
  const float edge = std::min(std::max(2.0f, 7 * unit), h * 0.12f);
  list.AddRectFilled(V({b.min.x, b.min.y + edge}), V(b.max), U32(Shade(tint, 0.62f)), radius);
  list.AddRectFilled(V(b.min), V({b.max.x, b.max.y - edge}), U32(tint), radius);
  const float inset = std::max(1.0f, 4 * unit);
  list.AddRectFilled(V({b.min.x + inset, b.min.y + inset}),
                     V({b.max.x - inset, b.min.y + (h - edge) * 0.48f}),
                     U32({1, 1, 1, 0.1f * tint.a}), radius * 0.8f);
}

void Bar(ImDrawList& list, SpriteBox b, Color tint, float fill, bool withBack) {
  const float radius = (b.max.y - b.min.y) * 0.5f;
  if (withBack) list.AddRectFilled(V(b.min), V(b.max), U32({0.08f, 0.1f, 0.2f, 0.55f}), radius);
  if (fill <= 0) return;
  const float end = b.min.x + (b.max.x - b.min.x) * Clamp01(fill);
  // The bar is never narrower than its two round ends: in a 200 by 20 box, fill 0.02 gives 4
  // points and is widened to 20, a full circle. Zero fill has already returned, so an empty bar
  // shows no dot.
  const float w = std::max(end - b.min.x, 2 * radius);
  list.AddRectFilled(V(b.min), V({b.min.x + w, b.max.y}), U32(tint), radius);
  list.AddRectFilled(V({b.min.x + radius * 0.4f, b.min.y + (b.max.y - b.min.y) * 0.15f}),
                     V({b.min.x + w - radius * 0.4f, b.min.y + (b.max.y - b.min.y) * 0.45f}),
                     U32({1, 1, 1, 0.3f * tint.a}), radius);
}

}  // namespace

void DrawCoin(ImDrawList& list, ImFont* font, SpriteBox b, float alpha) {
  const Vec2 c = (b.min + b.max) * 0.5f;
  const float r = std::min(b.max.x - b.min.x, b.max.y - b.min.y) * 0.5f;
  // Written as a negation so that a NaN radius returns too; r <= 0.5f would let it through.
  if (!(r > 0.5f)) return;
  const int segments = r > 20 ? 28 : 16;
  list.AddCircleFilled(V(c + Vec2(0, r * 0.1f)), r, U32({0.72f, 0.45f, 0.05f, 1}, alpha), segments);
  list.AddCircleFilled(V(c), r, U32({1.0f, 0.78f, 0.16f, 1}, alpha), segments);
  list.AddCircleFilled(V(c), r * 0.74f, U32({1.0f, 0.86f, 0.3f, 1}, alpha), segments);
  list.AddCircle(V(c), r * 0.74f, U32({0.85f, 0.58f, 0.08f, 1}, alpha), segments,
                 std::max(1.0f, r * 0.08f));
  if (font && r > 6) {
    // The glyph is centred by its measured extent; 1e9f and 0 mean no width limit and no wrapping.
    const float size = r * 1.15f;
    const ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, "$");
    list.AddText(font, size, {c.x - extent.x * 0.5f, c.y - extent.y * 0.5f},
                 U32({0.8f, 0.5f, 0.05f, 1}, alpha), "$");
  }
  list.AddCircleFilled(V(c + Vec2(-r * 0.38f, -r * 0.42f)), r * 0.16f, U32({1, 1, 1, 0.7f}, alpha),
                       10);
}

void DrawSprite(ImDrawList& list, ImFont* font, std::string_view sprite, SpriteBox b, Color tint,
                float fill, float unit, Color accent) {
  const float w = b.max.x - b.min.x, h = b.max.y - b.min.y;
  // A tint with zero alpha stops here, which also hides the branches that paint in fixed colours,
  // such as the stage dots.
  if (!(w > 0.5f && h > 0.5f) || !(tint.a > 0)) return;
  const float radius = std::min(std::min(w, h) * 0.5f, 22 * unit);

  if (sprite == "Money" || sprite == "Coin") {
    DrawCoin(list, font, b, tint.a);
    return;
  }
  if (sprite == "Button" || sprite == "Toggle") {
    SpriteBox shown = b;
    // The face itself is cut from the left: 200 wide with fill 0.25 leaves 50. The corner radius
    // still comes from the full box.
    shown.max.x = b.min.x + w * Clamp01(fill);
    Raised(list, shown, tint, sprite == "Toggle" ? std::min(w, h) * 0.5f : radius, unit);
    return;
  }
  if (sprite == "MoneyPanel" || sprite == "Pill") {
    // Dark and nearly opaque: white text on it reads over any part of the world.
    list.AddRectFilled(V(b.min), V(b.max), U32({0.06f, 0.08f, 0.24f, 0.88f * tint.a}), h * 0.5f);
    return;
  }
  if (sprite == "Bar" || sprite == "Fillbar" || sprite == "LockBar" ||
      sprite == "FashionBarLight" || sprite == "ScoreFill") {
    Bar(list, b, tint, fill, false);
    return;
  }
  if (sprite == "FillbarFrame" || sprite == "FashionBarFrame" || sprite == "ScoreFrame") {
    list.AddRectFilled(V(b.min), V(b.max), U32({tint.r, tint.g, tint.b, tint.a}), h * 0.5f);
    return;
  }
  if (sprite == "StageCurrent" || sprite == "StageCompleted") {
    const Vec2 c = (b.min + b.max) * 0.5f;
    const float r = std::min(w, h) * 0.5f;
    list.AddCircleFilled(
        V(c), r,
        U32(sprite == "StageCurrent" ? Color{1, 0.82f, 0.2f, 1} : Color{0.35f, 0.85f, 0.45f, 1}));
    list.AddCircle(V(c), r, U32({1, 1, 1, 0.9f}), 0, std::max(1.0f, 3 * unit));
    return;
  }
  if (sprite == "Rope") {
    // A spool seen from the side: two flanges and the rope wound between them.
    const float flange = h * 0.16f;
    list.AddRectFilled(V({b.min.x + w * 0.12f, b.min.y + flange}),
                       V({b.max.x - w * 0.12f, b.max.y - flange}), U32(tint), flange);
    // Four lines at fifths of the space between the flanges: with h 100 the flange is 16 and the
    // lines sit 29.6, 43.2, 56.8 and 70.4 below the top.
    for (int i = 1; i < 5; ++i) {
      const float y = b.min.y + flange + (h - 2 * flange) * static_cast<float>(i) / 5;
      list.AddLine(V({b.min.x + w * 0.14f, y}), V({b.max.x - w * 0.14f, y}),
                   U32(Shade(tint, 0.75f)), std::max(1.0f, 2 * unit));
    }
    const Color wood{0.62f, 0.4f, 0.26f, tint.a};
    list.AddRectFilled(V(b.min), V({b.max.x, b.min.y + flange}), U32(wood), flange * 0.5f);
    list.AddRectFilled(V({b.min.x, b.max.y - flange}), V(b.max), U32(Shade(wood, 0.8f)),
                       flange * 0.5f);
    return;
  }
  // rfind from position 0 is a prefix test, so other names that start this way draw as cards. The
  // two excluded names have their own branches below, which this one would otherwise swallow.
  if (sprite.rfind("Upgrade", 0) == 0 && sprite != "UpgradeBlocked" &&
      sprite != "UpgradeRewarded") {
    // A card: white body, a band in the accent behind the icon, a soft drop below.
    const Color band = accent;
    list.AddRectFilled(V(b.min + Vec2(0, 6 * unit)), V(b.max + Vec2(0, 6 * unit)),
                       U32({0, 0, 0, 0.25f * tint.a}), radius);
    list.AddRectFilled(V(b.min), V(b.max), U32({0.98f, 0.97f, 1, tint.a}), radius);
    // Rounding just the top corners follows the card's outline and leaves the band's lower edge
    // straight.
    list.AddRectFilled(V(b.min), V({b.max.x, b.min.y + h * 0.42f}), U32(band), radius,
                       ImDrawFlags_RoundCornersTop);
    list.AddRectFilled(V({b.min.x + 6 * unit, b.min.y + 5 * unit}),
                       V({b.max.x - 6 * unit, b.min.y + h * 0.2f}), U32({1, 1, 1, 0.18f}), radius);
    return;
  }
  if (sprite == "UpgradeBlocked") {
    list.AddRectFilled(V(b.min), V(b.max), U32({0.12f, 0.12f, 0.2f, 0.55f * tint.a}), radius);
    return;
  }
  if (sprite == "UpgradeRewarded") {
    Raised(list, b, {0.3f, 0.72f, 0.98f, tint.a}, radius, unit);
    return;
  }
  // Unknown: a flat rounded box in the tint, with a light rim where a sprite was named.
  SpriteBox shown = b;
  shown.max.x = b.min.x + w * Clamp01(fill);
  list.AddRectFilled(V(shown.min), V(shown.max), U32(tint), radius * 0.5f);
  if (!sprite.empty())
    list.AddRect(V(shown.min), V(shown.max), U32(Lighten(tint, 0.5f)), radius * 0.5f, 0,
                 std::max(1.0f, 2 * unit));
}

}  // namespace sr
