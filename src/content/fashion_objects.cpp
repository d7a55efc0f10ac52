// The fashion part of scene 0: the fashion bar on the HUD (level label and a row of bars whose
// lights turn green), with the looks of the "FashionBar" section; the game manager points at it.
#include <string>

#include "content/game_scene.h"
#include "fashion/fashion_bar_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// The values used for a key that is absent, or present with the wrong kind of value.
struct BarLook {
  int bars = 4;
  Vec2 anchor{0.5f, 1};
  Vec2 position{0, -330};
  Vec2 barSize{90, 34};
  float spacing = 100;
  float levelFontSize = 56;
  Color frameColor{0.1f, 0.1f, 0.15f, 0.8f};
  Color labelColor{1, 1, 1, 1};
};

BarLook ReadLook(const Fields& f) {
  f.RejectUnknown({"bars", "anchor", "position", "barSize", "spacing", "levelFontSize",
                   "frameColor", "labelColor"});
  BarLook look;
  f.Read("bars", look.bars);
  f.Read("anchor", look.anchor);
  f.Read("position", look.position);
  f.Read("barSize", look.barSize);
  f.Read("spacing", look.spacing);
  f.Read("levelFontSize", look.levelFontSize);
  f.Read("frameColor", look.frameColor);
  f.Read("labelColor", look.labelColor);
  // At least one bar is kept, so a row is still built after the problem is reported and its width
  // counts at least one spacing.
  if (look.bars < 1) {
    f.Problem("bars", "the fashion bar needs at least one bar");
    look.bars = 1;
  }
  return look;
}

// Pins the object to one point of its parent by giving both anchors the same value; `position`
// counts from that point. The pivot is left at its default.
LayoutRect& Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size) {
  LayoutRect& rect = object.Add<LayoutRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.size = size;
  return rect;
}

GameObject& Child(GameObject& parent, std::string name) {
  return parent.scene().CreateObject(std::move(name), &parent.transform());
}

}  // namespace

void BuildFashionObjects(Engine& engine, GameConfig& config) {
  Scene& scene = engine.scene();
  const BarLook look = ReadLook(config.Section("FashionBar"));
  // The controller's references are filled in further down, so the objects are made inside
  // BeginBuild and EndBuild, which hold back their creation steps until the fields are set.
  scene.BeginBuild();

  GameObject& canvas = scene.CreateObject("FashionCanvas");
  canvas.Add<Canvas>().space = Canvas::Space::Screen;
  LayoutRect& full = canvas.Add<LayoutRect>();
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.size = {0, 0};

  // A star with the fashion level beside it, then the row of bars.
  const float width = look.spacing * static_cast<float>(look.bars);
  GameObject& root = Child(canvas, "FashionBar");
  // The default look gives 100 * 4 + 56 * 3 = 568 wide and 34 * 3 = 102 high.
  Place(root, look.anchor, look.position, {width + look.levelFontSize * 3, look.barSize.y * 3});
  FashionBarController& bar = root.Add<FashionBarController>();

  // Star and label are placed from the root's left edge in shares of the font size: at 56 the star
  // goes to 28 and the label to 84, so a larger font moves them too.
  GameObject& star = Child(root, "Star");
  Place(star, {0, 0.5f}, {look.levelFontSize * 0.5f, 0}, Vec2(look.levelFontSize));
  Text& starText = star.Add<Text>();
  starText.text = icons::kStar;
  starText.fontSize = starText.maxFontSize = look.levelFontSize;
  starText.color = {1, 0.82f, 0.25f, 1};
  GameObject& label = Child(root, "FashionLevelText");
  Place(label, {0, 0.5f}, {look.levelFontSize * 1.5f, 0},
        {look.levelFontSize * 1.2f, look.levelFontSize});
  Text& text = label.Add<Text>();
  text.text = "0";
  text.fontSize = look.levelFontSize;
  text.maxFontSize = look.levelFontSize;
  text.color = look.labelColor;
  bar._fashionLevelText = text;

  GameObject& bars = Child(root, "Bars");
  // Shifts the row right of the root's middle to leave room for star and label: at font size 56 by
  // 42 + 28 = 70.
  Place(bars, {0.5f, 0.5f}, {look.levelFontSize * 1.5f / 2 + look.levelFontSize * 0.5f, 0},
        {width, look.barSize.y});
  bar._fashionBar = bars.transform();
  for (int i = 0; i < look.bars; ++i) {
    GameObject& piece = Child(bars, "Bar_" + std::to_string(i));
    // Spreads the bars evenly about the row's middle. Four bars 100 apart stand at -150, -50, 50
    // and 150; dividing as float keeps the half step that an even count needs.
    const float x = (static_cast<float>(i) - static_cast<float>(look.bars - 1) / 2) * look.spacing;
    Place(piece, {0.5f, 0.5f}, {x, 0}, look.barSize);
    GameObject& frame = Child(piece, "Frame");
    Place(frame, {0.5f, 0.5f}, {0, 0}, look.barSize + Vec2(6, 6));
    Image& frameImage = frame.Add<Image>();
    frameImage.sprite = "FashionBarFrame";
    frameImage.color = look.frameColor;
    GameObject& light = Child(piece, "Light");
    Place(light, {0.5f, 0.5f}, {0, 0}, look.barSize);
    Image& lightImage = light.Add<Image>();
    lightImage.sprite = "FashionBarLight";
    lightImage.color = FashionBarController::kDark;
  }

  // The manager must already be in the scene and active at this point; otherwise the bar is built
  // but no manager points at it.
  if (EX_GameManager* gm = scene.FindFirstActive<EX_GameManager>()) gm->fashionBarController = bar;
  scene.EndBuild();
}

}  // namespace sr
