/*
 * Runs LevelInspection over fixture levels and one inline level, holding its problems against
 * those of CheckContent and its measurements against known numbers. Inspect passes a fixture's
 * bytes under a "Levels/" name, while CheckContent is given the full path, so the same finding
 * opens differently on each side; AfterName cuts either opening off before the two are compared.
 * Elements, problems and the runner's way are then tied together through JSON pointers such as
 * "/elements/2".
 */
#include "content/levels/level_inspection.h"

#include <gtest/gtest.h>

#include "content/checks/content_check.h"
#include "platform/storage/temp_folder.h"
#include "support/game_world.h"

namespace sr {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "tests" / "content" / "fixtures" / "Levels";

LevelInspection Inspect(const std::filesystem::path& file) {
  return LevelInspection::Of(test::ReadBytes(file), "Levels/" + file.filename().string(),
                             ShippedData());
}

// What a finding says after the file's name.
std::string AfterName(const std::string& finding, const std::string& name) {
  return finding.rfind(name, 0) == 0 ? finding.substr(name.size()) : finding;
}

TEST(LevelInspection, FindsWhatCheckFindsInTheFile) {
  for (const char* name : {"Level_Blocked.json", "Level_GateOnStation.json",
                           "Level_TwoLevelEnds.json", "Level_LateSpool.json"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = kFixtures / name;
    const LevelInspection found = Inspect(file);
    // On the designer values a lone level file is checked on.
    const std::vector<std::string> checked = CheckContent({file}, nullptr, ShippedData());
    // Two empty lists would agree without testing anything, so each fixture must yield a problem.
    // The sizes are asserted next because the loop indexes both lists, which must also agree in
    // order.
    ASSERT_FALSE(checked.empty());
    ASSERT_EQ(found.problems.size(), checked.size());
    for (std::size_t i = 0; i < checked.size(); ++i)
      EXPECT_EQ(AfterName(found.problems[i], "Levels/" + std::string(name)),
                AfterName(checked[i], file.string()));
  }
}

TEST(LevelInspection, MeasuresPartsMovesVolumesAndTheWayOfALevel) {
  const LevelInspection found = Inspect(kFixtures / "Level_Parts.json");
  EXPECT_TRUE(found.problems.empty());
  ASSERT_TRUE(found.way);
  EXPECT_TRUE(found.way->reachesEnd);
  bool trap = false, gates = false, station = false;
  for (const LevelInspection::Element& e : found.elements) {
    SCOPED_TRACE(e.pointer);
    // A pointer below an element leads back to that element: "/elements/3/x" gives the same answer
    // as "/elements/3".
    EXPECT_EQ(found.ElementAt(e.pointer + "/x"), found.ElementAt(e.pointer));
    if (e.kind == "Trap" && !trap) {
      trap = true;
      ASSERT_EQ(e.parts.size(), 1u);
      ASSERT_EQ(e.parts[0].moves.size(), 2u);
      EXPECT_NEAR(e.parts[0].moves[0].to.x - e.parts[0].moves[0].from.x, 5, 1e-4);
      // The part moves 5 along x, so its swept box is wider than the one at rest by about that
      // much; 4.9 leaves room for rounding.
      EXPECT_GT(e.parts[0].swept.Size().x, e.parts[0].atRest.Size().x + 4.9f);
    }
    if (e.kind == "GateGroup" && !gates) {
      gates = true;
      ASSERT_GE(e.parts.size(), 2u);
      for (std::size_t i = 0; i < e.parts.size(); ++i)
        EXPECT_EQ(e.parts[i].label, "StatGate " + std::to_string(i + 1));
    }
    if (e.kind == "PhaseStation") {
      station = true;
      EXPECT_TRUE(std::any_of(e.volumes.begin(), e.volumes.end(),
                              [](const LevelInspection::Volume& v) { return v.trigger; }));
    }
  }
  // The checks above sit behind tests of the kind, so without this a level lacking one of the
  // three would pass unmeasured.
  EXPECT_TRUE(trap && gates && station);
  EXPECT_FALSE(found.ElementAt("/elements/999"));
  EXPECT_FALSE(found.ElementAt("/name"));
}

TEST(LevelInspection, NamesWhatClosesTheRunnersWay) {
  const LevelInspection found = Inspect(kFixtures / "Level_Blocked.json");
  ASSERT_TRUE(found.way);
  EXPECT_FALSE(found.way->reachesEnd);
  // wayClosedBy holds indices into elements, so it must have an entry before the lines below use
  // it.
  ASSERT_EQ(found.wayClosedBy.size(), 1u);
  EXPECT_EQ(found.elements[found.wayClosedBy[0]].kind, "Obstacle");
  EXPECT_EQ(LevelInspection::PointerOf(found.problems[0], "Levels/Level_Blocked.json"),
            found.elements[found.wayClosedBy[0]].pointer);
}

TEST(LevelInspection, BuildsNothingOfALevelWithContentProblems) {
  const LevelInspection found =
      LevelInspection::Of(R"({"elements": [{"kind": "LevelEnd", "moneyPerWall": -1}]})",
                          "Levels/Level_X.json", ShippedData());
  ASSERT_EQ(found.problems.size(), 1u);
  EXPECT_EQ(LevelInspection::PointerOf(found.problems[0], "Levels/Level_X.json"),
            "/elements/0/moneyPerWall");
  EXPECT_TRUE(found.elements.empty());
}

}  // namespace
}  // namespace sr
