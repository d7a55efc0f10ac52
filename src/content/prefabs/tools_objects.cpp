// The tools part of the game scene: the hidden cheat panel with its two invisible tap zones and
// the in-play speed button, wired to the cheat manager by name, and the social-network manager.
// The unlock sequence comes from the "CheatManager" section.
#include <string>

#include "content/prefabs/game_scene.h"
#include "content/prefabs/object_builders.h"
#include "economy_ui/cheat_manager.h"
#include "economy_ui/facebook_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace sr {

namespace {

constexpr std::size_t kMaxCodeLength = CheatManager::kMaxTaps;
constexpr Color kPanelColor{0.05f, 0.05f, 0.08f, 0.88f};
constexpr Color kButtonColor{0.3f, 0.34f, 0.42f, 1};
constexpr Color kCloseColor{0.86f, 0.33f, 0.3f, 1};

struct CheatValues {
  std::string PanelCode;
};

std::string PanelCodeProblem(const CheatValues& v) {
  if (v.PanelCode.size() > kMaxCodeLength)
    return "at most " + std::to_string(kMaxCodeLength) + " letters can ever match";
  for (char c : v.PanelCode)
    if (c != 'L' && c != 'R') return "only the letters L and R can be tapped";
  return {};
}

const FieldTable<CheatValues> kCheatFields{
    "CheatManager",
    "The hidden debug panel.",
    {Field("PanelCode", &CheatValues::PanelCode,
           "the taps on the left (L) and right (R) zones that open the panel")
         .Check(&PanelCodeProblem)}};

GameObject& PanelButton(GameObject& panel, std::string name, float y, std::string caption,
                        GameObject& target, std::string operation, Color face = kButtonColor) {
  return AddButton(panel, std::move(name), {0.5f, y}, {560, 110}, face, std::move(caption), 48,
                   target, std::move(operation));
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
  CheatValues values;
  config.Read(kCheatFields, values);

  Scene& scene = engine.scene();
  scene.BeginBuild();

  GameObject& managerObject = scene.CreateObject("CheatManager");
  CheatManager& cheats = managerObject.Add<CheatManager>();
  cheats.PanelCode = values.PanelCode;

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
  AddCaption(title, "CHEATS", 90);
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
