/*
 * Turns laid-out labels, feedback and HUD elements into ImGui draw commands in window points.
 * DrawWorld, DrawPops and DrawHud send their texts through DrawText, which gets a fitted size from
 * the Measured cache, records the text and then draws it; DrawCallouts measures and draws its
 * two-part line itself. The font and the recording and hideText switches are shared by all of
 * them, while inWorld_ is raised only during DrawWorld and DrawPops so that recorded texts know
 * their layer. Commands paint in the order they are added, so the order of the calls decides what
 * covers what.
 */
#include "frontend/hud/hud_painter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>

#include <imgui.h>

#include "frontend/hud/sprite_art.h"
#include "platform/core/game_object.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

constexpr float kMinTextSize = 6;
constexpr float kMaxTextSize = 400;
constexpr float kPopWorldHeight = 0.9f;
constexpr float kPopRise = 1.6f;
constexpr float kCoinSize = 64;  // screen pixels
constexpr float kCoinStagger = FeedbackView::kCoinStagger;
constexpr float kCoinTravel = FeedbackView::kCoinTravel;
constexpr float kCalloutSize = 60;    // screen pixels of its text
constexpr float kCalloutHeight = 2.9f;  // world units over the character's feet
constexpr float kCalloutRise = 1.2f;

ImU32 ToU32(const Color& c, float alphaScale = 1) {
  auto byte = [](float v) {
    // NaN becomes 0 and everything else is clamped before rounding, so no channel can spill into
    // its neighbours in the packed colour.
    return static_cast<ImU32>(std::lround((std::isnan(v) ? 0.0f : Clamp01(v)) * 255.0f));
  };
  return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaScale));
}

ImVec2 V(Vec2 v) {
  return {v.x, v.y};
}

// The first code point of UTF-8 `text`.
unsigned FirstCodePoint(const char* text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text);
  if (s[0] < 0x80) return s[0];
  // Continuation bytes are tested in order, so a text cut short is never read past its terminator.
  // Four-byte and malformed sequences fall through to 0, which Drawable does not treat as an icon.
  if ((s[0] & 0xE0) == 0xC0 && s[1]) return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
  if ((s[0] & 0xF0) == 0xE0 && s[1] && s[2])
    return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
  return 0;
}

const HudLayout::Element* ElementOf(const HudLayout& hud, const Transform* t) {
  if (!t) return nullptr;
  for (const HudLayout::Element& e : hud.elements())
    if (&e.object->transform() == t) return &e;
  return nullptr;
}

}  // namespace

void HudPainter::Record(const void* owner, const char* text, Vec2 min, Vec2 max, float size,
                        Color color) {
  // Once kMostRecorded entries are held, further texts are dropped silently until ClearRecord.
  if (!recording_ || drawn_.size() >= kMostRecorded) return;
  drawn_.push_back({owner, text, min, max, size, color, inWorld_});
}

bool HudPainter::Drawable(const char* text) const {
  const unsigned c = FirstCodePoint(text);
  // U+E000 to U+F8FF is Unicode's private use area, where icon fonts keep their glyphs. Only the
  // first code point is checked, so a missing icon later in a text does not hold the text back.
  if (c < 0xE000 || c > 0xF8FF) return true;  // not an icon
  const ImFont* font = font_ ? font_ : ImGui::GetFont();
  return font->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

// Looks the owner up and returns its entry if text, size and box width all match; otherwise it
// measures again into the same slot. A null owner is never looked up and takes a new slot on each
// call. The returned reference lasts only until the next call, which may grow or clear the vector.
const HudPainter::Measure& HudPainter::Measured(const void* owner, const char* text, float size,
                                                float maxWidth) {
  Measure* slot = nullptr;
  if (owner)
    for (Measure& m : measures_)
      if (m.owner == owner) {
        if (m.size == size && m.maxWidth == maxWidth && m.text == text) return m;
        slot = &m;
        break;
      }
  if (!slot) {
    // The cache is emptied whole when full, which also discards entries whose owners are gone;
    // live texts are simply measured again.
    if (measures_.size() >= kMostMeasures) measures_.clear();
    slot = &measures_.emplace_back();
  }
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  float fitted = std::min(size, kMaxTextSize);
  ImVec2 extent = font->CalcTextSizeA(fitted, FLT_MAX, 0, text);
  if (maxWidth > 0 && extent.x > maxWidth) {
    // A text 200 wide at size 40 in a box of 100 is refitted to size 20 and measured again. The
    // size never shrinks below kMinTextSize, so a very long text may still be wider than its box.
    // A maxWidth of 0 means no limit.
    fitted = std::max(fitted * maxWidth / extent.x, kMinTextSize);
    extent = font->CalcTextSizeA(fitted, FLT_MAX, 0, text);
  }
  slot->owner = owner;
  slot->text = text;
  slot->size = size;
  slot->maxWidth = maxWidth;
  slot->fitted = fitted;
  slot->extent = {extent.x, extent.y};
  return *slot;
}

void HudPainter::DrawText(ImDrawList& list, const void* owner, const char* text, Color color,
                          float size, Vec2 centre, float maxWidth, Edge edge) {
  // Written as a negated comparison so that a NaN size is rejected too.
  if (!(size >= kMinTextSize) || !Drawable(text)) return;
  const Measure& m = Measured(owner, text, size, maxWidth);
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  const float fitted = m.fitted;
  const ImVec2 at{centre.x - m.extent.x * 0.5f, centre.y - m.extent.y * 0.5f};
  Record(owner, text, {at.x, at.y}, {at.x + m.extent.x, at.y + m.extent.y}, fitted, color);
  const float d = std::max(1.0f, fitted * 0.06f);
  const ImU32 dark = ToU32({0.05f, 0.05f, 0.15f, color.a}, 0.7f);
  if (edge == Edge::Plate) {
    // A dark plate under a text that stands on the world: it reads over sky, track and props.
    const ImVec2 pad{fitted * 0.22f, fitted * 0.04f};
    list.AddRectFilled({at.x - pad.x, at.y - pad.y},
                       {at.x + m.extent.x + pad.x, at.y + m.extent.y + pad.y},
                       ToU32({0.05f, 0.06f, 0.18f, 0.86f * color.a}), fitted * 0.3f);
  }
  // Comes after the recording and the plate, so with texts hidden the plate still shows and the
  // box is still recorded.
  if (hideText_) return;
  if (edge == Edge::Plate) {
    list.AddText(font, fitted, {at.x, at.y + d * 0.5f}, dark, text);
  } else if (edge == Edge::Outline) {
    for (const ImVec2 o : {ImVec2(-d, 0), ImVec2(d, 0), ImVec2(0, -d), ImVec2(0, d)})
      list.AddText(font, fitted, {at.x + o.x, at.y + o.y}, dark, text);
  } else {
    list.AddText(font, fitted, {at.x, at.y + d}, dark, text);
  }
  list.AddText(font, fitted, at, ToU32(color), text);
}

void HudPainter::DrawWorld(ImDrawList& list, const LabelVisibility& placed, const ScreenFit& fit) {
  inWorld_ = true;
  // Placements are relative to the safe area, so its origin is added to get window points.
  const Vec2 origin = fit.safeOrigin();
  for (const LabelVisibility::PlacedPanel& p : placed.panels()) {
    const Image& image = *p.panel->image;
    const Vec2 half = p.size * 0.5f;
    // A panel without a sprite name is drawn as "Bar".
    DrawSprite(list, font_, image.sprite.empty() ? "Bar" : image.sprite,
               {origin + p.at - half, origin + p.at + half}, image.color, image.fillAmount(),
               fit.scale(), image.accent);
  }
  for (const LabelVisibility::Placed& p : placed.placed()) {
    const Text& text = *p.label->text;
    DrawText(list, &text, text.text.c_str(), text.color, p.size, origin + p.at, 0, Edge::Plate);
  }
  inWorld_ = false;
}

void HudPainter::DrawPops(ImDrawList& list, const FeedbackView& feedback, const CameraView& view,
                          const ScreenFit& fit) {
  const Vec2 origin = fit.safeOrigin(), viewport = fit.safeSize();
  inWorld_ = true;
  char buffer[32];
  for (const FeedbackView::Pop& pop : feedback.pops()) {
    // A negative age means that the pop has not started yet.
    if (pop.age < 0) continue;
    const float t = pop.age / FeedbackView::kPopSeconds;
    // The rise eases out: halfway through its life a pop has already covered three quarters of
    // kPopRise, 1.2 of 1.6 units.
    const Vec3 at = pop.at + Vec3(0, kPopRise * (1 - (1 - t) * (1 - t)), 0);
    Vec2 p;
    float depth;
    if (!view.Project(at, viewport, p, depth)) continue;
    // Grows from 0.7 to 1.15 by t = 0.15, then settles back to 1 at about t = 0.48. Both branches
    // give 1.15 where they meet, so the size does not jump.
    const float grow =
        t < 0.15f ? 0.7f + 3.0f * t : 1.15f - 0.15f * std::min(1.0f, (t - 0.15f) * 3);
    const float size = kPopWorldHeight * grow * view.UnitsPerWorldUnit(depth, viewport.y);
    // Opaque until t = 0.6, then fades linearly: at t = 0.8 alpha is 0.5.
    const float alpha = t < 0.6f ? 1.0f : 1 - (t - 0.6f) / 0.4f;
    const float v = pop.value;
    // Values within 0.05 of a whole number lose their decimal: 4.97 prints as "+5", 4.5 as "+4.5".
    if (std::fabs(v - std::round(v)) < 0.05f)
      std::snprintf(buffer, sizeof buffer, "%+.0f", static_cast<double>(v));
    else
      std::snprintf(buffer, sizeof buffer, "%+.1f", static_cast<double>(v));
    const Color colour = v < 0 ? Color{1, 0.38f, 0.35f, alpha} : Color{1, 0.95f, 0.45f, alpha};
    // Tests with the same size cap that Measured applies, so the box checked matches the text
    // drawn. A pop near the edge or in the top band is left out instead of being cut off.
    if (!LabelVisibility::Inside(buffer, p, std::min(size, kMaxTextSize), viewport)) continue;
    // The buffer is reused for the next pop; that works because the cache and the record both copy
    // the text into strings.
    DrawText(list, &pop, buffer, colour, size, origin + p, 0, Edge::Plate);
  }
  inWorld_ = false;
}

// Each callout rises over what it follows in a plate: good news bright on dark with an arrow up,
// bad news white on a warm red plate with an arrow down, so sign, icon and plate tell them apart
// as well as the colour.
void HudPainter::DrawCallouts(ImDrawList& list, const FeedbackView& feedback,
                              const CameraView& view, const ScreenFit& fit) {
  const Vec2 origin = fit.safeOrigin(), viewport = fit.safeSize();
  const float unit = fit.scale();
  ImFont* font = font_ ? font_ : ImGui::GetFont();
  for (const FeedbackView::Line& c : feedback.callouts()) {
    if (c.age < 0 || !c.over) continue;
    const float t = c.age / FeedbackView::kCalloutSeconds;
    const float rise = kCalloutRise * (1 - (1 - t) * (1 - t));
    Vec2 p;
    float depth;
    if (!view.Project(c.over->position() + Vec3(0, kCalloutHeight + rise, 0), viewport, p, depth))
      continue;
    // Swells from 0.6 to full size over the first 12% of its life; at t = 0.06 it is at 0.8.
    const float pop = t < 0.12f ? 0.6f + 0.4f * t / 0.12f : 1.0f;
    const float alpha = t < 0.75f ? 1.0f : 1 - (t - 0.75f) / 0.25f;
    const float size = kCalloutSize * unit * pop;
    const char* arrow = c.good ? icons::kArrowUp : icons::kArrowDown;
    char line[64];
    std::snprintf(line, sizeof line, "%s %s", c.icon.data(), c.text.data());
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, line);
    // The arrow is measured and drawn apart from the line, so the gap between them scales with the
    // text and not with the font's space.
    const ImVec2 arrowExtent = font->CalcTextSizeA(size, FLT_MAX, 0, arrow);
    const float gap = size * 0.3f;
    const float w = extent.x + arrowExtent.x + gap, h = extent.y;
    Vec2 centre = origin + p;
    // Slides the callout sideways to keep its text 12 scaled units inside the safe area; its
    // height is not limited.
    centre.x = std::clamp(centre.x, origin.x + w * 0.5f + 12 * unit,
                          origin.x + viewport.x - w * 0.5f - 12 * unit);
    const Vec2 pad{size * 0.45f, size * 0.18f};
    const Vec2 min = centre - Vec2(w, h) * 0.5f - pad, max = centre + Vec2(w, h) * 0.5f + pad;
    const Color plate = c.good ? Color{0.06f, 0.09f, 0.26f, 0.9f * alpha}
                               : Color{0.78f, 0.16f, 0.1f, 0.95f * alpha};
    list.AddRectFilled(V(min), V(max), ToU32(plate), (max.y - min.y) * 0.5f);
    list.AddRect(V(min), V(max), ToU32({1, 1, 1, 0.85f * alpha}), (max.y - min.y) * 0.5f, 0,
                 std::max(1.0f, 4 * unit));
    const Color ink = c.good ? Color{1, 0.9f, 0.3f, alpha} : Color{1, 1, 1, alpha};
    const ImVec2 at{centre.x - w * 0.5f, centre.y - h * 0.5f};
    // The box spans arrow and line together, while the recorded text is the line alone.
    Record(&c, line, {at.x, at.y}, {at.x + w, at.y + h}, size, ink);
    if (hideText_) continue;
    list.AddText(font, size, at, ToU32(ink), arrow);
    list.AddText(font, size, {at.x + arrowExtent.x + gap, at.y}, ToU32(ink), line);
  }
}

void HudPainter::DrawHud(ImDrawList& list, const HudLayout& hud, const ScreenFit& fit,
                         const FeedbackView* feedback) {
  const float unit = fit.scale();
  // Elements come back to front, so drawing in list order puts children over their parents.
  for (const HudLayout::Element& e : hud.elements()) {
    // Window corners: the screen's top edge (its larger y) is the window's top.
    const Vec2 topLeft = fit.ToWindow({e.rect.min.x, e.rect.max.y});
    const Vec2 bottomRight = fit.ToWindow({e.rect.max.x, e.rect.min.y});
    if (e.image && e.image->color.a > 0 && e.image->fillAmount() > 0)
      DrawSprite(list, font_, e.image->sprite, {topLeft, bottomRight}, e.image->color,
                 e.image->fillAmount(), unit, e.image->accent);
    if (e.slider) {
      const float h = bottomRight.y - topLeft.y;
      list.AddRectFilled(V(topLeft), V(bottomRight), IM_COL32(20, 24, 60, 120), h * 0.5f);
      const float share = Clamp01(e.slider->normalizedValue());
      const float end = topLeft.x + (bottomRight.x - topLeft.x) * share;
      // An empty slider gets no fill, and any other share gets at least one point of width. The
      // corner colours run from upper left clockwise, giving a gradient from left to right.
      if (share > 0) {
        list.AddRectFilledMultiColor(V(topLeft), V({std::max(end, topLeft.x + 1), bottomRight.y}),
                                     IM_COL32(120, 230, 120, 255), IM_COL32(60, 200, 255, 255),
                                     IM_COL32(60, 200, 255, 255), IM_COL32(120, 230, 120, 255));
      }
      list.AddRect(V(topLeft), V(bottomRight), IM_COL32(255, 255, 255, 200), h * 0.5f, 0,
                   std::max(1.0f, 3 * unit));
      list.AddCircleFilled({end, (topLeft.y + bottomRight.y) * 0.5f}, h * 0.85f,
                           IM_COL32(255, 255, 255, 255), 16);
      list.AddCircleFilled({end, (topLeft.y + bottomRight.y) * 0.5f}, h * 0.55f,
                           IM_COL32(255, 120, 170, 255), 16);
    }
    if (e.text && !e.text->text.empty() && e.text->color.a > 0) {
      const float size = e.text->fontSize * e.scale * unit;
      // Feedback may show a different text for a counter. The cache key stays e.text, so a changed
      // string is measured again in the same slot.
      const std::string& shown = feedback ? feedback->CounterText(*e.text) : e.text->text;
      DrawText(list, e.text, shown.c_str(), e.text->color, size, (topLeft + bottomRight) * 0.5f,
               bottomRight.x - topLeft.x, Edge::Shadow);
    }
  }

  // Flights are drawn after all elements, so coins pass over the whole HUD.
  if (!feedback) return;
  for (const FeedbackView::Flight& f : feedback->flights()) {
    if (f.age < 0) continue;
    const HudLayout::Element* from = ElementOf(hud, f.from.get());
    const HudLayout::Element* to = ElementOf(hud, f.to.get());
    // Both ends are looked up in the current layout; if either one is not laid out, the flight is
    // not drawn.
    if (!from || !to) continue;
    const Vec2 a = fit.ToWindow((from->rect.min + from->rect.max) * 0.5f);
    // Aims half the target's height in from its left edge: in a box 300 wide and 60 high, 30 from
    // the left.
    const Vec2 b = fit.ToWindow({to->rect.min.x + (to->rect.max.y - to->rect.min.y) * 0.5f,
                                 (to->rect.min.y + to->rect.max.y) * 0.5f});
    for (int i = 0; i < f.coins; ++i) {
      // Each coin leaves kCoinStagger after the one before. Outside 0 to 1 it has either not left
      // yet or already arrived.
      const float t = (f.age - kCoinStagger * static_cast<float>(i)) / kCoinTravel;
      if (t < 0 || t > 1) continue;
      const float ease = 1 - (1 - t) * (1 - t);
      // Spreads the coins sideways by index alone, so each keeps its path from frame to frame
      // without stored state. Coins 0, 1 and 2 get -130, -26 and 78 units; the pattern repeats
      // after 11 coins.
      const float side = (static_cast<float>((i * 37) % 11) / 10.0f - 0.5f) * 260 * unit;
      const Vec2 mid = (a + b) * 0.5f + Vec2(side, -120 * unit);
      // A quadratic Bézier curve with mid as its control point. Window y runs down, so -120 bends
      // it upwards; the curve itself reaches half of that offset, 60 units, midway.
      const Vec2 p = a * (1 - ease) * (1 - ease) + mid * 2.0f * ease * (1 - ease) + b * ease * ease;
      // Coins shrink on the way, from 64 to 41.6 units across.
      const float half = kCoinSize * unit * (1 - 0.35f * ease) * 0.5f;
      DrawCoin(list, font_, {p - Vec2(half), p + Vec2(half)});
    }
  }
}

}  // namespace sr
