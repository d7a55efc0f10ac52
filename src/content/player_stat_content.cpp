/*
 * Fills a player stat manager from one JSON object: three animation curves written as arrays of
 * keys, and three weapon tables indexed by level. ReadPlayerStatManager first has unknown keys
 * checked, then reads each value on its own, so a bad curve doesn't keep the others from being
 * read. A curve that is absent or malformed leaves the manager's present one untouched.
 */
#include "content/player_stat_content.h"

#include <cmath>
#include <string>
#include <vector>

namespace sr {

namespace {

// The JSON value of `key` in the object `f` reads, or null. Fields hands out typed reads only,
// so the nested key arrays are reached through the file and the object's pointer.
const nlohmann::json* RawField(const Fields& f, std::string_view key) {
  const nlohmann::json& root = f.file().root();
  const nlohmann::json::json_pointer at(f.pointer());
  // This test has to come first, because at() on a const document throws when the path leads
  // nowhere.
  if (!root.contains(at)) return nullptr;
  const nlohmann::json& object = root.at(at);
  // On a value that isn't an object, find gives end(), so that case ends in null too.
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The test is made on the float, not the stored double: 1e39 is finite in the file but too large
// for a float, so it is refused.
bool FiniteNumber(const nlohmann::json& j) {
  return j.is_number() && std::isfinite(j.get<float>());
}

void ReadCurve(const Fields& f, std::string_view key, AnimationCurve& out) {
  const nlohmann::json* v = RawField(f, key);
  if (!v) return;
  if (!v->is_array()) {
    f.Problem(key, "expected an array of keys [time, value, inTangent, outTangent]");
    return;
  }
  // Keys gather here and reach `out` only after the last one passes, so no curve is ever half
  // replaced.
  std::vector<AnimationCurve::Key> keys;
  keys.reserve(v->size());
  for (std::size_t i = 0; i < v->size(); ++i) {
    const nlohmann::json& k = (*v)[i];
    const bool shape = k.is_array() && (k.size() == 2 || k.size() == 4);
    bool numbers = shape;
    // Starting from `shape` means an entry that isn't an array, or has the wrong length, is never
    // indexed.
    for (std::size_t n = 0; numbers && n < k.size(); ++n) numbers = FiniteNumber(k[n]);
    if (!numbers) {
      f.file().Problem(f.pointer() + "/" + std::string(key) + "/" + std::to_string(i),
                       "expected a key [time, value, inTangent, outTangent] of finite numbers");
      return;
    }
    // The short form has flat tangents: [0.5, 2] becomes time 0.5, value 2 and tangents 0, 0.
    AnimationCurve::Key entry{k[0].get<float>(), k[1].get<float>(), 0, 0};
    if (k.size() == 4) {
      entry.inTangent = k[2].get<float>();
      entry.outTangent = k[3].get<float>();
    }
    keys.push_back(entry);
  }
  out = AnimationCurve(std::move(keys));
}

void ReadWeaponTable(const Fields& f, std::string_view key, std::vector<float>& out) {
  f.Read(key, out);
  // The stats index the table by the stored weapon level, 0 at first.
  if (const nlohmann::json* v = RawField(f, key); v && v->is_array() && v->empty())
    f.Problem(key, "needs at least one weapon level");
}

}  // namespace

void ReadPlayerStatManager(const Fields& f, PlayerStatManager& m) {
  f.RejectUnknown({"DamageCurve", "FireRateCurve", "BulletRangeCurve", "Weapon_FireRateStats",
                   "Weapon_RangeStats", "Weapon_DamageStats"});
  ReadCurve(f, "DamageCurve", m.DamageCurve);
  ReadCurve(f, "FireRateCurve", m.FireRateCurve);
  ReadCurve(f, "BulletRangeCurve", m.BulletRangeCurve);
  ReadWeaponTable(f, "Weapon_FireRateStats", m.Weapon_FireRateStats);
  ReadWeaponTable(f, "Weapon_RangeStats", m.Weapon_RangeStats);
  ReadWeaponTable(f, "Weapon_DamageStats", m.Weapon_DamageStats);
}

}  // namespace sr
