// Every settings key the game reads or writes, declared once with its type, range, default and
// meaning. Readers go through these declarations, so a value an edited store holds outside its
// range is logged once and clamped rather than trusted; counters that the game itself lets wrap
// (as 32-bit ints do) take the whole int range.
#pragma once

#include <cfloat>

#include "platform/storage/stored_key.h"

namespace sr::stored {

using Type = StoredKey::Type;

// The quoted default is descriptive text. EX_LevelManager passes its own 0 to ReadInt, so a new
// default has to change in both places. The whole int range is allowed because Win stores the
// wrapped sum: 2147483647 is followed by -2147483648, which must be readable without being
// clamped.
inline constexpr StoredKey kLevel{
    "level",
    Type::Int,
    INT32_MIN,
    INT32_MAX,
    0,
    "0",
    "the level counter, 0 for the first level; wraps past 2147483647; a negative one plays the "
    "first entry of the level order"};
// The default is only named here, since its value comes from the scene's DPManager, or from
// kDefaultLevels without one. Each entry is appended to the path prefix as it stands: "1,2" leads
// to Levels/Level_1 and Levels/Level_2, while a space after the comma would become part of the
// path.
inline constexpr StoredKey kLevels{"levels",
                                   Type::Text,
                                   0,
                                   0,
                                   10000,
                                   "`DPManager.Levels`",
                                   "the level order: level names separated by commas"};
// The range starts at 0, so no debt can be held, and ends at the largest finite float, which
// leaves infinity outside.
inline constexpr StoredKey kCurrency{
    "Currency",
    Type::Float,
    0,
    FLT_MAX,
    0,
    "0",
    "the money banked; a negative or non-finite amount reads as 0"};
// A pattern for a family of keys: an upgrade with the ID 2 would use Inc2Level, and each such key
// shares this type, range and default.
inline constexpr StoredKey kUpgradeLevel{"Inc<ID>Level",
                                         Type::Int,
                                         INT32_MIN,
                                         INT32_MAX,
                                         0,
                                         "0",
                                         "purchases of the upgrade ID; wraps past 2147483647"};
// The lower bound is written -FLT_MAX because FLT_MIN is the smallest positive normal float; with
// that as the bound, a price of 0 would be out of range.
inline constexpr StoredKey kUpgradeCost{"Inc<ID>Cost",
                                        Type::Float,
                                        -FLT_MAX,
                                        FLT_MAX,
                                        0,
                                        "the upgrade's `baseCost`",
                                        "the price of the upgrade's next purchase"};
// The bounds span all ints, so the range check alone does not turn a stored 2 into 1.
inline constexpr StoredKey kShowRw{
    "ShowRw", Type::Toggle, INT32_MIN, INT32_MAX, 0, "0", "1 shows the rewarded buy buttons"};
// The default is 1, so haptics are on until a player's choice is stored.
inline constexpr StoredKey kHapticOn{"HapticOn", Type::Toggle,           INT32_MIN, INT32_MAX, 0,
                                     "1",        "1 when haptics are on"};
inline constexpr StoredKey kSoundOn{"SoundOn", Type::Toggle, INT32_MIN,           INT32_MAX,
                                    0,         "1",          "1 when sound is on"};
// Music needs both this and SoundOn. As the two keys are separate, switching sound off can silence
// the music without losing the choice made here.
inline constexpr StoredKey kMusicOn{"MusicOn", Type::Toggle, INT32_MIN, INT32_MAX,
                                    0,         "1",          "1 when the music plays (with sound on)"};
// Each kind has a flag of its own, such as HintStatGate, so showing one hint leaves the others
// still to come. Here 1 means done, not switched on.
inline constexpr StoredKey kHintSeen{"Hint<Kind>", Type::Toggle, INT32_MIN, INT32_MAX, 0, "0",
                                     "1 once the hint of a kind of thing (StatGate, BadGate, "
                                     "SpoolStack ...) has been shown"};
// NaN fails every comparison, so two bounds cannot catch it; that is why non-finite values have a
// rule of their own.
inline constexpr StoredKey kHighScoreZ{
    "HighScoreZ",
    Type::Float,
    -FLT_MAX,
    FLT_MAX,
    0,
    "0",
    "the best distance along the level-end road; a non-finite one reads as 0"};
// The default is 1 because this is a factor: 0 would wipe out the wall healths. After two levels
// ended at the trigger it is 3, and a base health of 10 becomes 30.
inline constexpr StoredKey kEndCounter{
    "EndCounter",
    Type::Int,
    INT32_MIN,
    INT32_MAX,
    0,
    "1",
    "levels ended at the end trigger, plus 1: multiplies the wall healths; wraps past 2147483647"};
// Being in the store, the open state outlasts a scene reload.
inline constexpr StoredKey kCheatPanelOn{
    "CheatPanelOn", Type::Toggle, INT32_MIN, INT32_MAX, 0, "0", "1 while the cheat panel is open"};
inline constexpr StoredKey kCheatSpeedBtn{"CheatSpeedBtn",
                                          Type::Toggle,
                                          INT32_MIN,
                                          INT32_MAX,
                                          0,
                                          "0",
                                          "1 when the cheat panel's speed button is on"};
// As with the other defaults named after a DPManager field, changing that field affects only
// stores that hold no value for this key yet.
inline constexpr StoredKey kShowAds{"ShowAds",
                                    Type::Toggle,
                                    INT32_MIN,
                                    INT32_MAX,
                                    0,
                                    "`DPManager.ShowAds`",
                                    "1 when advertising is on"};
// A stored 5000000 is clamped to 1000000, and 0 is a valid damage.
inline constexpr StoredKey kBaseDamage{
    "BaseDamage", Type::Float, 0, 1e6, 0, "`DPManager.BaseDamage`", "base damage of the shots"};
// The time between shots is 1 divided by the rate, so the lower bound has to stay above 0. The
// range runs from one shot in 100 seconds to one every 0.05 seconds.
inline constexpr StoredKey kBaseRate{"BaseRate",
                                     Type::Float,
                                     0.01,
                                     20,
                                     0,
                                     "`DPManager.BaseFireRate`",
                                     "base fire rate, shots a second"};
// Measured in time, not distance, so it also sets how long a shot is away from its pool. At the
// highest base rate, 20 shots a second for 10 seconds put 200 single shots in flight, under the
// 256 of ObjectPool::kMostInstances.
inline constexpr StoredKey kBaseRange{"BaseRange",
                                      Type::Float,
                                      0.01,
                                      10,
                                      0,
                                      "`DPManager.BaseRange`",
                                      "base range: the seconds a shot flies"};
// An index, hence no negative values. The upper bound says nothing of how many rows the tables
// have, so a value in range can still lie past the last row.
inline constexpr StoredKey kWeaponLevel{
    "WeaponLevel", Type::Int, 0, 1000, 0, "0", "the row of the weapon tables"};
// A factor of 1 leaves the points as they are, and 0 takes them all away.
inline constexpr StoredKey kGateMultiplier{"GateMultiplier",
                                           Type::Float,
                                           0,
                                           100,
                                           0,
                                           "`DPManager.GateEarnMultiplier`",
                                           "multiplies the points a stat gate gives"};
// This ceiling limits what a larger GateMultiplier can bring: once a gate gives this many points,
// raising the factor adds nothing.
inline constexpr StoredKey kGateMaxEarn{"GateMaxEarn",
                                        Type::Float,
                                        0,
                                        2000,
                                        0,
                                        "`DPManager.GateMaxEarn`",
                                        "the most points one stat gate gives"};
// A factor of 2 doubles the locks, and one below 1 makes them easier to open.
inline constexpr StoredKey kLockedGateMultiplier{"LockedGateMultiplier",
                                                 Type::Float,
                                                 0,
                                                 100,
                                                 0,
                                                 "`DPManager.LockedGateMultiplier`",
                                                 "multiplies the lock of every locked gate"};
// The lower bound of 1 keeps a road piece from having no length. At 20, five pieces cover a
// distance of 100.
inline constexpr StoredKey kFinishWallDistance{"FinishWallDistance",
                                               Type::Float,
                                               1,
                                               100,
                                               0,
                                               "`DPManager.FinishWallDistance`",
                                               "length of one level-end road piece"};
// Kept as text because the number of rows can vary. These are values before the EndCounter factor:
// "10,20" with a counter of 3 means 30 and 60.
inline constexpr StoredKey kLevelEndWallHealths{
    "LevelEndWallHealths",
    Type::Text,
    0,
    0,
    100,
    "`DPManager.LevelEndWallHealths`",
    "base healths of the level-end wall rows, separated by commas"};
// The ID is the entry's text, not its position, so stars stay with their level when the order
// changes: entry "3" uses BestStars3 wherever it stands.
inline constexpr StoredKey kBestStars{
    "BestStars<ID>", Type::Int, 0, 3, 0, "0",
    "the most stars won on the level named ID (its entry in the level order), 0 before a win"};

// In the order of the reference.
inline constexpr const StoredKey* kAll[] = {&kLevel,
                                            &kLevels,
                                            &kCurrency,
                                            &kUpgradeLevel,
                                            &kUpgradeCost,
                                            &kShowRw,
                                            &kHapticOn,
                                            &kSoundOn,
                                            &kMusicOn,
                                            &kHintSeen,
                                            &kHighScoreZ,
                                            &kEndCounter,
                                            &kCheatPanelOn,
                                            &kCheatSpeedBtn,
                                            &kShowAds,
                                            &kBaseDamage,
                                            &kBaseRate,
                                            &kBaseRange,
                                            &kWeaponLevel,
                                            &kGateMultiplier,
                                            &kGateMaxEarn,
                                            &kLockedGateMultiplier,
                                            &kFinishWallDistance,
                                            &kLevelEndWallHealths,
                                            &kBestStars};

}  // namespace sr::stored
