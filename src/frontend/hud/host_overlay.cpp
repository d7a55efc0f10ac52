/*
 * Draws from the state of DesktopControls and changes none of it. Draw shows either the pause
 * panel or the focus ring and the line of controls, never both. Positions and sizes are given in
 * the game's screen pixels; Corners and the fit's scale turn them into window points just before
 * drawing. Draw lists paint in call order, so each backing shape is added before its text.
 */
#include "frontend/hud/host_overlay.h"

#include <algorithm>
#include <cfloat>

#include <imgui.h>

namespace sr {

namespace {

constexpr ImU32 kDim = IM_COL32(10, 12, 20, 190);
constexpr ImU32 kItem = IM_COL32(70, 78, 100, 255);
constexpr ImU32 kFocusedItem = IM_COL32(255, 196, 60, 255);
constexpr ImU32 kRing = IM_COL32(255, 220, 90, 255);
constexpr ImU32 kText = IM_COL32(255, 255, 255, 255);
constexpr ImU32 kDarkText = IM_COL32(30, 24, 10, 255);
constexpr ImU32 kHint = IM_COL32(255, 255, 255, 200);

constexpr const char* kPlayerHint =
    "A/D or arrows: steer   Space: start   Esc: pause   F11: full screen";
constexpr const char* kDevHint =
    "dev   A/D: steer   Enter: start   Esc/P: pause   F11: full screen";

// Window points of a screen rectangle (y up) as ImGui's corners (y down).
void Corners(const LayoutRect::Rect& r, const ScreenFit& fit, ImVec2& topLeft,
             ImVec2& bottomRight) {
  // The top edge is max.y on the screen but the smaller y in the window, so the corners pair min.x
  // with max.y and max.x with min.y.
  const Vec2 a = fit.ToWindow({r.min.x, r.max.y});
  const Vec2 b = fit.ToWindow({r.max.x, r.min.y});
  topLeft = {a.x, a.y};
  bottomRight = {b.x, b.y};
}

}  // namespace

// Centres one line in a screen rectangle, with `size` in screen pixels. Text that is too wide is
// made smaller, not cut: 400 points of text in a 300 point box is drawn at 0.75 of its size. Only
// the width is fitted, so the box has to be tall enough for the size.
void HostOverlay::Centred(ImDrawList& list, const char* text, float size, LayoutRect::Rect box,
                          const ScreenFit& fit, ImU32 colour) const {
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  ImVec2 topLeft, bottomRight;
  Corners(box, fit, topLeft, bottomRight);
  float points = size * fit.scale();
  ImVec2 extent = font->CalcTextSizeA(points, FLT_MAX, 0, text);
  const float width = bottomRight.x - topLeft.x;
  if (extent.x > width && extent.x > 0) {
    points *= width / extent.x;
    // Measured again because the centring below needs the width and height of the smaller text.
    extent = font->CalcTextSizeA(points, FLT_MAX, 0, text);
  }
  const ImVec2 at{(topLeft.x + bottomRight.x - extent.x) * 0.5f,
                  (topLeft.y + bottomRight.y - extent.y) * 0.5f};
  list.AddText(font, points, at, colour, text);
}

void HostOverlay::Draw(ImDrawList& list, const DesktopControls& controls,
                       const ScreenFit& fit) const {
  const Vec2 screen = fit.screen();
  // The panel takes over the whole layer: the HUD's own focus ring would otherwise show beside the
  // panel's focused item.
  if (controls.paused()) {
    DrawPausePanel(list, controls, fit);
    return;
  }
  const HudFocus& focus = controls.focus();
  if (const auto ring = focus.ring()) {
    ImVec2 topLeft, bottomRight;
    Corners(*ring, fit, topLeft, bottomRight);
    // The ring stands 6 screen pixels outside the button, and its line is at least 2 points thick
    // so that it stays visible in a small window.
    const float pad = 6 * fit.scale();
    list.AddRect({topLeft.x - pad, topLeft.y - pad}, {bottomRight.x + pad, bottomRight.y + pad},
                 kRing, 10 * fit.scale(), 0, std::max(2.0f, 8 * fit.scale()));
  }
  if (focus.startShowing()) {
    const LayoutRect::Rect line{{40, 10}, {screen.x - 40, 56}};  // under the upgrade strip
    // On a dark pill: the track under it is light.
    ImVec2 topLeft, bottomRight;
    Corners(line, fit, topLeft, bottomRight);
    // Rounding by half the height makes the ends full half circles at any scale.
    list.AddRectFilled(topLeft, bottomRight, IM_COL32(20, 24, 60, 150),
                       (bottomRight.y - topLeft.y) * 0.5f);
    Centred(list, controls.mode() == DesktopControls::Mode::Dev ? kDevHint : kPlayerHint, 34, line,
            fit, kHint);
  }
}

// The highlighted item comes from the panel's own focus, which is separate from the HUD focus that
// Draw uses for its ring.
void HostOverlay::DrawPausePanel(ImDrawList& list, const DesktopControls& controls,
                                 const ScreenFit& fit) const {
  const Vec2 window = fit.window();
  // Dims the window's full extent, not just the rectangle the game's screen takes up in it.
  list.AddRectFilled({0, 0}, {window.x, window.y}, kDim);
  const Vec2 screen = fit.screen();
  Centred(list, PausePanel::Title(), 110, PausePanel::TitleRect(screen), fit, kText);
  for (const PausePanel::Item item : PausePanel::kItems) {
    const bool focused = controls.pausePanel().focused() == item;
    const LayoutRect::Rect box = PausePanel::RectOf(item, screen);
    ImVec2 topLeft, bottomRight;
    Corners(box, fit, topLeft, bottomRight);
    list.AddRectFilled(topLeft, bottomRight, focused ? kFocusedItem : kItem, 14 * fit.scale());
    // The full-screen state is passed because an item's label can depend on it.
    Centred(list, PausePanel::Label(item, controls.fullScreen()), 54, box, fit,
            focused ? kDarkText : kText);
  }
}

// Works in window points directly, starting halfway down the left edge. The text scales with the
// window but not below 12 points: at a scale of 0.2 the wanted 30 would be only 6.
void HostOverlay::DrawDevLines(ImDrawList& list, const std::string& lines,
                               const ScreenFit& fit) const {
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  const float points = std::max(12.0f, 30 * fit.scale());
  // The measured extent covers all the lines, so one backing rectangle fits the whole block.
  const ImVec2 extent = font->CalcTextSizeA(points, FLT_MAX, 0, lines.c_str());
  const ImVec2 at{8, fit.window().y * 0.5f};
  list.AddRectFilled({at.x - 4, at.y - 4}, {at.x + extent.x + 4, at.y + extent.y + 4},
                     IM_COL32(0, 0, 0, 150), 4);
  list.AddText(font, points, at, kText, lines.c_str());
}

}  // namespace sr
