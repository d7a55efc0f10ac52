/*
 * Feeds levels to CheckContent and looks for the problems and warnings it should report, by
 * fragments of their text. The levels come from three places: the shipped data, which must give no
 * findings at all, fixture files that each break a rule, and short JSON texts that the LevelLayout
 * fixture writes to a temporary folder. Problems are the returned list and warnings go to an
 * optional second list, so a test can require one and rule out the other. Element numbers in the
 * expected texts depend on the order in which a level lists its elements.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <fstream>

#include "content/checks/content_check.h"
#include "support/game_world.h"

namespace sr {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "tests" / "content" / "fixtures" / "Levels";

bool Has(const std::vector<std::string>& lines, const std::string& fragment) {
  for (const auto& l : lines)
    if (l.find(fragment) != std::string::npos) return true;
  return false;
}

// Gives each test an empty "Levels" folder under a name holding the process id, so test programs
// running at the same time do not share it. Tests in one process reuse the path, which is why
// TearDown has to clear it.
class LevelLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = std::filesystem::temp_directory_path() /
             ("spoolrun_layout_" + std::to_string(::getpid())) / "Levels";
    std::filesystem::create_directories(folder);
  }
  // The folder is the inner "Levels", so its parent is removed to take the process's own folder
  // along with it.
  void TearDown() override { std::filesystem::remove_all(folder.parent_path()); }

  // Checks a level made of a 100-unit floor, a level end and `elements`.
  std::vector<std::string> Check(const std::string& elements,
                                 std::vector<std::string>* warnings = nullptr) {
    // The level end takes index 0, so the first element passed in is "/elements/1". The text
    // before `elements` ends in a comma, so at least one element must be given. The floor is
    // centred at z 50 with a length of 100 and a width of 10, covering z 0 to 100 and x -5 to 5.
    const auto file = folder / "Level_T.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before CheckContent opens the file.
    std::ofstream(file) << R"({"track": [{"kind": "Floor", "position": [0, -0.5, 50],
        "scale": [10, 1, 100]}], "elements": [{"kind": "LevelEnd", "position": [0, 0, 100]}, )"
                        << elements << "]}";
    return CheckContent({file}, warnings, ShippedData());
  }
  std::filesystem::path folder;
};

TEST_F(LevelLayout, ShippedLevelsKeepTheRules) {
  std::vector<std::string> warnings;
  // Shipped levels are held to more than the fixtures: a warning fails the test just as a problem
  // does, and each is reported as its own failure.
  for (const auto& p : CheckContent({ShippedData()}, &warnings)) ADD_FAILURE() << p;
  for (const auto& w : warnings) ADD_FAILURE() << "warning: " << w;
}

TEST_F(LevelLayout, AStackSpoolArrivingAfterTheRunnerIsFlagged) {
  // The boost of the forward floor piece brings the runner to the station before the spool.
  const auto problems = CheckContent({kFixtures / "Level_LateSpool.json"}, nullptr, ShippedData());
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(Has(problems,
                  "Level_LateSpool.json: /elements/0: its spool reaches the rope area "
                  "of the nearest station (/elements/2)"));
  EXPECT_TRUE(Has(problems, "after the runner"));
}

TEST_F(LevelLayout, EachRuleNamesTheElement) {
  const std::string station = R"({"kind": "PhaseStation", "position": [0, 0, 60], "slots": 1})";
  const std::string stack = R"({"kind": "SpoolStack", "position": [-2.5, 0, 56]})";
  // Each level breaks a rule by its positions or by what it lacks. A stack at z 70 has its station
  // behind it at z 60, two stacks want the one slot of a station, and an obstacle at z 130 is past
  // the floor's end at z 100.
  struct Case {
    std::string elements, error;
  } cases[] = {
      {stack, "/elements/1: a stack's spool needs a phase station"},
      {station + ", " + R"({"kind": "SpoolStack", "position": [-2.5, 0, 70]})",
       "/elements/2: its spool would ride to the nearest station (/elements/1), which stands "
       "behind"},
      {station + ", " + stack + ", " + stack,
       "/elements/1: 2 stack spools ride to this station but its rope area has 1 slots"},
      {R"({"kind": "GateGroup", "position": [0, 0, 30], "gates": [{"x": -1, "type": "Range"},
          {"x": 1, "type": "Damage"}]})",
       "/elements/1: gates 0 and 1 overlap"},
      {R"({"kind": "GateGroup", "position": [0, 0, 30], "gates": [{"x": 4, "type": "Range"}]})",
       "/elements/1: gate 0 reaches off the track"},
      {R"({"kind": "Obstacle", "position": [0, 1, 130]})", "/elements/1: stands off the track"},
      {R"({"kind": "DressStand", "position": [0, 0, 20], "fillAmounts": [5],
          "dressColors": [[1, 1, 1]]})",
       "/elements/1: a dress stand sends its dresses to a phase station"},
  };
  for (const Case& c : cases) {
    const auto problems = Check(c.elements);
    std::string found;
    for (const auto& p : problems) found += "\n" + p;
    EXPECT_TRUE(Has(problems, c.error)) << c.elements << found;
  }
  // The counterexample: the same station and a single stack at z 56 give no problem, so neither is
  // at fault by itself in the cases above.
  EXPECT_TRUE(Check(station + ", " + stack).empty());
}

TEST_F(LevelLayout, DesignerChoicesAreWarnings) {
  // Six stacks, side by side in pairs.
  std::string stacks;
  // Even i stands left and odd i right, and each pair is 2 further on: i = 3 gives x 2.5 and z 52.
  // Each entry ends in a comma because more elements follow.
  for (int i = 0; i < 6; ++i)
    stacks += R"({"kind": "SpoolStack", "position": [)" + std::string(i % 2 ? "2.5" : "-2.5") +
              ", 0, " + std::to_string(50 + 2 * (i / 2)) + "]}, ";
  std::vector<std::string> warnings;
  // After the level end at 0 and the stacks at 1 to 6, the stations are 7 and 8 and the stand is
  // 9. Six slots hold all six spools, so the slot rule stays quiet while the character's limit of
  // 5 is passed.
  const auto problems =
      Check(stacks + R"({"kind": "PhaseStation", "position": [0, 0, 60], "slots": 6},
                        {"kind": "PhaseStation", "position": [0, 0, 10]},
                        {"kind": "DressStand", "position": [0, 0, 20], "fillAmounts": [5],
                         "dressColors": [[1, 1, 1]]})",
            &warnings);
  for (const auto& p : problems) ADD_FAILURE() << p;
  EXPECT_TRUE(
      Has(warnings, "6 spools from stacks and spool gates but the character takes at most 5"));
  EXPECT_TRUE(Has(warnings, "/elements/9: its dresses ride to the station at /elements/8"));
}

// Of two stations equally near a dress stand, its dresses ride to the one listed first, as in the
// game; here only the first one listed behind the stand is a designer's warning.
TEST_F(LevelLayout, OfEquallyNearStationsTheFirstListedIsTheOneTheDressesRideTo) {
  // Short belts: the dress belts end 4 past each station, 20 from the stand either way.
  const std::string ahead = R"({"kind": "PhaseStation", "position": [0, 0, 60], "beltLength": 4})";
  const std::string behind = R"({"kind": "PhaseStation", "position": [0, 0, 20], "beltLength": 4})";
  const std::string stand = R"({"kind": "DressStand", "position": [0, 0, 44], "fillAmounts": [5],
                                "dressColors": [[1, 1, 1]]})";
  struct Case {
    std::string elements;
    bool warned;
  } cases[] = {{ahead + ", " + behind + ", " + stand, false},
               {behind + ", " + ahead + ", " + stand, true}};
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    for (const auto& p : Check(c.elements, &warnings)) ADD_FAILURE() << p;
    EXPECT_EQ(Has(warnings, "its dresses ride to the station"), c.warned) << c.elements;
    // In this order the station behind is element 1, straight after the level end, and the stand
    // is element 3.
    if (c.warned) {
      EXPECT_TRUE(Has(warnings, "/elements/3: its dresses ride to the station at /elements/1"));
    }
  }
}

TEST_F(LevelLayout, NewLevelFieldsAreReadWithTheirErrors) {
  const auto file = folder / "Level_F.json";
  // Written directly because Check has no place for a "character" object. The level has no track
  // or level end, so the test looks for its three findings and does not count the rest.
  std::ofstream(file) << R"({"character": {"placeholderSlots": -1, "slots": 2}, "elements": [
      {"kind": "GateGroup", "gates": [{"type": "Range", "movement": {"hasIdleMovement": true,
       "target": [2, 0, 0]}}]}]})";
  const auto problems = CheckContent({file}, nullptr, ShippedData());
  EXPECT_TRUE(
      Has(problems, "Level_F.json: /character/placeholderSlots: -1 is out of range (0 to 16)"));
  EXPECT_TRUE(Has(problems, "Level_F.json: /character/slots: unknown field"));
  EXPECT_TRUE(Has(problems, "/elements/0/gates/0/movement/targetTime: an idle movement needs"));
}

// What breaks a level, one fixture per rule: each is exactly one problem (or warning) naming the
// element.
TEST_F(LevelLayout, WhatBreaksALevelIsOneProblemNamingTheElement) {
  // A fragment in `problems` that starts with "/elements/" stands for a problem of its own;
  // another one is further text to be found in the problems. Each entry in `warnings` stands for
  // one whole warning.
  struct Case {
    const char* fixture;
    std::vector<std::string> problems;
    std::vector<std::string> warnings = {};
  };
  // The numbers in the texts follow from the geometry. A runner 1.0 wide whose middle steers from
  // x -4.0 to 4.0 covers -4.5 to 4.5, so a gate from x 6.0 is out of reach. In MovingOverlap the
  // ranges 44.5 to 57.5 and 57.2 to 58.8 share z 57.2 to 57.5.
  const Case cases[] = {
      {"Blocked",
       {"/elements/2: closes the runner's way to the Finish: no runner 1.0 wide, steering within "
        "x -4.0 to 4.0, gets past it (z 59.5 to 60.5, movement included; it knocks the runner back "
        "and never breaks)"}},
      {"NarrowGap",
       {"/elements/1: closes the runner's way to the Finish", "together with /elements/2"}},
      {"SweepingTrap", {"/elements/1: closes the runner's way to the Finish"}},
      {"SawAcross",
       {"/elements/1: closes the runner's way to the Finish", "touching it loses the run"}},
      {"StrongBarrier",
       {"/elements/1: closes the runner's way to the Finish"},
       {"/elements/1: its health of 1000000000.0 can never be shot down"}},
      {"GatePastFinish",
       {"/elements/2: stands past the Finish (z 99.8 to 100.2, the Finish at z "
        "89.5): the run is over before it"}},
      {"GateOnStation", {"/elements/3: StatGate 1: overlaps /elements/2 (PhaseStation)"}},
      {"MovingOverlap",
       {"/elements/3: overlaps /elements/1 (SpoolStack) (z 44.5 to 57.5 against z 57.2 to 58.8, "
        "movement included)"}},
      {"BehindStart", {"/elements/1: stands behind the runner's start"}},
      {"OutOfReach",
       {"/elements/1: StatGate 2: lies beyond the runner's reach (x 6.0 to 8.0; the runner covers "
        "x -4.5 to 4.5)",
        "/elements/2: lies beyond the shots' line"}},
      {"NeverMet",
       {},
       {"/elements/1: StatGate 1: asks for fashion level 999.0, which no player holds there",
        "/elements/1: StatGate 2: its lock of 1000000000.0 can never be shot open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fixture);
    const std::string file = std::string("Level_") + c.fixture + ".json";
    std::vector<std::string> warnings;
    const auto problems = CheckContent({kFixtures / file}, &warnings, ShippedData());
    std::string found;
    for (const auto& p : problems) found += "\n" + p;
    for (const auto& w : warnings) found += "\nwarning: " + w;
    // One line per element named; a line may be checked by more than one fragment.
    std::size_t named = 0;
    for (const std::string& fragment : c.problems) {
      EXPECT_TRUE(Has(problems, file + ": " + fragment) || Has(problems, fragment))
          << fragment << found;
      // NarrowGap gives two fragments but only the first starts with "/elements/", so one problem
      // is expected; OutOfReach gives two such fragments and expects two. An extra problem
      // therefore fails the test even when every fragment is found.
      named += fragment.rfind("/elements/", 0) == 0;
    }
    EXPECT_EQ(problems.size(), named) << found;
    EXPECT_EQ(warnings.size(), c.warnings.size()) << found;
    for (const std::string& fragment : c.warnings)
      EXPECT_TRUE(Has(warnings, file + ": " + fragment)) << fragment << found;
  }
}

}  // namespace
}  // namespace sr
