// The fashion part of scene 0: the fashion bar on the HUD (level label and a row of bars whose
// lights turn green), with the looks of the "FashionBar" section; the game manager points at it.
#include <string>

#include "content/fields/common_ranges.h"
#include "content/prefabs/game_scene.h"
#include "content/prefabs/object_builders.h"
#include "fashion/fashion_bar_controller.h"
#include "framework/ex_game_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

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

const FieldTable<BarLook> kBarFields{
    "FashionBar",
    "The fashion bar on the HUD: the fashion level and a row of bars that light up.",
    {Field("bars", &BarLook::bars, {1, 20}, "bars in the row"),
     Field("anchor", &BarLook::anchor, kAnchorRange, "anchor of the bar on the screen"),
     Field("position", &BarLook::position, kScreenRange, "offset from the anchor"),
     Field("barSize", &BarLook::barSize, kScreenSizeRange, "size of one bar"),
     Field("spacing", &BarLook::spacing, kScreenSizeRange, "distance between bar centres"),
     Field("levelFontSize", &BarLook::levelFontSize, {1, 1000}, "size of the level label"),
     Field("frameColor", &BarLook::frameColor, "colour of the bars' frames"),
     Field("labelColor", &BarLook::labelColor, "colour of the level label")}};

}  // namespace

void BuildFashionObjects(Engine& engine, GameConfig& config) {
  Scene& scene = engine.scene();
  BarLook look;
  config.Read(kBarFields, look);
  scene.BeginBuild();

  GameObject& canvas = scene.CreateObject("FashionCanvas");
  canvas.Add<Canvas>().space = Canvas::Space::Screen;
  Fill(canvas);

  // A star with the fashion level beside it, then the row of bars.
  const float width = look.spacing * static_cast<float>(look.bars);
  GameObject& root = Child(canvas, "FashionBar");
  Place(root, look.anchor, look.position, {width + look.levelFontSize * 3, look.barSize.y * 3});
  FashionBarController& bar = root.Add<FashionBarController>();
  // What the bar shows, apart from the controller: a level without anything of fashion hides it.
  GameObject& shown = Child(root, "Look");
  Fill(shown);
  AddImage(shown, "Pill");  // the star and the level read over any sky

  GameObject& star = Child(shown, "Star");
  Place(star, {0, 0.5f}, {look.levelFontSize * 0.5f, 0}, Vec2(look.levelFontSize));
  Text& starText = AddLabel(star, look.levelFontSize);
  starText.text = icons::kStar;
  starText.color = {1, 0.82f, 0.25f, 1};
  GameObject& label = Child(shown, "FashionLevelText");
  Place(label, {0, 0.5f}, {look.levelFontSize * 1.5f, 0},
        {look.levelFontSize * 1.2f, look.levelFontSize});
  Text& text = AddLabel(label, look.levelFontSize);
  text.text = "0";
  text.color = look.labelColor;
  bar._fashionLevelText = text;

  GameObject& bars = Child(shown, "Bars");
  Place(bars, {0.5f, 0.5f}, {look.levelFontSize * 1.5f / 2 + look.levelFontSize * 0.5f, 0},
        {width, look.barSize.y});
  bar._fashionBar = bars.transform();
  for (int i = 0; i < look.bars; ++i) {
    GameObject& piece = Child(bars, "Bar_" + std::to_string(i));
    const float x = (static_cast<float>(i) - static_cast<float>(look.bars - 1) / 2) * look.spacing;
    Place(piece, {0.5f, 0.5f}, {x, 0}, look.barSize);
    GameObject& frame = Child(piece, "Frame");
    Place(frame, {0.5f, 0.5f}, {0, 0}, look.barSize + Vec2(6, 6));
    AddImage(frame, "FashionBarFrame", look.frameColor);
    GameObject& light = Child(piece, "Light");
    Place(light, {0.5f, 0.5f}, {0, 0}, look.barSize);
    AddImage(light, "FashionBarLight", FashionBarController::kDark);
  }

  if (EX_GameManager* gm = scene.FindFirstActive<EX_GameManager>()) gm->fashionBarController = bar;
  scene.EndBuild();
}

}  // namespace sr
