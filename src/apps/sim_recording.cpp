/*
 * Packs a run's settings and stored progress into the recording's flat text metadata, and unpacks
 * them again. Prefixes keep the two apart, and stored values also carry a letter for their type,
 * so that Restore can call the matching setter. Describe and Restore must therefore agree on
 * prefixes, letters and number format.
 */
#include "apps/sim_recording.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/storage/settings_store.h"

namespace sr {

namespace {

constexpr const char* kRun = "run.";
constexpr const char* kStore = "store.";

// Every key the game reads from the store.
const char* const kGameKeys[] = {"level",
                                 "levels",
                                 "Currency",
                                 "ShowRw",
                                 "HapticOn",
                                 "SoundOn",
                                 "HighScoreZ",
                                 "EndCounter",
                                 "CheatPanelOn",
                                 "CheatSpeedBtn",
                                 "ShowAds",
                                 "BaseDamage",
                                 "BaseRate",
                                 "BaseRange",
                                 "WeaponLevel",
                                 "GateMultiplier",
                                 "GateMaxEarn",
                                 "LockedGateMultiplier",
                                 "FinishWallDistance",
                                 "LevelEndWallHealths"};

// Copies one stored value under a key such as "store.i.level". A key the store does not hold
// writes nothing, so Restore does not set it either.
void Snapshot(InputRecording& recording, const SettingsStore& store, const std::string& key) {
  const SettingsStore::Value* value = store.Find(key);
  if (!value) return;
  if (const auto* i = std::get_if<std::int32_t>(value)) {
    recording.SetMeta(kStore + std::string("i.") + key, std::to_string(*i));
  } else if (const auto* f = std::get_if<float>(value)) {
    // Nine significant digits are enough for a 32-bit float to come back from text as exactly the
    // same value.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));
    recording.SetMeta(kStore + std::string("f.") + key, text);
  } else if (const auto* s = std::get_if<std::string>(value)) {
    recording.SetMeta(kStore + std::string("s.") + key, *s);
  }
}

}  // namespace

void SimRecording::Describe(InputRecording& recording,
                            const std::map<std::string, std::string>& run,
                            const SettingsStore& store,
                            const std::vector<std::string>& upgradeIds) {
  for (const auto& [k, v] : run) recording.SetMeta(kRun + k, v);
  for (const char* key : kGameKeys) Snapshot(recording, store, key);
  // The upgrade keys are built from the ids, which is why the caller passes them in: an id X gives
  // IncXLevel and IncXCost.
  for (const std::string& id : upgradeIds) {
    Snapshot(recording, store, "Inc" + id + "Level");
    Snapshot(recording, store, "Inc" + id + "Cost");
  }
}

// Works straight into `store` and `run`: entries handled before a bad one stay applied when this
// returns false. Metadata with neither prefix is passed over.
bool SimRecording::Restore(const InputRecording& recording, SettingsStore& store,
                           std::map<std::string, std::string>& run, std::string& error) {
  const std::string runPrefix = kRun, storePrefix = kStore;
  for (const auto& [k, v] : recording.meta()) {
    // A search that may match only at position 0, so a prefix test: "run.seed" becomes
    // run["seed"].
    if (k.rfind(runPrefix, 0) == 0) {
      run[k.substr(runPrefix.size())] = v;
    } else if (k.rfind(storePrefix, 0) == 0 && k.size() > storePrefix.size() + 2) {
      // In "store.i.level" the letter stands at index 6 and the key begins at 8, past the dot. The
      // size test above guarantees that at least one character of key is left.
      const char type = k[storePrefix.size()];
      const std::string key = k.substr(storePrefix.size() + 2);
      if (type == 'i') {
        std::int32_t i = 0;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
        // The whole text must be the number: "12x" stops early and leaves `end` short, while
        // "3000000000" sets `ec` because it does not fit 32 bits.
        if (ec != std::errc() || end != v.data() + v.size() || v.empty()) {
          error = "the recording's stored value of \"" + key + "\" is not a 32-bit whole number";
          return false;
        }
        store.SetInt(key, i);
      }
      if (type == 'f') store.SetFloat(key, std::strtof(v.c_str(), nullptr));
      if (type == 's') store.SetString(key, v);
    }
  }
  return true;
}

}  // namespace sr
