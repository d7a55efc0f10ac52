// What a recording carries besides the input, so that a replay starts where the run started: the
// run's settings (seed, buy policy, ...) and the stored progress the game reads, snapshotted before
// the first frame and restored into the replay's fresh profile.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/input_recording.h"

namespace sr {

class SettingsStore;

class SimRecording {
 public:
  // Stores `run` and the game's keys of `store` (the upgrade keys of `upgradeIds` included).
  static void Describe(InputRecording& recording, const std::map<std::string, std::string>& run,
                       const SettingsStore& store, const std::vector<std::string>& upgradeIds);
  // The run settings of a recording into `run`; its stored progress goes into `store`. False,
  // with the error, when a stored value does not fit its type.
  [[nodiscard]] static bool Restore(const InputRecording& recording, SettingsStore& store,
                                    std::map<std::string, std::string>& run, std::string& error);
};

}  // namespace sr
