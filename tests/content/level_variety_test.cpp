#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/game_world.h"

namespace sr {
namespace {

using nlohmann::json;

constexpr std::size_t kLongestSharedRun = 3;

// What a record is apart from its values: its kind and the names of its fields.
std::string Shape(const json& record) {
  std::vector<std::string> fields;
  for (const auto& [key, value] : record.items()) fields.push_back(key);
  std::sort(fields.begin(), fields.end());
  std::string shape = record.value("kind", std::string("?"));
  for (const std::string& f : fields) shape += " " + f;
  return shape;
}

struct Run {
  std::string file, list;
  std::size_t at;
};

// Every run of `length` records of each list ("track", "elements") of each level, by the shapes of
// its records; a run two levels share means a block copied with new values.
std::map<std::string, std::vector<Run>> RunsOf(const std::map<std::string, json>& levels,
                                               std::size_t length) {
  std::map<std::string, std::vector<Run>> runs;
  for (const auto& [file, level] : levels)
    for (const char* list : {"track", "elements"}) {
      if (!level.contains(list) || !level[list].is_array()) continue;
      const json& records = level[list];
      for (std::size_t i = 0; i + length <= records.size(); ++i) {
        std::string key = std::string(list) + ":";
        for (std::size_t k = 0; k < length; ++k) key += " | " + Shape(records[i + k]);
        auto& found = runs[key];
        if (found.empty() || found.back().file != file) found.push_back({file, list, i});
      }
    }
  return runs;
}

// The shared runs as messages: "Level_3.json /elements/4 and Level_9.json /elements/0: ...".
std::vector<std::string> SharedRuns(const std::map<std::string, json>& levels) {
  std::vector<std::string> shared;
  for (const auto& [key, runs] : RunsOf(levels, kLongestSharedRun + 1))
    if (runs.size() > 1)
      shared.push_back(runs[0].file + " /" + runs[0].list + "/" + std::to_string(runs[0].at) +
                       " and " + runs[1].file + " /" + runs[1].list + "/" +
                       std::to_string(runs[1].at) + ": " + key);
  return shared;
}

std::map<std::string, json> ShippedLevelFiles() {
  std::map<std::string, json> levels;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedData() / "Levels")) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    levels[entry.path().filename().string()] = json::parse(in, nullptr, false);
  }
  return levels;
}

TEST(LevelVariety, NoTwoShippedLevelsShareARunOfFourRecordsThatDifferOnlyInValues) {
  const auto levels = ShippedLevelFiles();
  ASSERT_GE(levels.size(), 20u);
  for (const std::string& run : SharedRuns(levels)) ADD_FAILURE() << run;
}

TEST(LevelVariety, ABlockCopiedWithNewValuesIsFoundWhereverItStands) {
  const json block = json::parse(R"([
      {"kind": "GateGroup", "position": [0, 0, 30], "gates": [{"type": "Range"}]},
      {"kind": "SpoolStack", "position": [2, 0, 50], "spoolCount": 3},
      {"kind": "PhaseStation", "position": [0, 0, 70], "fashionLevel": 1},
      {"kind": "Obstacle", "position": [1, 1, 90], "health": 2}])");
  json moved = block;
  for (json& record : moved) record["position"][2] = record["position"][2].get<float>() + 100;
  moved[1]["spoolCount"] = 5;
  const json other = {{"kind", "Finish"}};
  std::map<std::string, json> levels;
  levels["a"] = {{"elements", block}};
  levels["b"] = {{"elements", json::array({other, moved[0], moved[1], moved[2], moved[3]})}};
  const auto shared = SharedRuns(levels);
  ASSERT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared[0].rfind("a /elements/0 and b /elements/1: ", 0), 0u) << shared[0];

  // Three in a row, or a field more on one record, is not the same block.
  levels["b"]["elements"].erase(4);
  EXPECT_TRUE(SharedRuns(levels).empty());
  levels["b"]["elements"].push_back(moved[3]);
  levels["b"]["elements"][3]["slots"] = 4;
  EXPECT_TRUE(SharedRuns(levels).empty());
  // One level repeating itself is left to its designer.
  levels.erase("b");
  levels["a"]["elements"].insert(levels["a"]["elements"].end(), moved.begin(), moved.end());
  EXPECT_TRUE(SharedRuns(levels).empty());
}

}  // namespace
}  // namespace sr
