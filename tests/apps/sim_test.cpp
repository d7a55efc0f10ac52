#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include <nlohmann/json.hpp>

#include "apps/sim_recording.h"
#include "apps/simulation.h"
#include "content/game_scene.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "support/game_world.h"

namespace sr {
namespace {

using nlohmann::json;

struct SimRun {
  SimReport report;
  json doc;
};

// A sim in a fresh in-memory profile, as `spoolrun sim` plays it.
SimRun Sim(unsigned long long seed, int levels, int startLevel = 0,
           InputRecording* record = nullptr, const InputRecording* replay = nullptr) {
  SetDataFolder(ShippedData());
  MemorySettingsStore store;
  ScopedSettings use(store);
  SimRun run;
  run.report.run = {{"seed", std::to_string(seed)},
                    {"buy", "cheapest"},
                    {"levels", std::to_string(levels)},
                    {"startLevel", std::to_string(startLevel)}};
  std::string error;
  if (replay)
    EXPECT_TRUE(SimRecording::Restore(*replay, store, run.report.run, error)) << error;
  else
    store.SetInt("level", startLevel);
  Engine engine(seed);
  InstallGame(engine);
  engine.LoadScene(0);
  if (record)
    SimRecording::Describe(*record, run.report.run, store,
                           {"Income", "Damage", "FireRate", "Range", "Evolution"});
  Simulation::Options options;
  options.levels = levels;
  options.frameCap = 3 * 60 * 60;
  Simulation sim(engine, run.report, options, record);
  EXPECT_TRUE(replay ? sim.Replay(*replay) : sim.Play());
  run.report.simulatedSeconds = engine.time().time;
  run.doc = json::parse(run.report.Json());
  return run;
}

std::string TypeOf(const json& v) {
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
  auto walked = [&](const std::string& prefix) {
    for (const auto& [field, type] : doc)
      if (field.rfind(prefix, 0) == 0) return true;
    return false;
  };
  if (v.is_object()) {
    const std::string prefix = path.empty() ? "" : path + ".";
    if (!path.empty() && !walked(prefix)) return;
    for (const auto& [k, item] : v.items()) Flatten(item, prefix + k, doc, out);
  } else if (v.is_array() && walked(path + "[].")) {
    for (const auto& item : v) Flatten(item, path + "[]", doc, out);
  }
}

void ExpectDocumented(const json& report) {
  const auto doc = DocumentedFields();
  ASSERT_GT(doc.size(), 40u);
  std::map<std::string, std::set<std::string>> found;
  Flatten(report, "", doc, found);
  for (const auto& [path, types] : found) {
    const auto it = doc.find(path);
    if (it == doc.end()) {
      ADD_FAILURE() << "undocumented field " << path;
      continue;
    }
    for (const std::string& t : types)
      EXPECT_TRUE(t == it->second || (t == "integer" && it->second == "number"))
          << path << " is " << t << ", documented as " << it->second;
  }
  for (const auto& [path, type] : doc) EXPECT_TRUE(found.count(path)) << "missing field " << path;
}

TEST(Sim, TheBotWinsTheFirstLevelsBuysAfterEachAndKeepsEverySpool) {
  const SimRun run = Sim(1, 2);
  ASSERT_EQ(run.report.levels.size(), 2u);
  for (const LevelRecord& r : run.report.levels) {
    EXPECT_EQ(r.end, "won") << r.level;
    EXPECT_FALSE(r.upgradesBought.empty()) << "nothing bought after level " << r.level;
    EXPECT_GT(r.spoolsFromStacks, 0);
    EXPECT_EQ(r.spoolsLost, 0) << r.level;
    EXPECT_FALSE(r.gates.empty());
    EXPECT_GT(r.shots, 0);
    EXPECT_GT(r.moneyBanked, 0);
  }
  // Level 1 starts with placeholders that its station fills.
  EXPECT_GT(run.report.levels[0].after.spools, run.report.levels[0].before.spools);
  ExpectDocumented(run.doc);
}

TEST(Sim, SameSeedSameBytesARecordingReplaysAndAnotherSeedDrawsOtherwise) {
  // Level 4 (counter 3) has a spool gate, whose stamina is a random float.
  InputRecording recording;
  const SimRun first = Sim(1, 1, 3, &recording);
  EXPECT_EQ(Sim(1, 1, 3).report.Json(), first.report.Json());

  const auto file = std::filesystem::temp_directory_path() /
                    ("spoolrun_sim_" + std::to_string(::getpid()) + ".rec");
  std::string error;
  ASSERT_TRUE(recording.Save(file, error)) << error;
  InputRecording loaded;
  ASSERT_TRUE(loaded.Load(file, error)) << error;
  std::filesystem::remove(file);
  // The replay starts from the recorded progress, not from the counter given here.
  EXPECT_EQ(Sim(1, 1, 0, nullptr, &loaded).report.Json(), first.report.Json());

  const SimRun other = Sim(2, 1, 3);
  EXPECT_NE(other.doc["levels"][0]["draws"], first.doc["levels"][0]["draws"]);
}

}  // namespace
}  // namespace sr
