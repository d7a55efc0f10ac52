
/*
 * Helpers that the scene builders use to assemble objects in code. Child creates the object under
 * its parent, and the other helpers lay it out or add a component and return a reference, so the
 * caller can go on setting fields. AddButton chains most of them: child, layout, face, click
 * binding, caption. No state is kept here; everything lands on the object passed in or on a new
 * child.
 */
#include <utility>

#include "content/prefabs/object_builders.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/text.h"

namespace sr {

// `at` is relative to the parent. With `active` false the object is already switched off when the
// caller adds components to it.
GameObject& Child(GameObject& parent, std::string_view name, Vec3 at, bool active) {
  GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().localPosition(at);
  if (!active) child.SetActive(false);
  return child;
}

GameObject& WorldCanvas(GameObject& parent, std::string_view name, Vec3 at, bool active) {
  GameObject& canvas = Child(parent, name, at, active);
  canvas.Add<Canvas>().space = Canvas::Space::World;
  return canvas;
}

Material Named(std::string_view name, Color color) {
  Material m;
  m.name = name;
  m.color = color;
  return m;
}

Renderer& AddShape(GameObject& object, std::string_view mesh, Vec3 scale, Color color) {
  object.transform().localScale(scale);
  Renderer& renderer = object.Add<Renderer>();
  renderer.mesh = mesh;
  renderer.material().color = color;
  return renderer;
}

// Both sizes are set together; a caller that later changes one must consider the other.
Text& AddLabel(GameObject& object, float size) {
  Text& text = object.Add<Text>();
  text.fontSize = size;
  text.maxFontSize = size;
  return text;
}

Image& AddImage(GameObject& object, std::string sprite, Color color) {
  Image& image = object.Add<Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  return image;
}

BoxCollider& AddTrigger(GameObject& object, Vec3 centre, Vec3 size) {
  BoxCollider& collider = object.Add<BoxCollider>();
  collider.isTrigger = true;
  collider.centre = centre;
  collider.size = size;
  return collider;
}

// Both anchors share one point, so `size` is the full size. Anchor and pivot {0, 1} with position
// {20, -30} put the top-left corner 20 right of and 30 below the parent's.
LayoutRect& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
  LayoutRect& rect = object.Add<LayoutRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.size = size;
  return rect;
}

LayoutRect& Fill(GameObject& object) {
  LayoutRect& rect = object.Add<LayoutRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  // With the anchors on opposite corners, size is added to the parent's, so zero means an exact
  // fit.
  rect.size = {0, 0};
  return rect;
}

Text& AddCaption(GameObject& parent, std::string text, float fontSize) {
  GameObject& caption = Child(parent, "Text");
  Fill(caption);
  Text& label = AddLabel(caption, fontSize);
  label.text = std::move(text);
  return label;
}

// `operation` is bound by name on `target`.
GameObject& AddButton(GameObject& parent, std::string name, Vec2 anchor, Vec2 size, Color face,
                      std::string caption, float fontSize, GameObject& target,
                      std::string operation) {
  GameObject& button = Child(parent, std::move(name));
  Place(button, anchor, {0, 0}, size);
  AddImage(button, "Button", face);
  button.Add<Button>().Bind(target, std::move(operation));
  AddCaption(button, std::move(caption), fontSize);
  return button;
}

}  // namespace sr
