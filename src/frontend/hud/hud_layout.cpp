/*
 * Flattens the canvases' transform trees into one list of screen rectangles in painting order, and
 * hit-tests clicks against that list. Build sorts the canvases, adds an element for each active
 * one and recurses through Visit, which appends a parent before its children. A higher index is
 * therefore nearer the front, and parent indices point backwards; ButtonAt relies on both. The
 * list holds raw pointers from the last Build, so it must be rebuilt once those objects change or
 * go away.
 */
#include "frontend/hud/hud_layout.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

template <class T>
T* Live(const GameObject& object) {
  T* t = object.Get<T>();
  return t && t->isActiveAndEnabled() ? t : nullptr;
}

bool Contains(const LayoutRect::Rect& r, Vec2 p) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}

}  // namespace

void HudLayout::Build(std::span<Canvas* const> canvases, Vec2 screen) {
  elements_.clear();
  order_.clear();
  for (std::size_t i = 0; i < canvases.size(); ++i)
    order_.push_back({canvases[i]->sortOrder, static_cast<int>(i), canvases[i]});
  // std::sort is not stable, so the index breaks ties and canvases of equal sortOrder keep the
  // caller's order.
  std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) {
    return a.sortOrder != b.sortOrder ? a.sortOrder < b.sortOrder : a.index < b.index;
  });

  for (const Ordered& o : order_) {
    if (!o.canvas->isActiveAndEnabled()) continue;
    // A factor of 0.001 or less counts as 1, which keeps the division below finite. At factor 2, a
    // 1920-pixel width becomes 960 canvas units.
    const float factor = o.canvas->scaleFactor > 1e-3f ? o.canvas->scaleFactor : 1.0f;
    const LayoutRect::Rect full{{0, 0}, screen / factor};
    GameObject& object = o.canvas->gameObject();
    const std::size_t first = elements_.size();
    const int index = static_cast<int>(first);
    elements_.push_back({full, &object, Live<Image>(object), Live<Text>(object),
                         Live<Slider>(object), Live<Button>(object), 1, -1});
    for (const Transform* child : object.transform().children()) Visit(*child, full, index, 1);
    // Converts only this canvas's elements to pixels, and only after the whole subtree is laid
    // out, because children are placed against their parent's unscaled rectangle.
    for (std::size_t i = first; i < elements_.size(); ++i) {
      elements_[i].rect.min *= factor;
      elements_[i].rect.max *= factor;
      elements_[i].scale *= factor;
    }
  }
}

void HudLayout::Visit(const Transform& t, const LayoutRect::Rect& parentRect, int parent,
                      float scale) {
  GameObject& object = t.gameObject();
  if (!object.activeInHierarchy()) return;

  LayoutRect::Rect rect = parentRect;
  Vec2 pivot{0.5f, 0.5f};
  if (const LayoutRect* layout = object.Get<LayoutRect>()) {
    rect = layout->RectIn(parentRect);
    pivot = layout->pivot;
  }
  const Vec3 offset = t.localPosition();
  const Vec3 localScale = t.localScale();
  const Vec2 size = rect.max - rect.min;
  // A width of 100 from 0 with pivot 0.5, offset 10 and scale 2 puts the pivot at 60 and the
  // corner at -40, giving -40 to 160.
  const Vec2 pivotAt = rect.min + size * pivot + Vec2(offset);
  const Vec2 scaled = size * Vec2(localScale);
  const Vec2 corner = pivotAt - scaled * pivot;
  rect.min = glm::min(corner, corner + scaled);  // a negative scale mirrors the rectangle
  rect.max = glm::max(corner, corner + scaled);
  scale *= localScale.y;

  const int index = static_cast<int>(elements_.size());
  elements_.push_back({rect, &object, Live<Image>(object), Live<Text>(object), Live<Slider>(object),
                       Live<Button>(object), scale, parent});
  for (const Transform* child : t.children()) Visit(*child, rect, index, scale);
}

Button* HudLayout::ButtonAt(Vec2 point) const {
  for (int i = static_cast<int>(elements_.size()) - 1; i >= 0; --i) {
    const Element& e = elements_[static_cast<std::size_t>(i)];
    if (!(e.image || e.button) || !Contains(e.rect, point)) continue;
    // The nearest button decides alone: if it is not interactable the click is lost, not passed to
    // a button further up.
    for (int at = i; at >= 0; at = elements_[static_cast<std::size_t>(at)].parent) {
      Button* button = elements_[static_cast<std::size_t>(at)].button;
      if (button) return button->interactable ? button : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

}  // namespace sr
