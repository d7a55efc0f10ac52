// The three local services write what they were called with, one line per call, and read back
// the same.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "log_files.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/json_lines_app_events.h"
#include "platform/services/json_lines_haptics.h"

namespace sr {
namespace {

using nlohmann::ordered_json;
using test::LogFolder;
using test::ReadJsonLines;

void ExpectLines(const std::filesystem::path& file, const std::vector<ordered_json>& expected) {
  const auto lines = ReadJsonLines(file);
  // A fatal failure leaves this helper alone, which protects the indexing below; the calling test
  // carries on.
  ASSERT_EQ(lines.size(), expected.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].dump(), expected[i].dump()) << "line " << i + 1;
  }
}

TEST(JsonLinesHaptics, LogsEveryCallThatReachesTheDevice) {
  LogFolder folder;
  JsonLinesHaptics haptics(folder.path());
  haptics.Play(HapticPreset::Selection);
  haptics.PlayConstant(0.5f, 0.1f, 0.2f);
  haptics.enabled(false);
  // Dropped while disabled, so it writes no line and uses up no number: the switch is seq 3 and
  // the stop is seq 4.
  haptics.Play(HapticPreset::Success);
  haptics.Stop();
  haptics.enabled(true);
  haptics.Play(HapticPreset::MediumImpact);

  EXPECT_EQ(haptics.log().path(), folder.path() / "haptics.jsonl");
  // The log is read while the service is still alive, so each line must already have reached the
  // file. The float 0.1f has to appear as 0.1; widened plainly to double it would dump as
  // 0.10000000149011612.
  ExpectLines(haptics.log().path(),
              {{{"seq", 1}, {"call", "preset"}, {"preset", "selection"}},
               {{"seq", 2},
                {"call", "constant"},
                {"amplitude", 0.5},
                {"frequency", 0.1},
                {"duration", 0.2}},
               {{"seq", 3}, {"call", "enabled"}, {"on", false}},
               {{"seq", 4}, {"call", "stop"}},
               {{"seq", 5}, {"call", "enabled"}, {"on", true}},
               {{"seq", 6}, {"call", "preset"}, {"preset", "medium_impact"}}});
}

TEST(JsonLinesAnalytics, LogsEachLevelReport) {
  LogFolder folder;
  JsonLinesAnalytics analytics(folder.path());
  analytics.LevelStarted(1);
  analytics.LevelCompleted(1);
  analytics.LevelFailed(2);
  // Numbering continues from an existing log, so starting at 1 relies on the test having a fresh
  // folder.
  ExpectLines(folder.path() / "analytics.jsonl",
              {{{"seq", 1}, {"call", "level_started"}, {"level", 1}},
               {{"seq", 2}, {"call", "level_completed"}, {"level", 1}},
               {{"seq", 3}, {"call", "level_failed"}, {"level", 2}}});
}

TEST(JsonLinesAppEvents, LogsCallsWithParametersInTheirOrderAndCompletesStartUpAtOnce) {
  LogFolder folder;
  JsonLinesAppEvents events(folder.path());
  EXPECT_FALSE(events.IsInitialized());
  // The initialize line is written before the completion runs, giving activate_app seq 2. The
  // service must also report itself initialised by then, as the completion may use it straight
  // away.
  events.Initialize([&] {
    EXPECT_TRUE(events.IsInitialized());
    events.ActivateApp();
  });
  events.LogEvent("Level_End", std::nullopt,
                  {{"fb_level", "7"}, {"fb_content_type", "main"}, {"obstacle", ""}});
  // The optional value is written as a number when given, and as null when absent, so the key is
  // present in both event lines.
  events.LogEvent("Purchase", 2.5f, {{"virtual_currency", 120}, {"ratio", 0.75}});

  // Parameters must keep the order in which the caller listed them, because the text comparison
  // would fail on sorted keys.
  ExpectLines(folder.path() / "app_events.jsonl",
              {{{"seq", 1}, {"call", "initialize"}},
               {{"seq", 2}, {"call", "activate_app"}},
               {{"seq", 3},
                {"call", "log_event"},
                {"name", "Level_End"},
                {"value", nullptr},
                {"params", {{"fb_level", "7"}, {"fb_content_type", "main"}, {"obstacle", ""}}}},
               {{"seq", 4},
                {"call", "log_event"},
                {"name", "Purchase"},
                {"value", 2.5},
                {"params", {{"virtual_currency", 120}, {"ratio", 0.75}}}}});
  // Integers stay integers.
  EXPECT_TRUE(ReadJsonLines(folder.path() / "app_events.jsonl")[3]["params"]["virtual_currency"]
                  .is_number_integer());
}

}  // namespace
}  // namespace sr
