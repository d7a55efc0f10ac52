// The screen-space UI laid out over the game's screen: every element under the active screen
// canvases with its rectangle, back to front (canvases by sort order, then children in order), and
// which button a click lands on.
#pragma once

#include <span>
#include <vector>

#include "platform/ui/layout_rect.h"

namespace sr {

class Button;
class Canvas;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;

class HudLayout {
 public:
  struct Element {
    LayoutRect::Rect rect;  // screen pixels, y up
    GameObject* object = nullptr;
    Image* image = nullptr;  // each of these only when active and enabled
    Text* text = nullptr;
    Slider* slider = nullptr;
    Button* button = nullptr;
    float scale = 1;  // product of the local scales from the canvas down (y), for text sizes
    int parent = -1;  // index of the enclosing element; -1 for a canvas
  };

  // Lays out those of `canvases` that are active and enabled over a screen of `screen` pixels. An
  // element's rectangle comes from its layout rectangle inside its parent's (the parent's own
  // rectangle when it has none), then moves by its local position and scales about its pivot by its
  // local scale: tweens slide and pulse HUD parts that way. A canvas covers the whole screen; its
  // elements are laid out in its own units (the screen over its scale factor), then scaled.
  void Build(std::span<Canvas* const> canvases, Vec2 screen);

  [[nodiscard]] const std::vector<Element>& elements() const { return elements_; }

  // The button a click at `point` (screen pixels) lands on: the front-most image or button under
  // it catches the click and hands it to the nearest button on it or above it. Null when that
  // element has no button above it or the button is not interactable.
  [[nodiscard]] Button* ButtonAt(Vec2 point) const;

 private:
  void Visit(const Transform& t, const LayoutRect::Rect& parentRect, int parent, float scale);

  struct Ordered {
    int sortOrder;
    int index;
    Canvas* canvas;
  };
  std::vector<Ordered> order_;
  std::vector<Element> elements_;
};

}  // namespace sr
