// The economy part of the game scene: the currency and upgrade managers with their designer values
// from game.json, and the HUD objects they drive (the money counter and the upgrade strip).
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "content/prefabs/game_scene.h"
#include "content/prefabs/object_builders.h"
#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "economy_ui/shop_preview.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/icons.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

// The canvas is authored in units of 3.6 screen pixels (a screen 300 units wide), so the rules'
// slides carry its parts fully off the screen: 100 units for the counter, 200 for the strip.
constexpr float kCanvasScale = 3.6f;
constexpr float kButtonWidth = 60;
constexpr Vec2 kCard{54, 84};
constexpr Color kLevelColor{0.25f, 0.25f, 0.4f, 1};
constexpr Color kEffectColor{0.04f, 0.4f, 0.16f, 1};
constexpr Color kPillColor{0.16f, 0.16f, 0.3f, 0.92f};

// "+10%", "+8": the effect of one more level on the stat the card names.
std::string EffectText(const EX_IncrementalManager::Incremental& inc, const ids::UpgradeId& face) {
  // A purchase of the evolution adds two fashion points whatever its amount says.
  const float amount = inc.ID == ids::kEvolution ? 2
                       : face.percent            ? inc.IncreaseAmount * 100
                                                 : inc.IncreaseAmount;
  char number[32];
  std::snprintf(number, sizeof number, "%g", static_cast<double>(amount));
  return std::string("+") + number + (face.percent ? "%" : "");
}

using Incremental = EX_IncrementalManager::Incremental;

const FieldTable<Incremental> kUpgradeFields{
    "Upgrade",
    "One incremental upgrade. At level L (purchases so far) its next purchase costs baseCost + "
    "increment × L + expoRatio × L × (L + 1) / 2.",
    {Field("ID", &Incremental::ID, "the upgrade's name; also names its settings keys").Required(),
     Field("baseCost", &Incremental::baseCost, {0, 1e12}, "cost of the first purchase"),
     Field("expoRatio", &Incremental::expoRatio, {0, 1e9}, "coefficient of the triangular term"),
     Field("increment", &Incremental::increment, {0, 1e9}, "coefficient of the linear term"),
     Field("IncreaseAmount", &Incremental::IncreaseAmount, {0, 1e6},
           "effect per level, read by the part that uses the upgrade"),
     Field("hasEvolve", &Incremental::hasEvolve, "whether purchases of Income log evolve steps"),
     Field("evolveRate", &Incremental::evolveRate, {0, 1000}, "levels per evolve step"),
     Field("maxLevel", &Incremental::maxLevel, {0, 1000000}, "the last level; 0: no maximum")}};

// Drops entries without an ID or with one already used (their settings keys would be shared),
// and names the IDs the game needs that are missing.
void CheckUpgrades(const Fields& f, EX_IncrementalManager& m) {
  const std::string list = f.Where("IncrementalList");
  std::vector<Incremental> kept;
  for (std::size_t i = 0; i < m.IncrementalList.size(); ++i) {
    Incremental& inc = m.IncrementalList[i];
    inc.currentCost = inc.baseCost;
    if (inc.ID.empty()) continue;
    bool duplicate = false;
    for (const auto& other : kept) duplicate = duplicate || other.ID == inc.ID;
    if (duplicate) {
      f.file().Problem(
          list + "/" + std::to_string(i) + "/ID",
          "the ID \"" + inc.ID + "\" is used twice (its settings keys would be shared)");
      continue;
    }
    kept.push_back(std::move(inc));
  }
  m.IncrementalList = std::move(kept);
  for (const ids::UpgradeId& required : ids::kUpgrades) {
    const std::string_view id = required.id;
    bool found = false;
    for (const auto& inc : m.IncrementalList) found = found || inc.ID == id;
    if (!found) f.Problem("IncrementalList", "no upgrade with the ID \"" + std::string(id) + "\"");
  }
}

// "the upgrades in strip order; Income, ... and Evolution are needed", from the id table.
std::string UpgradeListMeaning() {
  std::string needed;
  for (std::size_t i = 0; i < ids::kUpgrades.size(); ++i)
    needed += std::string(i == 0 ? "" : i + 1 == ids::kUpgrades.size() ? " and " : ", ") +
              ids::kUpgrades[i].id;
  return "the upgrades in strip order; " + needed + " are needed";
}
const std::string kUpgradeListMeaning = UpgradeListMeaning();

const FieldTable<EX_IncrementalManager> kUpgradeManagerFields{
    "EX_IncrementalManager",
    "The upgrades bought between levels and their button strip.",
    {Field("EnabledCostTextColor", &EX_IncrementalManager::EnabledCostTextColor,
           "colour of a cost the player can pay"),
     Field("DisabledCostTextColor", &EX_IncrementalManager::DisabledCostTextColor,
           "colour of a cost the player cannot pay"),
     Field("IncrementalList", &EX_IncrementalManager::IncrementalList, {0, 16}, kUpgradeFields,
           kUpgradeListMeaning)},
    &CheckUpgrades};

struct NoFields {};
const FieldTable<NoFields> kCurrencyFields{"EX_CurrencyManager", "The money counter.", {}};

// One card: the buy button (the card face with the upgrade's icon, name, level, effect and cost),
// the blocking overlay, the rewarded button under it. The group itself is what pulses on a
// purchase.
GameObject& BuildUpgradeButtons(EX_IncrementalManager::Incremental& inc, GameObject& strip,
                                int index, int count, GameObject& manager) {
  GameObject& group = Child(strip, inc.ID);
  const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * kButtonWidth;
  Place(group, {0.5f, 0.5f}, {x, 0}, kCard);
  const ids::UpgradeId& face = ids::UpgradeOf(inc.ID);

  GameObject& buy = Child(group, "EnabledBtn");
  Place(buy, {0.5f, 0.5f}, {0, 0}, kCard);
  AddImage(buy, "Upgrade" + inc.ID).accent = face.card;
  buy.Add<Button>().Bind(manager, "BuyIncremental", inc.ID);
  GameObject& icon = Child(buy, "Icon");
  Place(icon, {0.5f, 1}, {0, -5}, {50, 22}, {0.5f, 1});
  AddLabel(icon, 17).text = face.icon;
  GameObject& name = Child(buy, "Name");
  Place(name, {0.5f, 1}, {0, -26}, {52, 10}, {0.5f, 1});
  AddLabel(name, 8.2f).text = face.label;
  GameObject& effect = Child(buy, "Effect");
  Place(effect, {0.5f, 1}, {0, -51}, {52, 10}, {0.5f, 1});
  Text& effectText = AddLabel(effect, 8.2f);
  effectText.text = EffectText(inc, face);
  effectText.color = kEffectColor;
  GameObject& pill = Child(buy, "CostPill");
  Place(pill, {0.5f, 0}, {0, 4}, {48, 15}, {0.5f, 0});
  AddImage(pill, "Pill", kPillColor);
  GameObject& coin = Child(pill, "Coin");
  Place(coin, {0, 0.5f}, {2, 0}, {11, 11}, {0, 0.5f});
  AddImage(coin, "Money");

  GameObject& blocked = Child(group, "DisableBtn");
  Place(blocked, {0.5f, 0.5f}, {0, 0}, kCard);
  AddImage(blocked, "UpgradeBlocked", {0.2f, 0.2f, 0.2f, 0.6f});
  blocked.Add<Button>().Bind(manager, "DisabledHaptic");

  GameObject& rewarded = Child(group, "RwBtn");
  Place(rewarded, {0.5f, 0}, {0, -3}, {48, 18}, {0.5f, 1});
  AddImage(rewarded, "UpgradeRewarded");
  rewarded.Add<Button>().Bind(manager, "BuyIncrementalRW", inc.ID);

  GameObject& level = Child(group, "LevelText");
  Place(level, {0.5f, 1}, {0, -40}, {50, 11}, {0.5f, 1});
  inc.LevelText = AddLabel(level, 9);
  inc.LevelText->color = kLevelColor;

  GameObject& cost = Child(group, "CostText");
  Place(cost, {0.5f, 0}, {6, 5.5f}, {34, 12}, {0.5f, 0});
  inc.CostText = AddLabel(cost, 10);

  inc.EnabledBtn = buy;
  inc.DisableBtn = blocked;
  inc.RwBtn = rewarded;

  // Over the card's corner: this one will be bought with the money the panel is about to bank.
  GameObject& soon = Child(group, "SoonBadge");
  Place(soon, {1, 1}, {3, 3}, {16, 16}, {1, 1});
  AddImage(soon, "Toggle", {0.05f, 0.42f, 0.18f, 1});
  GameObject& tick = Child(soon, "Tick");
  Fill(tick);
  AddLabel(tick, 9).text = icons::kCheck;
  soon.SetActive(false);
  return soon;
}

}  // namespace

void BuildEconomyObjects(Engine& engine, GameConfig& config) {
  Scene& scene = engine.scene();
  // Designer fields are all set before any creation step of these objects runs.
  scene.BeginBuild();

  NoFields none;
  config.Read(kCurrencyFields, none);

  GameObject& canvasObject = scene.CreateObject("EconomyCanvas");
  Canvas& canvas = canvasObject.Add<Canvas>();
  canvas.space = Canvas::Space::Screen;
  canvas.sortOrder = 10;  // over the HUD panels, where the counter and the strip also show
  canvas.scaleFactor = kCanvasScale;
  Fill(canvasObject);

  // The slides move the panels' transforms (local x of the counter, world y of the strip) on
  // top of their layout; both start where their slide-in begins.
  GameObject& panel = Child(canvasObject, "MoneyPanel");
  Place(panel, {1, 1}, {-8, -10}, {88, 28}, {1, 1});
  AddImage(panel, "MoneyPanel");
  panel.transform().localPosition({100, 0, 0});
  GameObject& icon = Child(panel, "MoneyIcon");
  Place(icon, {0, 0.5f}, {2, 0}, {24, 24}, {0, 0.5f});
  AddImage(icon, "Money");
  GameObject& moneyText = Child(panel, "MoneyText");
  Place(moneyText, {1, 0.5f}, {-6, 0}, {58, 22}, {1, 0.5f});
  Text& counter = AddLabel(moneyText, 14);

  GameObject& currencyObject = scene.CreateObject("EX_CurrencyManager");
  EX_CurrencyManager& currency = currencyObject.Add<EX_CurrencyManager>();
  currency.MoneyText = counter;

  GameObject& managerObject = scene.CreateObject("EX_IncrementalManager");
  EX_IncrementalManager& manager = managerObject.Add<EX_IncrementalManager>();
  config.Read(kUpgradeManagerFields, manager);

  const int count = static_cast<int>(manager.IncrementalList.size());
  GameObject& strip = Child(canvasObject, "IncrementalButtons");
  Place(strip, {0.5f, 0}, {0, 19}, {kButtonWidth * static_cast<float>(count), 92}, {0.5f, 0});
  strip.transform().localPosition({0, -200, 0});
  ShopPreview& preview = managerObject.Add<ShopPreview>();
  for (int i = 0; i < count; ++i)
    preview.badges.emplace_back(BuildUpgradeButtons(
        manager.IncrementalList[static_cast<std::size_t>(i)], strip, i, count, managerObject));
  manager.IncrementalButtons = strip;
  GameObject& caption = Child(strip, "SoonCaption");
  Place(caption, {0.5f, 1}, {0, 14}, {170, 13}, {0.5f, 0});
  AddImage(caption, "Pill");
  GameObject& words = Child(caption, "Words");
  Fill(words);
  AddLabel(words, 8.2f).text = std::string(icons::kCheck) + " YOURS AFTER CONTINUE";
  caption.SetActive(false);
  preview.caption = caption;

  scene.EndBuild();
}

}  // namespace sr
