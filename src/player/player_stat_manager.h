// Turns stored upgrades, designer curves, the weapon table and this run's stat gates into the
// shooting stats (fire rate, range, damage) and the damage of the carried spools. Every stat is
// computed afresh on each read; only the gate bonuses are state.
#pragma once

#include <string>
#include <vector>

#include "framework/singleton.h"
#include "platform/anim/animation_curve.h"

namespace sr {

class PlayerStatManager : public Singleton<PlayerStatManager> {
 public:
  // Each curve maps a point total on [0, 2000] to the value added to its base stat.
  AnimationCurve DamageCurve;
  float GateDamageValue = 0;
  AnimationCurve FireRateCurve;
  float GateFireRateValue = 0;
  AnimationCurve BulletRangeCurve;
  float GateRangeValue = 0;
  // Points of each weapon level, indexed by the stored "WeaponLevel".
  std::vector<float> Weapon_FireRateStats;
  std::vector<float> Weapon_RangeStats;
  std::vector<float> Weapon_DamageStats;

  // Damage of the carried spools: the design base damage plus 0.5 per "Damage" upgrade level.
  [[nodiscard]] float RopeDamage() const;
  // Upgrade points of each stat (increase amount x level), limited to [0, 1500].
  [[nodiscard]] float DamageIncValue() const;
  [[nodiscard]] float FireRateIncValue() const;
  [[nodiscard]] float RangeIncValue() const;
  // Weapon points at the stored weapon level; a short table gives its nearest entry (0 when
  // empty) with one content error.
  [[nodiscard]] float WeaponDamage() const;
  [[nodiscard]] float WeaponFireRate() const;
  [[nodiscard]] float WeaponRange() const;
  // Base value plus the curve at the point total (upgrade + gate + weapon, limited to [0, 2000]).
  [[nodiscard]] float PlayerDamage() const;
  [[nodiscard]] float PlayerFireRate() const;
  [[nodiscard]] float PlayerRange() const;
  // The player value floored at its base value and capped at 2^31.
  [[nodiscard]] float BulletDamage() const;
  [[nodiscard]] float BulletRate() const;
  [[nodiscard]] float BulletRange() const;

  // Reads the stored base stats once as the level starts: a value an edited store holds outside
  // its key's range is reported then, as other ranged keys are, even where no shot reads it.
  void OnFirstFrame() override;

  // Adds multiplier x GateValue, limited to [0, max earn], to the gate points of the stat
  // `StatID` (a row of ids::kStats); any other id changes nothing.
  void SetGateValue(const std::string& StatID, float GateValue);
};

}  // namespace sr
