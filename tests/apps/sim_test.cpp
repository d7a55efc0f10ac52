#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "apps/sim_recording.h"
#include "apps/simulation.h"
#include "content/prefabs/game_scene.h"
#include "platform/core/recording_round_trip.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "platform/storage/temp_folder.h"
#include "support/game_world.h"
#include "track/stat_ids.h"

namespace sr {
namespace {

using nlohmann::json;

struct SimRun {
  SimReport report;
  json doc;
  bool played = false;  // what Play or Replay returned
};

// How a sim is made beyond its seed and level count.
struct SimSetup {
  int startLevel = 0;
  std::string buy = "cheapest";
  SimBot::Mode bot = SimBot::Mode::Best;
  std::string botName = "best";
  std::filesystem::path data = ShippedData();
  std::string levelOrder;  // stored as "levels" when given
  InputRecording* record = nullptr;
  const InputRecording* replay = nullptr;
  bool sleeping = true;             // whether far parts of the track may sleep
  std::uint64_t* sleeps = nullptr;  // counts the parts that fell asleep
};

// A sim in a fresh in-memory profile, as `spoolrun sim` plays it.
SimRun Sim(unsigned long long seed, int levels, const SimSetup& setup = {}) {
  MemorySettingsStore store;
  ScopedSettings use(store);
  SimRun run;
  run.report.run = {{"seed", std::to_string(seed)},
                    {"buy", setup.buy},
                    {"bot", setup.botName},
                    {"levels", std::to_string(levels)},
                    {"startLevel", std::to_string(setup.startLevel)}};
  std::string error;
  if (setup.replay)
    EXPECT_TRUE(SimRecording::Restore(*setup.replay, store, run.report.run, error)) << error;
  else
    store.SetInt("level", setup.startLevel);
  if (!setup.levelOrder.empty()) store.SetString("levels", setup.levelOrder);
  // A replay draws as its recording did, from the recorded seed, as `spoolrun sim --replay` does.
  if (setup.replay) seed = std::stoull(run.report.run["seed"]);
  Engine engine(seed);
  engine.scene().sleepIndex().enabled(setup.sleeping);
  SetDataFolder(setup.data);
  InstallGame(engine);
  engine.LoadScene(0);
  if (setup.record)
    SimRecording::Describe(*setup.record, run.report.run, store,
                           {"Income", "Damage", "FireRate", "Range", "Evolution"});
  Simulation::Options options;
  options.levels = levels;
  options.buy = setup.buy;
  options.bot = setup.bot;
  options.seed = seed;
  options.frameCap = 3 * 60 * 60;
  Simulation sim(engine, run.report, options, setup.record);
  run.played = setup.replay ? sim.Replay(*setup.replay) : sim.Play();
  run.report.simulatedSeconds = engine.time().time;
  run.doc = json::parse(run.report.Json());
  if (setup.sleeps) *setup.sleeps = engine.scene().sleepIndex().sleeps();
  return run;
}

SimRun Sim(unsigned long long seed, int levels, int startLevel, InputRecording* record = nullptr,
           const InputRecording* replay = nullptr) {
  SimSetup setup;
  setup.startLevel = startLevel;
  setup.record = record;
  setup.replay = replay;
  SimRun run = Sim(seed, levels, setup);
  EXPECT_TRUE(run.played);
  return run;
}

std::string TypeOf(const json& v) {
  // Integers also pass is_number, so they are asked for first. Whatever matches nothing above,
  // null included, counts as an object.
  if (v.is_boolean()) return "boolean";
  if (v.is_number_integer()) return "integer";
  if (v.is_number()) return "number";
  if (v.is_string()) return "string";
  if (v.is_array()) return "array";
  return "object";
}

// The documented fields of docs/sim-report.md: path -> type.
std::map<std::string, std::string> DocumentedFields() {
  std::ifstream in(std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "docs" / "sim-report.md");
  std::map<std::string, std::string> fields;
  // A row starting "| `levels[].end` | string |" gives the path levels[].end with type string.
  // Rows without a backquoted first cell, such as the heading, are passed over.
  const std::regex row(R"(^\| `([^`]+)` \| (\w+) \|)");
  for (std::string line; std::getline(in, line);)
    if (std::smatch m; std::regex_search(line, m, row)) fields[m[1]] = m[2];
  return fields;
}

// Every field of the report with its path; objects with documented members are walked into.
void Flatten(const json& v, const std::string& path, const std::map<std::string, std::string>& doc,
             std::map<std::string, std::set<std::string>>& out) {
  // The elements of an array are no fields of their own.
  if (!path.empty() && !path.ends_with("[]")) out[path].insert(TypeOf(v));
  // Callers end the prefix with a dot, so `run.` finds run.seed but not a field that merely begins
  // with the letters run.
  auto walked = [&](const std::string& prefix) {
    for (const auto& [field, type] : doc)
      if (field.rfind(prefix, 0) == 0) return true;
    return false;
  };
  if (v.is_object()) {
    const std::string prefix = path.empty() ? "" : path + ".";
    // An object with no documented members is recorded as one field and its keys are taken as
    // data. The root has an empty path and is walked regardless.
    if (!path.empty() && !walked(prefix)) return;
    for (const auto& [k, item] : v.items()) Flatten(item, prefix + k, doc, out);
  } else if (v.is_array() && walked(path + "[].")) {
    // All elements share one path, so the types of levels[0].end and levels[1].end land in the
    // same set.
    for (const auto& item : v) Flatten(item, path + "[]", doc, out);
  }
}

void ExpectDocumented(const json& report) {
  const auto doc = DocumentedFields();
  // A missing file or a changed table layout parses to few or no fields; this stops the test there
  // with a plain reason.
  ASSERT_GT(doc.size(), 40u);
  std::map<std::string, std::set<std::string>> found;
  Flatten(report, "", doc, found);
  for (const auto& [path, types] : found) {
    const auto it = doc.find(path);
    if (it == doc.end()) {
      ADD_FAILURE() << "undocumented field " << path;
      continue;
    }
    // A fractional field may happen to hold a whole value, so an integer is accepted where a
    // number is documented, but not the reverse.
    for (const std::string& t : types)
      EXPECT_TRUE(t == it->second || (t == "integer" && it->second == "number"))
          << path << " is " << t << ", documented as " << it->second;
  }
  // The other direction: a documented field must turn up at least once, so the run passed in has
  // to be eventful enough to produce them all.
  for (const auto& [path, type] : doc) EXPECT_TRUE(found.count(path)) << "missing field " << path;
}

TEST(Sim, TheBotWinsTheFirstLevelsBuysAfterEachAndKeepsEverySpool) {
  const SimRun run = Sim(1, 2, 0);
  ASSERT_EQ(run.report.levels.size(), 2u);
  for (const LevelRecord& r : run.report.levels) {
    EXPECT_EQ(r.end, "won") << r.level;
    EXPECT_FALSE(r.upgradesBought.empty()) << "nothing bought after level " << r.level;
    EXPECT_GT(r.spoolsFromStacks, 0);
    EXPECT_EQ(r.spoolsLost, 0) << r.level;
    EXPECT_FALSE(r.gates.empty());
    // The report names each gate by its kind's id.
    for (const GatePass& g : r.gates)
      EXPECT_TRUE(std::any_of(ids::kGateKinds.begin(), ids::kGateKinds.end(),
                              [&](const ids::GateKind& k) { return g.type == k.id; }))
          << g.type;
    EXPECT_GT(r.shots, 0);
    EXPECT_GT(r.moneyBanked, 0);
  }
  // Level 1 starts with placeholders that its station fills.
  EXPECT_GT(run.report.levels[0].after.spools, run.report.levels[0].before.spools);
  // Each record lists only the purchases after its own level: together, every level bought.
  std::size_t bought = 0;
  for (const LevelRecord& r : run.report.levels) bought += r.upgradesBought.size();
  int levelsNow = 0;
  for (const auto& [id, level] : run.report.levels.back().upgradeLevels) levelsNow += level;
  EXPECT_EQ(bought, static_cast<std::size_t>(levelsNow));
  // The road's rows: every row counted, the run ends at one of them.
  for (const LevelRecord& r : run.report.levels) {
    EXPECT_EQ(r.wallRows, 30) << r.level;
    EXPECT_GT(r.wallRowsReached, 0) << r.level;
    EXPECT_LE(r.wallRowsReached, r.wallRows) << r.level;
  }
  ExpectDocumented(run.doc);
}

TEST(Sim, SameSeedSameBytesARecordingReplaysAndAnotherSeedDrawsOtherwise) {
  // Level 4 (counter 3) has a spool gate, whose stamina is a random float.
  InputRecording recording;
  const SimRun first = Sim(1, 1, 3, &recording);
  EXPECT_EQ(Sim(1, 1, 3).report.Json(), first.report.Json());

  InputRecording loaded;
  ASSERT_NO_FATAL_FAILURE(test::SaveAndLoad(recording, loaded, "sim"));
  // The replay starts from the recorded progress, not from the counter given here.
  EXPECT_EQ(Sim(1, 1, 0, nullptr, &loaded).report.Json(), first.report.Json());

  const SimRun other = Sim(2, 1, 3);
  EXPECT_NE(other.doc["levels"][0]["draws"], first.doc["levels"][0]["draws"]);
}

// Far parts of the track sleep; what they would have done meanwhile is nothing anyone meets, so
// every level of the game plays out to the same bytes as when nothing sleeps: with the best bot,
// one that steers late and a little off, and one that takes the worst gates, runs into obstacles
// and loses levels, each on its own seed.
TEST(Sim, EveryLevelPlaysTheSameWhetherFarPartsOfTheTrackSleepOrNot) {
  const int levels = static_cast<int>(ShippedLevelNames().size());
  ASSERT_GT(levels, 0);
  const std::pair<unsigned long long, const char*> runs[] = {
      {1, "best"}, {7, "noisy"}, {2024, "worst"}};
  for (const auto& [seed, bot] : runs) {
    SCOPED_TRACE(bot);
    std::uint64_t sleeps = 0;
    SimSetup sleeping;
    sleeping.bot = *SimBot::ModeNamed(bot);
    sleeping.botName = bot;
    sleeping.sleeps = &sleeps;
    SimSetup awake = sleeping;
    awake.sleeping = false;
    awake.sleeps = nullptr;
    const SimRun asleep = Sim(seed, levels, sleeping);
    EXPECT_EQ(asleep.report.Json(), Sim(seed, levels, awake).report.Json()) << "seed " << seed;
    EXPECT_EQ(asleep.report.levels.size(), static_cast<std::size_t>(levels));
    // Every level's far elements fall asleep, dozens of them.
    EXPECT_GT(sleeps, static_cast<std::uint64_t>(levels) * 20) << "seed " << seed;
  }
}

// A level that did not load, for whatever reason, is one "error" record saying why and stops the
// sim, which reports that it did not play through; nothing reads the missing level.
TEST(Sim, ALevelThatDidNotLoadIsAnErrorRecordNotACrash) {
  test::TempFolder folder;
  const std::filesystem::path data = folder.path() / "data";
  std::filesystem::copy(ShippedData(), data, std::filesystem::copy_options::recursive);
  const std::filesystem::path second = data / "Levels" / "Level_2.json";
  struct Case {
    const char* name;
    std::function<void()> make;
    std::string levelOrder;
    const char* why;
  };
  const Case cases[] = {
      {"missing", [&] { std::filesystem::remove(second); }, "", "is missing (Levels/Level_2.json)"},
      {"a pipe",
       [&] {
         std::filesystem::remove(second);
         ASSERT_EQ(::mkfifo(second.c_str(), 0600), 0);
       },
       "", "is not a regular file (Levels/Level_2.json)"},
      {"a link to itself",
       [&] {
         std::filesystem::remove(second);
         std::filesystem::create_symlink(second, second);
       },
       "", "cannot be read (Levels/Level_2.json)"},
      {"too long", [&] { std::ofstream(second) << std::string(5 << 20, ' '); }, "",
       "content files may hold at most"},
      {"refused by check", [&] { std::ofstream(second) << R"({"elements": [{"kind": "Nope"}]})"; },
       "", "has errors and was not loaded: Levels/Level_2.json: /elements/0/kind"},
      {"named by the stored order", [] {}, "1,Gone", "Level asset 'Levels/Level_Gone' is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(second);
    std::filesystem::copy_file(ShippedData() / "Levels" / "Level_2.json", second);
    c.make();
    LogCapture log;
    SimSetup setup;
    setup.data = data;
    setup.levelOrder = c.levelOrder;
    const SimRun run = Sim(1, 3, setup);
    EXPECT_FALSE(run.played);
    ASSERT_EQ(run.report.levels.size(), 2u);
    EXPECT_EQ(run.report.levels[0].end, "won");
    const LevelRecord& failed = run.report.levels[1];
    EXPECT_EQ(failed.end, "error");
    EXPECT_EQ(failed.level, 2);
    EXPECT_NE(failed.error.find(c.why), std::string::npos) << failed.error;
    EXPECT_EQ(run.report.LoadError(), &failed);
    EXPECT_FALSE(run.report.AllWon());
    EXPECT_GE(log.Count(LogLevel::Error), 1);
  }
}

// A recording whose stored level order names a missing level stops its replay the same way.
TEST(Sim, AReplayOfAMissingLevelIsAnErrorRecordToo) {
  InputRecording recording;
  (void)Sim(1, 1, 0, &recording);
  recording.SetMeta("store.s.levels", "Gone");
  LogCapture log;
  SimSetup setup;
  setup.replay = &recording;
  const SimRun replay = Sim(1, 1, setup);
  EXPECT_FALSE(replay.played);
  ASSERT_EQ(replay.report.levels.size(), 1u);
  EXPECT_EQ(replay.report.levels[0].end, "error");
  EXPECT_NE(replay.report.levels[0].error.find("'Levels/Level_Gone' is missing"),
            std::string::npos);
}

// Every bot plays the same way for the same seed, and its recording replays the run to the byte.
// Level 3 has obstacles: the worst player runs into them, the best keeps clear.
TEST(Sim, EveryBotRepeatsForItsSeedAndItsRecordingReplaysIt) {
  std::map<std::string, SimRun> runs;
  for (const char* name : {"best", "still", "worst", "noisy"}) {
    SCOPED_TRACE(name);
    InputRecording recording;
    SimSetup setup;
    setup.startLevel = 2;
    setup.bot = *SimBot::ModeNamed(name);
    setup.botName = name;
    setup.record = &recording;
    SimRun run = Sim(5, 1, setup);
    EXPECT_TRUE(run.played);
    EXPECT_EQ(run.doc["run"]["bot"], name);
    InputRecording loaded;
    ASSERT_NO_FATAL_FAILURE(test::SaveAndLoad(recording, loaded, "bots"));
    SimSetup replay;
    replay.replay = &loaded;
    EXPECT_EQ(Sim(0, 1, replay).report.Json(), run.report.Json());
    runs[name] = std::move(run);
  }
  SimSetup again;
  again.startLevel = 2;
  again.bot = SimBot::Mode::Noisy;
  again.botName = "noisy";
  EXPECT_EQ(Sim(5, 1, again).report.Json(), runs["noisy"].report.Json());
  EXPECT_EQ(runs["best"].report.levels[0].obstacleHits, 0);
  EXPECT_GT(runs["worst"].report.levels[0].obstacleHits, 0);
  EXPECT_LT(runs["worst"].report.levels[0].wallsBroken, runs["best"].report.levels[0].wallsBroken);
  // The still player never moves off the middle, so it passes the gate it was put before.
  EXPECT_NE(runs["still"].report.Json(), runs["best"].report.Json());
}

// The fixture level "Edge": a pit across the track but for a strip along its right edge, as far
// out as the runner's clamp lets it go. A player runs along that edge, and so does the best bot.
TEST(Sim, TheBestBotTakesAWayAlongTheVeryEdgeOfTheTrack) {
  test::TempFolder folder;
  const std::filesystem::path source(SPOOLRUN_SOURCE_DIR);
  SimSetup setup;
  setup.data = folder.path() / "data";
  std::filesystem::create_directories(setup.data / "Levels");
  std::filesystem::copy_file(source / "data" / "game.json", setup.data / "game.json");
  std::filesystem::copy_file(source / "tests/apps/fixtures/sim/Levels/Level_Edge.json",
                             setup.data / "Levels" / "Level_Edge.json");
  setup.levelOrder = "Edge";
  const SimRun run = Sim(1, 1, setup);
  ASSERT_EQ(run.report.levels.size(), 1u);
  EXPECT_EQ(run.report.levels[0].end, "won") << run.report.levels[0].lostTo;
}

}  // namespace
}  // namespace sr
