/*
 * Maps the PlayerStatManager section onto that object's curves and weapon arrays through one field
 * table, which also bounds their lengths and numbers. GameConfig finds the section by the table's
 * name and keeps the table's address in its list of sections, so the table has to be static.
 */
#include "content/fields/player_stat_content.h"

#include "content/fields/field_table.h"

namespace sr {

namespace {

// A curve that is given needs at least one key.
constexpr FieldCount kCurveKeys{1, 64};
constexpr FieldRange kCurveNumbers{-1e6, 1e6};
// The stats index the tables by the stored weapon level, 0 at first.
constexpr FieldCount kWeaponLevels{1, 1001};
// Points start at 0, whereas curve numbers may be negative, as the tangent of a falling curve is.
constexpr FieldRange kPoints{0, 1e6};

const FieldTable<PlayerStatManager> kStatFields{
    "PlayerStatManager",
    "Curves and weapon tables that turn upgrade, gate and weapon points (0 to 2000 in all) into "
    "added damage, fire rate and range.",
    {Field("DamageCurve", &PlayerStatManager::DamageCurve, kCurveKeys, kCurveNumbers,
           "added damage by damage points"),
     Field("FireRateCurve", &PlayerStatManager::FireRateCurve, kCurveKeys, kCurveNumbers,
           "added fire rate by fire-rate points"),
     Field("BulletRangeCurve", &PlayerStatManager::BulletRangeCurve, kCurveKeys, kCurveNumbers,
           "added range by range points"),
     Field("Weapon_FireRateStats", &PlayerStatManager::Weapon_FireRateStats, kWeaponLevels, kPoints,
           "fire-rate points of each weapon level"),
     Field("Weapon_RangeStats", &PlayerStatManager::Weapon_RangeStats, kWeaponLevels, kPoints,
           "range points of each weapon level"),
     Field("Weapon_DamageStats", &PlayerStatManager::Weapon_DamageStats, kWeaponLevels, kPoints,
           "damage points of each weapon level")}};

}  // namespace

void ReadPlayerStatManager(GameConfig& config, PlayerStatManager& m) {
  config.Read(kStatFields, m);
}

}  // namespace sr
