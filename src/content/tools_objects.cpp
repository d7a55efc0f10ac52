// The tools part of the game scene: the hidden cheat panel with its two invisible tap zones and
// the in-play speed button, wired to the cheat manager by name, and the social-network manager.
// The unlock sequence comes from the "CheatManager" section.
#include <string>

#include "content/game_scene.h"
#include "economy_ui/cheat_manager.h"
#include "economy_ui/facebook_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

constexpr std::size_t kMaxCodeLength = CheatManager::kMaxTaps;
constexpr Color kPanelColor{0.05f, 0.05f, 0.08f, 0.88f};
constexpr Color kButtonColor{0.3f, 0.34f, 0.42f, 1};
constexpr Color kCloseColor{0.86f, 0.33f, 0.3f, 1};

std::string ReadPanelCode(const Fields& f) {
  f.RejectUnknown({"PanelCode"});
  std::string code;
  f.Read("PanelCode", code);
  if (code.size() > kMaxCodeLength)
    f.Problem("PanelCode", "at most " + std::to_string(kMaxCodeLength) + " letters can ever match");
  for (char c : code)
    if (c != 'L' && c != 'R') {
      f.Problem("PanelCode", "only the letters L and R can be tapped");
      break;
    }
  return code;
}

GameObject& Child(GameObject& parent, std::string name) {
  return parent.scene().CreateObject(std::move(name), &parent.transform());
}

void Place(GameObject& object, Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
  LayoutRect& rect = object.Add<LayoutRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.size = size;
}

void Fill(GameObject& object) {
  LayoutRect& rect = object.Add<LayoutRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.size = {0, 0};
}

void Caption(GameObject& parent, std::string text, float fontSize) {
  GameObject& caption = Child(parent, "Text");
  Fill(caption);
  Text& label = caption.Add<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.maxFontSize = fontSize;
}

GameObject& PanelButton(GameObject& panel, std::string name, float y, std::string caption,
                        GameObject& target, std::string operation, Color face = kButtonColor) {
  GameObject& button = Child(panel, std::move(name));
  Place(button, {0.5f, y}, {0, 0}, {560, 110});
  Image& image = button.Add<Image>();
  image.sprite = "Button";
  image.color = face;
  button.Add<Button>().Bind(target, std::move(operation));
  Caption(button, std::move(caption), 48);
  return button;
}

// An invisible zone at a side edge, below the top band of toggles and counter and above the
// runner: it takes taps there only before the run, and no control of the HUD lies under it.
GameObject& TapZone(GameObject& parent, std::string name, float anchorX, GameObject& target,
                    std::string operation) {
  GameObject& zone = Child(parent, std::move(name));
  Place(zone, {anchorX, 0.7f}, {0, 0}, {170, 280}, {anchorX, 0.5f});
  zone.Add<Image>();
  zone.Add<Button>().Bind(target, std::move(operation));
  return zone;
}

}  // namespace

void BuildToolsObjects(Engine& engine, GameConfig& config) {
  const std::string code = ReadPanelCode(config.Section("CheatManager"));

  Scene& scene = engine.scene();
  scene.BeginBuild();

  GameObject& managerObject = scene.CreateObject("CheatManager");
  CheatManager& cheats = managerObject.Add<CheatManager>();
  cheats.PanelCode = code;

  GameObject& canvasObject = scene.CreateObject("CheatCanvas");
  canvasObject.Add<Canvas>().sortOrder = 50;  // over every other overlay
  Fill(canvasObject);

  GameObject& zones = Child(canvasObject, "CheatButtons");
  Fill(zones);
  TapZone(zones, "LeftZone", 0, managerObject, "AddLeft");
  TapZone(zones, "RightZone", 1, managerObject, "AddRight");
  cheats.Buttons = zones;

  // Invisible during play, on the right edge, below the toggles.
  GameObject& speed = Child(canvasObject, "SpeedButton");
  Place(speed, {1, 0.7f}, {-20, 0}, {160, 160}, {1, 0.5f});
  speed.Add<Image>();
  speed.Add<Button>().Bind(managerObject, "SetSpeedMode");
  GameObject& speedIcon = Child(speed, "Icon");
  Fill(speedIcon);
  speedIcon.Add<Image>().sprite = "Speed";
  cheats.SpeedButton = speed;

  GameObject& panel = Child(canvasObject, "CheatPanel");
  Fill(panel);
  panel.Add<Image>().color = kPanelColor;
  GameObject& title = Child(panel, "Title");
  Place(title, {0.5f, 0.86f}, {0, 0}, {800, 120});
  Caption(title, "CHEATS", 90);
  PanelButton(panel, "SpeedModeButton", 0.76f, "SPEED MODE", managerObject, "SetSpeedMode");
  cheats.SpeedONOFFButton =
      PanelButton(panel, "SpeedONOFFButton", 0.68f, "Speed: OFF", managerObject, "ShowSpeedButton");
  cheats.AdsONOFFButton =
      PanelButton(panel, "AdsONOFFButton", 0.60f, "ADS: ON", managerObject, "ShowAds");
  PanelButton(panel, "AddMoneyButton", 0.52f, "ADD MONEY", managerObject, "AddMoney");
  PanelButton(panel, "NextLevelButton", 0.44f, "NEXT LEVEL", managerObject, "NextLevel");
  PanelButton(panel, "PrevLevelButton", 0.36f, "PREV LEVEL", managerObject, "PrevLevel");
  PanelButton(panel, "ResetButton", 0.28f, "RESET", managerObject, "ResetGame", kCloseColor);
  PanelButton(panel, "CloseButton", 0.18f, "CLOSE", managerObject, "CloseCheatPanel");
  cheats.CheatPanel = panel;
  panel.SetActive(false);

  // The first one survives every reload; the ones later scenes make remove themselves.
  scene.CreateObject("Facebook_Manager").Add<Facebook_Manager>();

  scene.EndBuild();
}

}  // namespace sr
