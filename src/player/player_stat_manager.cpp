/*
 * Builds the damage, fire rate and range of a shot in layers: upgrade, gate and weapon points are
 * summed, limited, put through a curve and added to a base value, and the Bullet getters then
 * bound the result. Since reads recompute everything, a new upgrade level or gate bonus shows at
 * the next call. SetGateValue feeds the gate totals that the Player getters read. Design
 * parameters serve as fallbacks for stored values.
 */
#include "player/player_stat_manager.h"

#include "economy_ui/ex_incremental_manager.h"
#include "framework/dp_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/storage/settings_store.h"
#include "track/stat_ids.h"

namespace sr {

namespace {

// Upgrades of one stat stop at 1500, so reaching the curve's end at 2000 takes at least 500 points
// from gates and the weapon.
constexpr float kMaxUpgradePoints = 1500;
constexpr float kMaxCurvePoints = 2000;
// The largest 32-bit signed int as a float rounds up to 2^31.
constexpr float kBulletCap = 2147483648.0f;

// lo below lo, hi above hi, else x (NaN passes through, as the game's runtime does).
float Clamp(float x, float lo, float hi) {
  if (x < lo) return lo;
  if (x > hi) return hi;
  return x;
}

struct DesignValues {
  float BaseDamage = 1, BaseFireRate = 1, BaseRange = 0.6f, GateEarnMultiplier = 1,
        GateMaxEarn = 150;
};

// The design parameters of `dp`, or their code defaults without one.
DesignValues DesignOf(const DPManager* dp) {
  if (!dp) return {};
  // Filled by position, so the order must match the fields of DesignValues; they are all floats,
  // and a swap would still compile.
  return {dp->BaseDamage, dp->BaseFireRate, dp->BaseRange, dp->GateEarnMultiplier, dp->GateMaxEarn};
}

// The design parameters, or their code defaults once the managers are gone (after quitting).
DesignValues Design() {
  return DesignOf(DPManager::Instance());
}

// The stored value wins here and in the two functions below; the design parameter is only the
// fallback.
float BaseDamage() {
  return stored::kBaseDamage.ReadFloat(Design().BaseDamage);
}
float BaseRate() {
  return stored::kBaseRate.ReadFloat(Design().BaseFireRate);
}
float BaseRange() {
  return stored::kBaseRange.ReadFloat(Design().BaseRange);
}

// The upgrade entry `id`; a missing one is a content error of the stats and counts as level 0.
const EX_IncrementalManager::Incremental* Upgrade(const PlayerStatManager& owner,
                                                  std::string_view id) {
  EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
  const EX_IncrementalManager::Incremental* inc =
      upgrades ? upgrades->FindIncremental(id) : nullptr;
  // Reported only while the upgrade manager exists, so reads after it has gone stay quiet and
  // count as level 0.
  if (!inc && upgrades)
    ReportContentError(owner, "IncrementalList",
                       "the upgrade list has no entry \"" + std::string(id) + "\"");
  return inc;
}

float UpgradePoints(const PlayerStatManager& owner, std::string_view id) {
  const auto* inc = Upgrade(owner, id);
  if (!inc) return 0;
  // An increase of 20 at level 30 gives 600 points; at level 100 the product 2000 is cut to 1500,
  // and a negative product counts as 0.
  return Clamp(inc->IncreaseAmount * static_cast<float>(inc->level), 0, kMaxUpgradePoints);
}

float WeaponPoints(const PlayerStatManager& owner, const std::vector<float>& table,
                   std::string_view field) {
  return At(table, stored::kWeaponLevel.ReadInt(0), owner, field);
}

}  // namespace

float PlayerStatManager::RopeDamage() const {
  const auto* inc = Upgrade(*this, ids::kDamage);
  // Starts from the design base, not the stored base that PlayerDamage uses. A base of 1 at level
  // 4 gives 1 + 0.5 * 4 = 3.
  return Design().BaseDamage + 0.5f * static_cast<float>(inc ? inc->level : 0);
}

float PlayerStatManager::DamageIncValue() const {
  return UpgradePoints(*this, ids::kDamage);
}
float PlayerStatManager::FireRateIncValue() const {
  return UpgradePoints(*this, ids::kFireRate);
}
float PlayerStatManager::RangeIncValue() const {
  return UpgradePoints(*this, ids::kRange);
}

float PlayerStatManager::WeaponDamage() const {
  return WeaponPoints(*this, Weapon_DamageStats, "Weapon_DamageStats");
}
float PlayerStatManager::WeaponFireRate() const {
  return WeaponPoints(*this, Weapon_FireRateStats, "Weapon_FireRateStats");
}
float PlayerStatManager::WeaponRange() const {
  return WeaponPoints(*this, Weapon_RangeStats, "Weapon_RangeStats");
}

float PlayerStatManager::PlayerDamage() const {
  // The sum is limited as a whole: 1500 from upgrades, 400 from gates and 300 from the weapon make
  // 2200, and the curve is read at 2000.
  const float points = DamageIncValue() + GateDamageValue + WeaponDamage();
  return BaseDamage() + DamageCurve.Evaluate(Clamp(points, 0, kMaxCurvePoints));
}
float PlayerStatManager::PlayerFireRate() const {
  const float points = FireRateIncValue() + GateFireRateValue + WeaponFireRate();
  return BaseRate() + FireRateCurve.Evaluate(Clamp(points, 0, kMaxCurvePoints));
}
float PlayerStatManager::PlayerRange() const {
  const float points = RangeIncValue() + GateRangeValue + WeaponRange();
  return BaseRange() + BulletRangeCurve.Evaluate(Clamp(points, 0, kMaxCurvePoints));
}

float PlayerStatManager::BulletDamage() const {
  // The floor matters where the curve goes negative: base 1 with a curve value of -0.4 gives 0.6,
  // which is raised back to 1.
  return Clamp(PlayerDamage(), BaseDamage(), kBulletCap);
}
float PlayerStatManager::BulletRate() const {
  return Clamp(PlayerFireRate(), BaseRate(), kBulletCap);
}
float PlayerStatManager::BulletRange() const {
  return Clamp(PlayerRange(), BaseRange(), kBulletCap);
}

void PlayerStatManager::OnFirstFrame() {
  // Looked up, not made: a scene without design parameters has the code defaults.
  const DesignValues design = DesignOf(CurrentScene().FindFirstActive<DPManager>());
  (void)stored::kBaseDamage.ReadFloat(design.BaseDamage);
  (void)stored::kBaseRate.ReadFloat(design.BaseFireRate);
  (void)stored::kBaseRange.ReadFloat(design.BaseRange);
}

void PlayerStatManager::SetGateValue(const std::string& StatID, float GateValue) {
  const float multiplier = stored::kGateMultiplier.ReadFloat(Design().GateEarnMultiplier);
  const float maxEarn = stored::kGateMaxEarn.ReadFloat(Design().GateMaxEarn);
  // With multiplier 2 and a limit of 150, a gate of 100 adds 150 instead of 200, and a negative
  // gate adds 0. The limit holds per call, so two such gates add 300.
  const float add = Clamp(multiplier * GateValue, 0, maxEarn);
  // Each row pairs an id with a pointer to its gate field, so the table decides which total grows.
  for (const ids::StatId& stat : ids::kStats)
    if (StatID == stat.id) this->*stat.gatePoints += add;
}

}  // namespace sr
