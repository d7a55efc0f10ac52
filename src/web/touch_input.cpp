/*
 * Turns finger events into one touch and at most one waiting button click, both handed over at the
 * next frame. Down, Move and Up follow a single finger id and drop events of any other, while the
 * HUD button found at the press stays in pressed_. Once that press counts as a click it moves to
 * click_, which BeforeFrame passes to the input after writing the touch and the pointer position.
 */
#include "web/touch_input.h"

#include <glm/geometric.hpp>

#include "frontend/hud/desktop_controls.h"
#include "platform/services/sound_service.h"

namespace sr {

namespace {

// The start control covers the whole screen: its rectangle is that of its canvas.
bool FillsScreen(const HudLayout& hud, const Button* button) {
  constexpr float kEdge = 1;
  const auto& elements = hud.elements();
  for (const HudLayout::Element& e : elements) {
    if (e.button != button) continue;
    // Parent indices lead up to the root element, whose own parent is negative.
    const HudLayout::Element* canvas = &e;
    while (canvas->parent >= 0) canvas = &elements[static_cast<std::size_t>(canvas->parent)];
    return e.rect.min.x <= canvas->rect.min.x + kEdge &&
           e.rect.min.y <= canvas->rect.min.y + kEdge &&
           e.rect.max.x >= canvas->rect.max.x - kEdge && e.rect.max.y >= canvas->rect.max.y - kEdge;
  }
  return false;
}

}  // namespace

void TouchInput::Down(int finger, Vec2 point, const HudLayout& hud, Input& input) {
  if (finger_) return;
  finger_ = finger;
  point_ = point;
  pressPoint_ = point;
  touch_.Press(point);
  input.SetPointer(true);
  pressed_ = hud.ButtonAt(point);
  pressedStart_ = pressed_ && FillsScreen(hud, pressed_.get());
}

void TouchInput::Move(int finger, Vec2 point) {
  if (finger_ != finger) return;
  point_ = point;
  touch_.Move(point);
  // Emptying pressed_ here keeps the later Up from clicking the same button again. A slide of 24
  // pixels is enough, one of 23 is not.
  if (pressedStart_ && pressed_ && glm::length(point - pressPoint_) >= kDragToStart) {
    click_ = pressed_;
    pressed_ = nullptr;
  }
}

void TouchInput::Up(int finger, Vec2 point, const HudLayout& hud, Input& input) {
  if (finger_ != finger) return;
  finger_.reset();
  point_ = point;
  touch_.Release(point);
  input.SetPointer(false);
  if (pressed_ && hud.ButtonAt(point) == pressed_.get()) click_ = pressed_;
  pressed_ = nullptr;
}

// A click already queued in click_ survives this; only the press still held is dropped.
void TouchInput::Cancel(Input& input) {
  if (!finger_) return;
  finger_.reset();
  touch_.Cancel();
  input.SetPointer(false);
  pressed_ = nullptr;
}

void TouchInput::BeforeFrame(Input& input) {
  if (touch_.idle() && !click_) return;
  touch_.WriteTo(input.touches);
  input.pointerPosition = point_;
  if (Button* button = click_.get()) {
    click_ = nullptr;
    Sounds().Play(DesktopControls::kClickSound);
    input.Click(*button);
  }
}

}  // namespace sr
