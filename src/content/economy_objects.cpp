// The economy part of the game scene: the currency and upgrade managers with their designer values
// from game.json, and the HUD objects they drive (the money counter and the upgrade strip).
#include <cstdio>
#include <string>

#include "content/game_scene.h"
#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_rect.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// The canvas is authored in units of 3.6 screen pixels (a screen 300 units wide), so the rules'
// slides carry its parts fully off the screen: 100 units for the counter, 200 for the strip.
constexpr float kCanvasScale = 3.6f;
constexpr float kButtonWidth = 60;
constexpr Vec2 kCard{54, 84};
constexpr Color kLevelColor{0.25f, 0.25f, 0.4f, 1};
constexpr Color kEffectColor{0.15f, 0.6f, 0.3f, 1};
constexpr Color kPillColor{0.16f, 0.16f, 0.3f, 0.92f};
constexpr const char* kRequiredIds[] = {"Income", "Damage", "FireRate", "Range", "Evolution"};

struct CardFace {
  const char* icon;
  const char* name;
  const char* effect;  // what a level adds, after its amount
  bool percent;        // the amount is a share, shown in per cent
};

CardFace FaceOf(const std::string& id) {
  if (id == "Income") return {icons::kMoney, "INCOME", "income", true};
  if (id == "Damage") return {icons::kCrosshairs, "DAMAGE", "damage", false};
  if (id == "FireRate") return {icons::kBolt, "FIRE RATE", "rate", false};
  if (id == "Range") return {icons::kArrows, "RANGE", "range", false};
  if (id == "Evolution") return {icons::kFemale, "STYLE", "style", false};
  return {icons::kStar, "BOOST", "", false};
}

// "+10 % income", "+8 range": the effect of one more level.
std::string EffectText(const EX_IncrementalManager::Incremental& inc, const CardFace& face) {
  // A purchase of the evolution adds two fashion points whatever its amount says.
  const float amount = inc.ID == "Evolution" ? 2
                       : face.percent        ? inc.IncreaseAmount * 100
                                             : inc.IncreaseAmount;
  char number[32];
  std::snprintf(number, sizeof number, "%g", static_cast<double>(amount));
  return std::string("+") + number + (face.percent ? " % " : " ") + face.effect;
}

LayoutRect& Place(GameObject& object, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size) {
  LayoutRect& rect = object.Add<LayoutRect>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.pivot = pivot;
  rect.anchoredPosition = position;
  rect.size = size;
  return rect;
}

Text& AddText(GameObject& object, float fontSize) {
  Text& text = object.Add<Text>();
  text.fontSize = fontSize;
  text.maxFontSize = fontSize;
  return text;
}

Image& AddImage(GameObject& object, std::string sprite, Color color = {1, 1, 1, 1}) {
  Image& image = object.Add<Image>();
  image.sprite = std::move(sprite);
  image.color = color;
  return image;
}

std::vector<EX_IncrementalManager::Incremental> ReadUpgrades(const Fields& section) {
  std::vector<EX_IncrementalManager::Incremental> list;
  for (const Fields& entry : section.Array("IncrementalList")) {
    entry.RejectUnknown({"ID", "baseCost", "expoRatio", "increment", "IncreaseAmount", "hasEvolve",
                         "evolveRate", "maxLevel"});
    EX_IncrementalManager::Incremental inc;
    inc.ID = entry.RequiredString("ID");
    entry.Read("baseCost", inc.baseCost);
    entry.Read("expoRatio", inc.expoRatio);
    entry.Read("increment", inc.increment);
    entry.Read("IncreaseAmount", inc.IncreaseAmount);
    entry.Read("hasEvolve", inc.hasEvolve);
    entry.Read("evolveRate", inc.evolveRate);
    entry.Read("maxLevel", inc.maxLevel);
    inc.currentCost = inc.baseCost;
    if (inc.ID.empty()) continue;
    bool duplicate = false;
    for (const auto& other : list) duplicate = duplicate || other.ID == inc.ID;
    if (duplicate) {
      entry.Problem("ID",
                    "the ID \"" + inc.ID + "\" is used twice (its settings keys would be shared)");
      continue;
    }
    list.push_back(std::move(inc));
  }
  for (const char* id : kRequiredIds) {
    bool found = false;
    for (const auto& inc : list) found = found || inc.ID == id;
    if (!found)
      section.Problem("IncrementalList", std::string("no upgrade with the ID \"") + id + "\"");
  }
  return list;
}

// One card: the buy button (the card face with the upgrade's icon, name, level, effect and cost),
// the blocking overlay, the rewarded button under it. The group itself is what pulses on a
// purchase.
void BuildUpgradeButtons(Scene& scene, EX_IncrementalManager::Incremental& inc, Transform& strip,
                         int index, int count, GameObject& manager) {
  GameObject& group = scene.CreateObject(inc.ID, &strip);
  const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * kButtonWidth;
  Place(group, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, kCard);
  const CardFace face = FaceOf(inc.ID);

  GameObject& buy = scene.CreateObject("EnabledBtn", &group.transform());
  Place(buy, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCard);
  AddImage(buy, "Upgrade" + inc.ID);
  buy.Add<Button>().Bind(manager, "BuyIncremental", inc.ID);
  GameObject& icon = scene.CreateObject("Icon", &buy.transform());
  Place(icon, {0.5f, 1}, {0.5f, 1}, {0, -5}, {50, 22});
  AddText(icon, 17).text = face.icon;
  GameObject& name = scene.CreateObject("Name", &buy.transform());
  Place(name, {0.5f, 1}, {0.5f, 1}, {0, -28}, {50, 9});
  AddText(name, 7.5f).text = face.name;
  GameObject& effect = scene.CreateObject("Effect", &buy.transform());
  Place(effect, {0.5f, 1}, {0.5f, 1}, {0, -52}, {52, 8});
  Text& effectText = AddText(effect, 6.5f);
  effectText.text = EffectText(inc, face);
  effectText.color = kEffectColor;
  GameObject& pill = scene.CreateObject("CostPill", &buy.transform());
  Place(pill, {0.5f, 0}, {0.5f, 0}, {0, 4}, {48, 15});
  AddImage(pill, "Pill", kPillColor);
  GameObject& coin = scene.CreateObject("Coin", &pill.transform());
  Place(coin, {0, 0.5f}, {0, 0.5f}, {2, 0}, {11, 11});
  AddImage(coin, "Money");

  GameObject& blocked = scene.CreateObject("DisableBtn", &group.transform());
  Place(blocked, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kCard);
  AddImage(blocked, "UpgradeBlocked", {0.2f, 0.2f, 0.2f, 0.6f});
  blocked.Add<Button>().Bind(manager, "DisabledHaptic");

  GameObject& rewarded = scene.CreateObject("RwBtn", &group.transform());
  Place(rewarded, {0.5f, 0}, {0.5f, 1}, {0, -3}, {48, 18});
  AddImage(rewarded, "UpgradeRewarded");
  rewarded.Add<Button>().Bind(manager, "BuyIncrementalRW", inc.ID);

  GameObject& level = scene.CreateObject("LevelText", &group.transform());
  Place(level, {0.5f, 1}, {0.5f, 1}, {0, -40}, {50, 11});
  inc.LevelText = AddText(level, 9);
  inc.LevelText->color = kLevelColor;

  GameObject& cost = scene.CreateObject("CostText", &group.transform());
  Place(cost, {0.5f, 0}, {0.5f, 0}, {6, 5.5f}, {34, 12});
  inc.CostText = AddText(cost, 10);

  inc.EnabledBtn = buy;
  inc.DisableBtn = blocked;
  inc.RwBtn = rewarded;
}

}  // namespace

void BuildEconomyObjects(Engine& engine, GameConfig& config) {
  Scene& scene = engine.scene();
  // Designer fields are all set before any creation step of these objects runs.
  scene.BeginBuild();

  config.Section("EX_CurrencyManager").RejectUnknown({});
  const Fields upgrades = config.Section("EX_IncrementalManager");
  upgrades.RejectUnknown({"EnabledCostTextColor", "DisabledCostTextColor", "IncrementalList"});

  GameObject& canvasObject = scene.CreateObject("EconomyCanvas");
  Canvas& canvas = canvasObject.Add<Canvas>();
  canvas.space = Canvas::Space::Screen;
  canvas.sortOrder = 10;  // over the HUD panels, where the counter and the strip also show
  canvas.scaleFactor = kCanvasScale;
  LayoutRect& full = canvasObject.Add<LayoutRect>();
  full.anchorMin = {0, 0};
  full.anchorMax = {1, 1};
  full.size = {0, 0};

  // The slides move the panels' transforms (local x of the counter, world y of the strip) on
  // top of their layout; both start where their slide-in begins.
  GameObject& panel = scene.CreateObject("MoneyPanel", &canvasObject.transform());
  Place(panel, {1, 1}, {1, 1}, {-8, -10}, {88, 28});
  AddImage(panel, "MoneyPanel");
  panel.transform().localPosition({100, 0, 0});
  GameObject& icon = scene.CreateObject("MoneyIcon", &panel.transform());
  Place(icon, {0, 0.5f}, {0, 0.5f}, {2, 0}, {24, 24});
  AddImage(icon, "Money");
  GameObject& moneyText = scene.CreateObject("MoneyText", &panel.transform());
  Place(moneyText, {1, 0.5f}, {1, 0.5f}, {-6, 0}, {58, 22});
  Text& counter = AddText(moneyText, 14);

  GameObject& currencyObject = scene.CreateObject("EX_CurrencyManager");
  EX_CurrencyManager& currency = currencyObject.Add<EX_CurrencyManager>();
  currency.MoneyText = counter;

  GameObject& managerObject = scene.CreateObject("EX_IncrementalManager");
  EX_IncrementalManager& manager = managerObject.Add<EX_IncrementalManager>();
  upgrades.Read("EnabledCostTextColor", manager.EnabledCostTextColor);
  upgrades.Read("DisabledCostTextColor", manager.DisabledCostTextColor);
  manager.IncrementalList = ReadUpgrades(upgrades);

  const int count = static_cast<int>(manager.IncrementalList.size());
  GameObject& strip = scene.CreateObject("IncrementalButtons", &canvasObject.transform());
  Place(strip, {0.5f, 0}, {0.5f, 0}, {0, 19}, {kButtonWidth * static_cast<float>(count), 92});
  strip.transform().localPosition({0, -200, 0});
  for (int i = 0; i < count; ++i)
    BuildUpgradeButtons(scene, manager.IncrementalList[static_cast<std::size_t>(i)],
                        strip.transform(), i, count, managerObject);
  manager.IncrementalButtons = strip;

  scene.EndBuild();
}

}  // namespace sr
