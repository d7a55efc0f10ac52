// Draws the HUD's named sprites in code with Dear ImGui: buttons with a raised edge and a shine,
// a gold coin, bars, cards, spools, stage dots. A name it does not know draws as a rounded box in
// its tint. No image files are needed.
#pragma once

#include <string_view>

#include "platform/core/math.h"

struct ImDrawList;
struct ImFont;

namespace sr {

struct SpriteBox {
  Vec2 min;  // window points, y down
  Vec2 max;
};

// Draws `sprite` over `box` tinted by `tint`, showing the share `fill` (0..1) from the left.
// `unit` is window points per screen pixel (rounding and edges scale with it); `accent` is the
// image's second colour (an upgrade card's band).
void DrawSprite(ImDrawList& list, ImFont* font, std::string_view sprite, SpriteBox box, Color tint,
                float fill, float unit, Color accent);

// A gold coin in `box` (the money icon; also flying coins).
void DrawCoin(ImDrawList& list, ImFont* font, SpriteBox box, float alpha = 1);

}  // namespace sr
