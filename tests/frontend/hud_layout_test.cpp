#include <gtest/gtest.h>

#include <vector>

#include "frontend/hud/hud_layout.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sr {
namespace {

constexpr Vec2 kScreen{1080, 1920};
constexpr Vec2 kCentre = kScreen * 0.5f;

class HudLayoutTest : public ::testing::Test {
 protected:
  Canvas& NewCanvas(const char* name, int sortOrder) {
    Canvas& canvas = NewObject(name).Add<Canvas>();
    canvas.sortOrder = sortOrder;
    canvases.push_back(&canvas);
    return canvas;
  }
  // A centred element of `size` (0 with full anchors: the parent's whole rectangle).
  GameObject& Element(const char* name, GameObject& parent, Vec2 size, bool full = false) {
    GameObject& object = NewObject(name, &parent.transform());
    LayoutRect& rect = object.Add<LayoutRect>();
    rect.size = size;
    if (full) {
      rect.anchorMin = {0, 0};
      rect.anchorMax = {1, 1};
    }
    return object;
  }
  Button* ButtonAt(Vec2 point) {
    hud.Build(canvases, kScreen);
    return hud.ButtonAt(point);
  }

  Engine engine;
  HudLayout hud;
  std::vector<Canvas*> canvases;
};

// The front canvas (by sort order, not by creation) holds a panel with a buy button whose icon
// hands clicks to it; a full-screen tap area lies behind everything.
TEST_F(HudLayoutTest, AClickGoesToTheFrontMostButtonAndImagesInFrontBlockWhatIsBehind) {
  Canvas& front = NewCanvas("Front", 1);
  Canvas& back = NewCanvas("Back", 0);
  Button& tap = Element("TapArea", back.gameObject(), {0, 0}, true).Add<Button>();
  GameObject& panel = Element("Panel", front.gameObject(), {400, 400});
  panel.Add<Image>();
  GameObject& buy = Element("Buy", panel, {200, 200});
  Button& buyButton = buy.Add<Button>();
  buy.Add<Image>();
  Element("Icon", buy, {50, 50}).Add<Image>();
  Element("Caption", panel, {400, 400}).Add<Text>().text = "texts never catch clicks";

  EXPECT_EQ(ButtonAt(kCentre), &buyButton);
  EXPECT_EQ(ButtonAt(kCentre + Vec2(150, 0)), nullptr);  // on the panel, beside the button
  EXPECT_EQ(ButtonAt(kCentre + Vec2(300, 0)), &tap);
  EXPECT_EQ(ButtonAt({-10, -10}), nullptr);  // off the screen

  buyButton.interactable = false;
  EXPECT_EQ(ButtonAt(kCentre), nullptr);
  buyButton.enabled(false);  // a disabled button is no target: the panel under it blocks
  EXPECT_EQ(ButtonAt(kCentre), nullptr);
  panel.SetActive(false);
  EXPECT_EQ(ButtonAt(kCentre), &tap);
  back.enabled(false);
  EXPECT_EQ(ButtonAt(kCentre), nullptr);
}

// A canvas covers the screen whatever its own layout says; an element sits by its anchors, then
// its transform slides it and scales it about its pivot, and its children follow.
TEST_F(HudLayoutTest, ElementsSitByAnchorsThenMoveAndScaleWithTheirTransform) {
  Canvas& canvas = NewCanvas("Canvas", 0);
  canvas.gameObject().Add<LayoutRect>().size = {100, 100};
  GameObject& panel = NewObject("MoneyPanel", &canvas.transform());
  LayoutRect& rect = panel.Add<LayoutRect>();
  rect.anchorMin = rect.anchorMax = {1, 1};
  rect.pivot = {1, 1};
  rect.anchoredPosition = {-30, -60};
  rect.size = {320, 96};
  GameObject& fill = Element("Fill", panel, {0, 0}, true);
  fill.Add<Text>();

  auto rectOf = [&](const GameObject& object) {
    hud.Build(canvases, kScreen);
    for (const auto& e : hud.elements())
      if (e.object == &object) return e;
    ADD_FAILURE() << object.name() << " is not laid out";
    return HudLayout::Element{};
  };
  EXPECT_EQ(rectOf(canvas.gameObject()).rect.max, kScreen);
  EXPECT_EQ(rectOf(panel).rect.min, Vec2(730, 1764));
  EXPECT_EQ(rectOf(panel).rect.max, Vec2(1050, 1860));

  panel.transform().localPosition({100, -4, 0});
  panel.transform().localScale({0.5f, 0.5f, 1});
  const HudLayout::Element moved = rectOf(panel);
  EXPECT_EQ(moved.rect.max, Vec2(1150, 1856));  // the pivot corner stays where the slide put it
  EXPECT_EQ(moved.rect.min, Vec2(990, 1808));
  const HudLayout::Element child = rectOf(fill);
  EXPECT_EQ(child.rect.min, moved.rect.min);
  EXPECT_EQ(child.rect.max, moved.rect.max);
  EXPECT_FLOAT_EQ(child.scale, 0.5f);
  EXPECT_NE(child.text, nullptr);
}

}  // namespace
}  // namespace sr
