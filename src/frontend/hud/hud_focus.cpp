/*
 * Works out which button the keyboard would press. Update rebuilds the candidates from the layout:
 * it finds the front-most element that fills the screen, then collects the buttons in front of it
 * and sorts them. It then carries the focus over from the previous layout, using the button itself
 * or the place where it stood. Move and ring work on the candidates of the last Update, so they
 * need one for the present layout first.
 */
#include "frontend/hud/hud_focus.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

constexpr float kEdge = 1;  // pixels of slack when testing whether a rectangle fills the screen

bool FillsScreen(const LayoutRect::Rect& r, Vec2 screen) {
  return r.min.x <= kEdge && r.min.y <= kEdge && r.max.x >= screen.x - kEdge &&
         r.max.y >= screen.y - kEdge;
}

bool Contains(const LayoutRect::Rect& r, Vec2 p) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

Vec2 Centre(const LayoutRect::Rect& r) {
  return (r.min + r.max) * 0.5f;
}

bool Draws(const HudLayout::Element& e) {
  return (e.image && e.image->color.a > 0) ||
         (e.text && !e.text->text.empty() && e.text->color.a > 0);
}

}  // namespace

void HudFocus::Update(const HudLayout& hud, Vec2 screen) {
  const auto& elements = hud.elements();
  const int count = static_cast<int>(elements.size());

  // Later elements are in front, so the search runs backwards and stops at the first match. An
  // interactable button counts even when it draws nothing; an image must be visible.
  int cover = -1;
  for (int i = count - 1; i >= 0 && cover < 0; --i) {
    const HudLayout::Element& e = elements[static_cast<std::size_t>(i)];
    const bool catches = (e.button && e.button->interactable) || (e.image && e.image->color.a > 0);
    if (catches && FillsScreen(e.rect, screen)) cover = i;
  }

  // Invisible buttons (the cheat tap zones, the hidden speed button) never take focus.
  shows_.assign(elements.size(), 0);
  // Running backwards reaches children before their parents, so one pass carries a mark up through
  // all levels: a label marks its button, and the button then marks its panel.
  for (int i = count - 1; i >= 0; --i) {
    const HudLayout::Element& e = elements[static_cast<std::size_t>(i)];
    if (Draws(e)) shows_[static_cast<std::size_t>(i)] = 1;
    if (e.parent >= 0 && shows_[static_cast<std::size_t>(i)])
      shows_[static_cast<std::size_t>(e.parent)] = 1;
  }

  candidates_.clear();
  const HudLayout::Element* coverElement =
      cover >= 0 ? &elements[static_cast<std::size_t>(cover)] : nullptr;
  const bool coverIsButton = coverElement && coverElement->button;
  if (coverElement) {
    // Starting after the cover leaves out the buttons behind it. With no cover the list stays
    // empty, and so nothing gets focus.
    for (int i = cover + 1; i < count; ++i) {
      const HudLayout::Element& e = elements[static_cast<std::size_t>(i)];
      if (e.button && e.button->interactable && shows_[static_cast<std::size_t>(i)])
        candidates_.push_back({e.button, e.rect});
    }
    // Top to bottom, then left to right (y grows upwards).
    std::stable_sort(candidates_.begin(), candidates_.end(),
                     [](const Candidate& a, const Candidate& b) {
                       if (a.rect.max.y != b.rect.max.y) return a.rect.max.y > b.rect.max.y;
                       return a.rect.min.x < b.rect.min.x;
                     });
    // Put in after the sort so that the cover is at index 0 whatever its position; ring relies on
    // that.
    if (coverIsButton)
      candidates_.insert(candidates_.begin(), {coverElement->button, coverElement->rect});
  }

  GameObject* coverObject = coverElement ? coverElement->object : nullptr;
  // A different cover is a new screen, so the old focus, its place and the player's moves no
  // longer apply.
  if (coverObject != cover_.get() || coverIsButton != coverIsButton_) {
    cover_ = coverObject;
    coverIsButton_ = coverIsButton;
    focused_ = nullptr;
    moved_ = false;
    placed_ = false;
  }
  if (FocusedIndex() >= 0) {
    // Until the player moves it, focus stays on the first button as buttons come and go.
    if (!moved_) focused_ = candidates_.front().button;
  } else if (placed_) {
    // The focused button has gone. Only a button over its old centre may take the focus: one that
    // spanned 100 to 300 across and 50 to 150 up leaves the point (200, 100).
    focused_ = nullptr;
    for (const Candidate& c : candidates_)
      if (Contains(c.rect, focusPoint_)) {
        focused_ = c.button;
        break;
      }
  } else {
    focused_ = candidates_.empty() ? nullptr : candidates_.front().button;
  }
  // Refreshed on each update so that the point follows a button that moves; without a focused
  // candidate it keeps its last value.
  if (const int i = FocusedIndex(); i >= 0) {
    focusPoint_ = Centre(candidates_[static_cast<std::size_t>(i)].rect);
    placed_ = true;
  }
}

// Gives -1 also for a button that still exists but is no longer on offer, for example one that was
// hidden or made non-interactable.
int HudFocus::FocusedIndex() const {
  const Button* focused = focused_.get();
  if (!focused) return -1;
  for (std::size_t i = 0; i < candidates_.size(); ++i)
    if (candidates_[i].button == focused) return static_cast<int>(i);
  return -1;
}

std::optional<LayoutRect::Rect> HudFocus::ring() const {
  const int i = FocusedIndex();
  if (i < 0 || (coverIsButton_ && i == 0)) return std::nullopt;
  return candidates_[static_cast<std::size_t>(i)].rect;
}

void HudFocus::Move(int step) {
  if (candidates_.empty()) return;
  const int n = static_cast<int>(candidates_.size());
  const int from = FocusedIndex();
  // The remainder of a negative number is negative in C++, hence the added n: from 0 back by 1
  // among 3 gives -1, then 2. Without focus, a step forward starts at the first button and a step
  // back at the last.
  const int to = from < 0 ? (step > 0 ? 0 : n - 1) : ((from + step) % n + n) % n;
  const Candidate& c = candidates_[static_cast<std::size_t>(to)];
  focused_ = c.button;
  focusPoint_ = Centre(c.rect);
  placed_ = true;
  moved_ = true;
}

}  // namespace sr
