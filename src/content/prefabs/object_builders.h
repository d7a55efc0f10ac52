// The small steps every content builder takes: a named child, a tinted shape, a label, a HUD
// rectangle. Each sets only what it names; the builder adds the rest.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/render/material.h"

namespace sr {

class BoxCollider;
class GameObject;
class Image;
class LayoutRect;
class Renderer;
class Text;

// A child of `parent` at local position `at`, inactive when `active` is false.
GameObject& Child(GameObject& parent, std::string_view name, Vec3 at = {0, 0, 0},
                  bool active = true);

// A child holding a canvas drawn in the world, where its labels and bars sit.
GameObject& WorldCanvas(GameObject& parent, std::string_view name, Vec3 at, bool active = true);

// A material of one colour under `name` (the name the game's look-ups find it by).
[[nodiscard]] Material Named(std::string_view name, Color color);

// A renderer drawing `mesh` in `color`, with `object` scaled to `scale`.
Renderer& AddShape(GameObject& object, std::string_view mesh, Vec3 scale, Color color);

// A text whose size is `size` and never grows past it.
Text& AddLabel(GameObject& object, float size);

// An image of `sprite` tinted `color`.
Image& AddImage(GameObject& object, std::string sprite, Color color = {1, 1, 1, 1});

// A trigger box at `centre` of `size`, in the object's local units.
BoxCollider& AddTrigger(GameObject& object, Vec3 centre, Vec3 size);

// A HUD rectangle of `size`, its pivot `position` away from the single anchor point `anchor`.
LayoutRect& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size,
                  Vec2 pivot = {0.5f, 0.5f});

// A HUD rectangle filling its parent.
LayoutRect& Fill(GameObject& object);

// A label of `text` filling a child "Text" of `parent`.
Text& AddCaption(GameObject& parent, std::string text, float fontSize);

// A HUD button `name` with a `face`-tinted "Button" sprite and a caption, calling `operation` on
// `target` when clicked.
GameObject& AddButton(GameObject& parent, std::string name, Vec2 anchor, Vec2 size, Color face,
                      std::string caption, float fontSize, GameObject& target,
                      std::string operation);

}  // namespace sr
