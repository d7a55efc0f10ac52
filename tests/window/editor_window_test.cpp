// The level editor and the dev mode's reload in the window program, as a designer uses them,
// under a virtual display (the test runs inside xvfb-run): real keys and mouse through the X
// server, on a shipped level copied into a data folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "window/window_program.h"

namespace sr {
namespace {

using namespace std::chrono_literals;
using nlohmann::ordered_json;
using test::RunShell;

const std::filesystem::path kShipped = std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data";
const std::string kCommand = SPOOLRUN_COMMAND;

// A copy of the shipped data folder, whose level 1 the test edits.
struct DataCopy {
  test::TempFolder folder;
  DataCopy() {
    std::filesystem::copy(kShipped, folder.path(), std::filesystem::copy_options::recursive);
  }
  [[nodiscard]] std::filesystem::path level() const {
    return folder.path() / "Levels" / "Level_1.json";
  }
  [[nodiscard]] std::string path() const { return folder.path().string(); }
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One element's line of a level file as JSON.
ordered_json Element(std::string line) {
  while (!line.empty() && (line.back() == ',' || line.back() == ' ')) line.pop_back();
  return ordered_json::parse(line, nullptr, false);
}

TEST(EditorWindow, EditingALevelMovesAGateRefusesAWrongValueUndoesAndSavesOnlyThatGate) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
  DataCopy data;
  test::TempFolder profile, logs;
  const std::string original = test::ReadBytes(data.level());
  test::WindowProgram play(
      {"play", "--edit", "Level_1", "--data", data.path(), "--profile", profile.path().string()},
      (logs / "editor.txt").string());
  ASSERT_TRUE(play.started());
  std::size_t at = 0;
  ASSERT_FALSE(play.Await(R"(editor: editing Levels/Level_1\.json)", at).empty()) << play.Errors();
  const std::string window = play.Window();
  ASSERT_FALSE(window.empty()) << play.Errors();
  const int width = play.WindowSize().width, height = play.WindowSize().height;
  ASSERT_GT(width, 800);

  // The bot plays the level from its start (Home) as the sim plays it with the same seed.
  ASSERT_TRUE(play.Do("key Home F6"));
  const std::smatch bot = play.Await(
      R"(the bot \(best, seed 24301\) from z 0\.0: won: (\d+) of (\d+) walls broken)", at);
  ASSERT_FALSE(bot.empty()) << play.Output();
  const int botWalls = std::stoi(bot[1]), botOf = std::stoi(bot[2]);
  {
    test::TempFolder out;
    const test::CommandResult sim =
        RunShell(kCommand + " sim --data '" + data.path() + "' --level 0 --seed 24301 --report '" +
                 (out / "r.json").string() + "' 2>&1");
    ASSERT_EQ(sim.status, 0) << sim.output;
    const auto report = nlohmann::json::parse(test::ReadBytes(out / "r.json"));
    EXPECT_EQ(report["levels"][0]["end"], "won");
    EXPECT_EQ(report["levels"][0]["wallsBroken"], botWalls);
    EXPECT_EQ(report["levels"][0]["walls"], botOf);
  }

  // N steps through the elements until the first gate group is selected and framed.
  std::string gate;
  for (int i = 0; i < 20 && gate.empty(); ++i) {
    ASSERT_TRUE(play.Do("key n"));
    const std::smatch selected = play.Await(R"(selected (/\w+/\d+) \((\w+)\))", at);
    ASSERT_FALSE(selected.empty()) << play.Output();
    if (selected[2] == "GateGroup") gate = selected[1];
  }
  ASSERT_FALSE(gate.empty()) << play.Output();

  // A drag from the middle of the view (where the gate group stands) up the screen moves it
  // along the track.
  const int panel = std::clamp(static_cast<int>(width * 0.36f), 300, 440);
  const int x = (width - panel) / 2, y = height / 2;
  ASSERT_TRUE(play.Drag(x, y, x, y - 70));
  const std::smatch moved =
      play.Await("moved " + gate + R"( \(GateGroup\) to x (-?[0-9.]+), z (-?[0-9.]+))", at);
  ASSERT_FALSE(moved.empty()) << play.Output();
  const double movedX = std::stod(moved[1]), movedZ = std::stod(moved[2]);

  // F2 puts the keyboard in the first field, the position's x: a value out of its range is
  // refused, one in it is set, and undo takes it back.
  ASSERT_TRUE(play.Do("key F2"));
  ASSERT_FALSE(play.Await("editing " + gate + "/position/0", at).empty())
      << play.Output() << play.Errors();
  ASSERT_TRUE(play.Do("type 200000"));
  ASSERT_TRUE(play.Do("key Return"));
  EXPECT_FALSE(
      play.Await("refused 200000 for " + gate + "/position/0: 200000 is out of range", at).empty())
      << play.Output();
  ASSERT_TRUE(play.Do("key F2"));
  ASSERT_FALSE(play.Await("editing " + gate + "/position/0", at).empty())
      << play.Output() << play.Errors();
  ASSERT_TRUE(play.Do("type 0.5"));
  ASSERT_TRUE(play.Do("key Return"));
  EXPECT_FALSE(play.Await("set " + gate + "/position/0 to 0\\.5", at).empty()) << play.Output();
  ASSERT_TRUE(play.Do("key ctrl+z"));
  EXPECT_FALSE(play.Await("undid: set " + gate + "/position/0 to 0\\.5", at).empty())
      << play.Output() << play.Errors();
  ASSERT_TRUE(play.Do("key ctrl+s"));
  ASSERT_FALSE(play.Await(R"(saved Levels/Level_1\.json)", at).empty()) << play.Output();
  EXPECT_EQ(play.Exit(60s), 0) << play.Errors();

  // The file differs in one line, the gate group's, and there only in its position.
  const std::vector<std::string> before = Lines(original),
                                 after = Lines(test::ReadBytes(data.level()));
  ASSERT_EQ(before.size(), after.size());
  std::vector<std::size_t> changed;
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != after[i]) changed.push_back(i);
  ASSERT_EQ(changed.size(), 1u) << test::ReadBytes(data.level());
  ordered_json was = Element(before[changed[0]]), now = Element(after[changed[0]]);
  ASSERT_EQ(now["kind"], "GateGroup");
  EXPECT_EQ(now["position"][0].get<double>(), movedX);
  EXPECT_EQ(now["position"][2].get<double>(), movedZ);
  EXPECT_GT(movedZ, was["position"][2].get<double>());
  was.erase("position");
  now.erase("position");
  EXPECT_EQ(now, was);

  // The saved level passes check and plays.
  const test::CommandResult check = RunShell(kCommand + " check '" + data.level().string() + "'");
  EXPECT_EQ(check.status, 0) << check.output;
  const test::CommandResult sim =
      RunShell(kCommand + " sim --data '" + data.path() + "' --level 0 2>&1");
  EXPECT_EQ(sim.status, 0) << sim.output;
}

TEST(DevWindow, ALevelSavedWhileItPlaysReloadsAndABrokenOneShowsItsProblemAndKeepsRunning) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "runs under xvfb-run";
  DataCopy data;
  test::TempFolder profile, logs;
  test::WindowProgram play(
      {"play", "--dev", "--data", data.path(), "--profile", profile.path().string()},
      (logs / "dev.txt").string());
  ASSERT_TRUE(play.started());
  ASSERT_FALSE(play.Window().empty()) << play.Errors();
  ASSERT_TRUE(play.Do("key Return"));  // dev mode: Enter starts the run
  std::this_thread::sleep_for(1s);

  std::size_t at = 0;
  // The first gate's value one further from zero, then the level end's wall money below its
  // range: whatever the shipped values are.
  const auto first = [](const std::string& text, const std::string& pattern,
                        const std::string& with) {
    return std::regex_replace(text, std::regex(pattern), with,
                              std::regex_constants::format_first_only);
  };
  std::string text = test::ReadBytes(data.level());
  std::smatch value;
  ASSERT_TRUE(std::regex_search(text, value, std::regex(R"("value": (-?\d+))")));
  const int was = std::stoi(value[1]);
  text =
      first(text, R"("value": -?\d+)", "\"value\": " + std::to_string(was < 0 ? was - 1 : was + 1));
  test::WriteBytes(data.level(), text);
  const std::smatch reloaded =
      play.Await(R"(reloaded Levels/Level_1\.json, the runner at z ([0-9.]+))", at, 30s);
  ASSERT_FALSE(reloaded.empty()) << play.Output() << play.Errors();
  const double reloadedAt = std::stod(reloaded[1]);
  EXPECT_GT(reloadedAt, 0);

  ASSERT_NE(text.find("\"moneyPerWall\": "), std::string::npos);
  text = first(text, R"("moneyPerWall": [0-9.]+)", "\"moneyPerWall\": -25");
  test::WriteBytes(data.level(), text);
  EXPECT_FALSE(
      play.Await(R"(Levels/Level_1\.json was saved with 1 problem\(s\); the level keeps running)",
                 at, 30s)
          .empty())
      << play.Output();
  EXPECT_FALSE(play.Await(R"(/elements/\d+/moneyPerWall: -25 is out of range)", at).empty());
  std::this_thread::sleep_for(1s);
  EXPECT_EQ(play.Exit(60s), 0) << play.Errors();
  const std::string out = play.Output();
  std::smatch summary;
  ASSERT_TRUE(std::regex_search(out, summary, std::regex(R"(runner at x -?[0-9.]+, z ([0-9.]+))")))
      << out;
  // The old level ran on past the place of the reload.
  EXPECT_GT(std::stod(summary[1]), reloadedAt);
}

}  // namespace
}  // namespace sr
