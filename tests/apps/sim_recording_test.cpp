/*
 * Sends stored settings through a recording and compares what arrives. Describe puts the run's
 * options and the first store into the recording, SaveAndLoad passes it through a save and a load,
 * and Restore fills a second, empty store and the options map.
 */
#include "apps/sim_recording.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <map>
#include <string>

#include "platform/core/recording_round_trip.h"
#include "platform/storage/memory_settings_store.h"

namespace sr {
namespace {

// The stored progress a recording carries comes back into the replay's profile as it was:
// floats with the same bits, ints at either end of their range, text as written.
TEST(SimRecording, StoredProgressComesBackExactly) {
  MemorySettingsStore store;
  // Values that careless number formatting would damage: fractions with no exact binary form, the
  // smallest positive float, and negative zero.
  const std::pair<const char*, float> floats[] = {{"Currency", 0.1f},
                                                  {"HighScoreZ", 1.0f / 3},
                                                  {"BaseDamage", 16777215.0f},
                                                  {"GateMultiplier", FLT_TRUE_MIN},
                                                  {"IncDamageCost", 123456.789f},
                                                  {"LockedGateMultiplier", -0.0f}};
  for (const auto& [key, value] : floats) store.SetFloat(key, value);
  store.SetInt("EndCounter", INT32_MAX);
  store.SetInt("level", INT32_MIN);
  store.SetString("LevelEndWallHealths", "1, 2,,3");

  InputRecording recording;
  SimRecording::Describe(recording, {{"seed", "7"}}, store, {"Damage"});
  InputRecording back;
  // A fatal assertion inside the helper only leaves the helper, so this wrapper is what stops the
  // test.
  ASSERT_NO_FATAL_FAILURE(test::SaveAndLoad(recording, back, "simrec"));

  MemorySettingsStore replay;
  std::map<std::string, std::string> run;
  std::string error;
  ASSERT_TRUE(SimRecording::Restore(back, replay, run, error)) << error;
  EXPECT_EQ(run.at("seed"), "7");
  for (const auto& [key, value] : floats) {
    ASSERT_TRUE(replay.HasKey(key)) << key;
    // Compares bits because == treats -0.0f and 0.0f as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(replay.GetFloat(key)),
              std::bit_cast<std::uint32_t>(value))
        << key;
  }
  EXPECT_EQ(replay.GetInt("EndCounter"), INT32_MAX);
  EXPECT_EQ(replay.GetInt("level"), INT32_MIN);
  EXPECT_EQ(replay.GetString("LevelEndWallHealths"), "1, 2,,3");
}

}  // namespace
}  // namespace sr
