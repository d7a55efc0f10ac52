// The ids of the shooting stats, the stat gates and the upgrades, each declared once with its
// spelling in game.json, level files, the store and the sim report, the label players see, and
// whatever else the game, the content, the sim and the HUD choose by it. Adding a gate kind is a
// value of GateBehaviour::GateTypes and a row here (and, for a new stat, a row of kStats and its
// points and effect in PlayerStatManager).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/math.h"
#include "platform/services/sound_service.h"
#include "platform/ui/icons.h"
#include "player/player_stat_manager.h"
#include "track/gate_behaviour.h"

namespace sr::ids {

inline constexpr const char* kFireRate = "FireRate";
inline constexpr const char* kDamage = "Damage";
inline constexpr const char* kRange = "Range";
inline constexpr const char* kIncome = "Income";
inline constexpr const char* kEvolution = "Evolution";

// A shooting stat: the id PlayerStatManager::SetGateValue takes and the gate points it adds to.
struct StatId {
  const char* id;
  float PlayerStatManager::*gatePoints;
};

inline constexpr std::array kStats{StatId{kDamage, &PlayerStatManager::GateDamageValue},
                                   StatId{kFireRate, &PlayerStatManager::GateFireRateValue},
                                   StatId{kRange, &PlayerStatManager::GateRangeValue}};

// A kind of stat gate.
struct GateKind {
  GateBehaviour::GateTypes type;
  const char* id;     // its "type" in level files and the sim report
  const char* stat;   // the stat it raises (a row of kStats)
  const char* title;  // over its value on the gate and in the runner's callout
  const char* icon;   // over its title
  // After its value: "%" where one point is one per cent of the base stat (the stat tables of
  // game.json make it so); empty for a bare number (a damage gate's points feed no shot).
  const char* unit;
  SoundEffect sound;  // when the runner takes it with a gain
  float botWeight;    // what a sim bot makes of one of its points, a fire-rate point being 1
};

// In the order of GateTypes.
inline constexpr std::array kGateKinds{
    GateKind{GateBehaviour::GateTypes::FireRate, kFireRate, kFireRate, "FIRE RATE", icons::kBolt,
             "%", SoundEffect::Gate, 1},
    // A shot's damage is its spool's: damage gates change little that a player sees.
    GateKind{GateBehaviour::GateTypes::Damage, kDamage, kDamage, "DAMAGE", icons::kCrosshairs, "",
             SoundEffect::GateDamage, 0.25f},
    GateKind{GateBehaviour::GateTypes::Range, kRange, kRange, "RANGE", icons::kArrows, "%",
             SoundEffect::GateRange, 0.8f}};

// The row of `type`; the first row for a value outside the enum.
[[nodiscard]] const GateKind& GateKindOf(GateBehaviour::GateTypes type);

// The level-file names of the gate kinds with their values, for the field table.
[[nodiscard]] constexpr auto GateTypeNames() {
  std::array<std::pair<std::string_view, GateBehaviour::GateTypes>, kGateKinds.size()> names{};
  for (std::size_t i = 0; i < kGateKinds.size(); ++i)
    names[i] = {kGateKinds[i].id, kGateKinds[i].type};
  return names;
}

// An upgrade bought between levels.
struct UpgradeId {
  const char* id;     // its "ID" in game.json; names its store keys ("Inc<ID>Level")
  const char* icon;   // on its card
  const char* label;  // the name on its card
  bool percent;       // its amount is a share, shown in per cent
  Color card;         // the band of its card, deep enough for the white name on it (4.5:1)
};

// Every upgrade the game needs, in no particular order (game.json orders the strip).
inline constexpr std::array kUpgrades{
    UpgradeId{kIncome, icons::kMoney, "INCOME", true, {0.1f, 0.5f, 0.2f, 1}},
    UpgradeId{kDamage, icons::kCrosshairs, "DAMAGE", false, {0.75f, 0.15f, 0.15f, 1}},
    UpgradeId{kFireRate, icons::kBolt, "FIRE RATE", false, {0.72f, 0.32f, 0.0f, 1}},
    UpgradeId{kRange, icons::kArrows, "RANGE", false, {0.12f, 0.38f, 0.85f, 1}},
    UpgradeId{kEvolution, icons::kFemale, "STYLE", false, {0.65f, 0.2f, 0.55f, 1}}};

// How a card shows an upgrade of an id the game does not know.
inline constexpr UpgradeId kOtherUpgrade{"", icons::kStar, "BOOST", false, {0.3f, 0.3f, 0.5f, 1}};

// The row of `id`; kOtherUpgrade for an id not in the table.
[[nodiscard]] const UpgradeId& UpgradeOf(std::string_view id);

}  // namespace sr::ids
