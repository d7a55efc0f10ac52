/*
 * Builds a finish road inside the running game scene from a stored comma-separated list of wall
 * healths, then checks its layout, its walls and how a run ends on it. Build stores the list,
 * Place turns JSON into a scene object, and one frame lays the pieces. From there a test inspects
 * the children by position, hits walls directly, or starts the game and lets simulated time carry
 * the runner forward. Settings and the random generator are shared state, so a test prepares them
 * before calling Build.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "economy_ui/ex_currency_manager.h"
#include "framework/dp_manager.h"
#include "framework/event_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "support/game_world.h"
#include "track/fin_wall.h"
#include "track/level_end.h"
#include "track/level_end_fashion_door_controller.h"

namespace sr {
namespace {

// The real game scene with the level's own content hidden, so a level end placed by the test
// stands alone ahead of the runner.
class Road : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    if (GameObject* level = CurrentScene().Find("Level_1")) level->SetActive(false);
    game = EX_GameManager::Instance();
    runner = game->player.get();
  }

  // Places a "LevelEnd" element (extra JSON fields in `fields`) at `z`; the road builds on the
  // next frame.
  LevelEnd& Place(float z, const std::string& fields = "") {
    ContentFile file("Levels/Level_Test.json");
    // `fields` goes in without braces, so `"WallArmor": true` yields {"kind": "LevelEnd",
    // "WallArmor": true}. This helper reports with EXPECT and ADD_FAILURE because gtest's ASSERT
    // macros need a function that returns void.
    EXPECT_TRUE(file.Parse(R"({"kind": "LevelEnd")" + (fields.empty() ? "" : ", " + fields) + "}"));
    const ElementBuilder build = FindElementKind("LevelEnd")(Fields(file, file.root(), ""));
    for (const std::string& p : file.problems()) ADD_FAILURE() << p;
    Scene& scene = CurrentScene();
    scene.BeginBuild();
    GameObject& object = scene.CreateObject("LevelEnd");
    object.transform().position({0, 0, z});
    build(object);
    scene.EndBuild();
    return *object.Get<LevelEnd>();
  }

  // The list must be in the settings before the frame runs, since that frame creates the rows.
  LevelEnd& Build(const std::string& healths, float z = 0, const std::string& fields = "") {
    Settings().SetString("LevelEndWallHealths", healths);
    LevelEnd& road = Place(z, fields);
    world.Frames(1);
    return road;
  }

  // The road's pieces in order, as (template name, local z); the flag is left out.
  static std::vector<std::pair<std::string, float>> Pieces(const LevelEnd& road) {
    // The flag is itself a child of the road, at index 0, so positions here are one less than the
    // GetChild index: Pieces()[1] is GetChild(2).
    std::vector<std::pair<std::string, float>> out;
    for (const Transform* child : road.transform().children())
      if (child->gameObject().name() != "HighScoreFlag")
        out.emplace_back(child->gameObject().name(), child->localPosition().z);
    return out;
  }

  // Walls come in road order, three to a row, so a wall's index is row * 3 + lane and lane 1 is
  // the centre. Inactive walls are included, which keeps these indexes right after walls break.
  static std::vector<FinWall*> Walls(const LevelEnd& road) {
    std::vector<FinWall*> walls;
    road.gameObject().GetAllInChildren(walls, true);
    return walls;
  }

  // Finds the painted part by child index, not by name. Decoration picks siblings of the same
  // part, so a reordered wall template breaks both helpers.
  static Renderer& Paint(const FinWall& wall) {
    return *wall.transform().GetChild(1)->GetChild(4)->GetChild(0)->gameObject().Get<Renderer>();
  }
  static GameObject& Decoration(const FinWall& wall, int index) {
    return wall.transform().GetChild(1)->GetChild(4)->GetChild(index)->gameObject();
  }

  void Play() { game->StartGame(); }

  GameWorld world;
  EX_GameManager* game = nullptr;
  PlayerController* runner = nullptr;
};

TEST_F(Road, DefaultListLaysRowsDoorsAndTheEndPieceAlongTheRoad) {
  world.memory_.SetFloat("FinishWallDistance", 10);  // the code default; game.json sets its own
  const LevelEnd& road = Build(DPManager::kDefaultLevelEndWallHealths, 40);
  EXPECT_EQ(game->levelEnd.get(), &road);
  EXPECT_EQ(road.count, 30);

  const auto pieces = Pieces(road);
  // One bare first piece, 30 rows, 5 doors and the end piece. A door takes a full 10-unit slot of
  // its own, which moves row 5 from 65 to 75. The end follows 35 such slots, so it stands at 15 +
  // 35 * 10 = 365.
  ASSERT_EQ(pieces.size(), 1u + 30 + 5 + 1);
  EXPECT_EQ(pieces.front(), std::make_pair(std::string("FinRoad"), 5.0f));
  const std::vector<std::pair<std::string, float>> start{
      {"FinRoad", 15}, {"FinRoad", 25}, {"FinRoad", 35},
      {"FinRoad", 45}, {"FinRoad", 55}, {"LevelEndFashionDoor", 65},
      {"FinRoad", 75}};
  for (std::size_t i = 0; i < start.size(); ++i) EXPECT_EQ(pieces[i + 1], start[i]) << i;
  EXPECT_EQ(pieces.back(), std::make_pair(std::string("FinEnd"), 365.0f));
  EXPECT_EQ(road.transform().GetChild(1)->GetChild(1), nullptr) << "the first piece has no walls";

  // Doors stand before rows 5, 10, ... 25 and demand the scores at indexes 1 to 5.
  std::vector<LevelEndFashionDoorController*> doors;
  road.gameObject().GetAllInChildren(doors);
  ASSERT_EQ(doors.size(), 5u);
  for (std::size_t i = 0; i < doors.size(); ++i)
    EXPECT_EQ(doors[i]->fashionLevel(), game->levelEndFashionScores.at(i + 1));

  const auto walls = Walls(road);
  ASSERT_EQ(walls.size(), 30u * 3);
  const FinWall& firstRow = *walls.front();
  const FinWall& rowFifteen = *walls[15 * 3];
  const FinWall& lastRow = *walls.back();
  // The colour changes every five rows: row 0 wears Materials[0] and row 29 wears Materials[29 /
  // 5], which is Materials[5].
  EXPECT_EQ(Paint(firstRow).material().color, road.Materials[0].color);
  EXPECT_EQ(Paint(lastRow).material().color, road.Materials[5].color);
  EXPECT_FALSE(Decoration(firstRow, 1).activeSelf());
  EXPECT_TRUE(Decoration(rowFifteen, 1).activeSelf());
  EXPECT_FALSE(Decoration(rowFifteen, 2).activeSelf());
  EXPECT_TRUE(Decoration(lastRow, 2).activeSelf());
  EXPECT_EQ(lastRow.WallHealth(), 50000);
  EXPECT_EQ(lastRow.WallHealthText->text, EX_CurrencyManager::MoneyToText(50000));
}

TEST_F(Road, ListEntriesDecideRowsAndDoors) {
  // Blank entries make no row, so "5,,7" gives 2. A door needs a row behind it: five entries have
  // none at index 5 and get no door, six get one.
  const struct {
    const char* list;
    int rows;
    int doors;
  } cases[] = {
      {"5,,7", 2, 0}, {",1,", 1, 0}, {"", 0, 0}, {"1,2,3,4,5", 5, 0}, {"1,2,3,4,5,6", 6, 1},
  };
  for (const auto& c : cases) {
    const LevelEnd& road = Build(c.list);
    std::vector<LevelEndFashionDoorController*> doors;
    road.gameObject().GetAllInChildren(doors);
    EXPECT_EQ(road.count, c.rows) << c.list;
    EXPECT_EQ(Walls(road).size(), static_cast<std::size_t>(c.rows) * 3) << c.list;
    EXPECT_EQ(doors.size(), static_cast<std::size_t>(c.doors)) << c.list;
    Destroy(road.gameObject());
    world.Frames(1);
  }
}

TEST_F(Road, RowLengthComesFromTheStoreAndTheFirstPieceTilesToMatch) {
  Settings().SetFloat("FinishWallDistance", 20);
  const LevelEnd& road = Build("1,2");
  // With F = 20 the first piece keeps its length of 10, the first row is centred at 10 + 20 / 2 =
  // 20, the next at 40 and the end piece at 60.
  const auto pieces = Pieces(road);
  ASSERT_EQ(pieces.size(), 4u);
  EXPECT_EQ(pieces[1].second, 20);  // 10 + F / 2
  EXPECT_EQ(pieces[2].second, 40);
  EXPECT_EQ(pieces[3].second, 60);
  const Renderer& first = *road.transform().GetChild(1)->GetChild(0)->gameObject().Get<Renderer>();
  EXPECT_EQ(first.transform().localScale(), Vec3(9, 1, 10));
  // The first piece is half as long as a row, so it takes 10 / 20 = 0.5 of the texture along the
  // road; a full repeat would look squeezed beside the rows.
  EXPECT_EQ(first.materials.front().mainTextureScale, Vec2(1, -0.5f));
  const Renderer& row = *road.transform().GetChild(2)->GetChild(0)->gameObject().Get<Renderer>();
  EXPECT_EQ(row.transform().localScale(), Vec3(9, 1, 20));
}

TEST_F(Road, EndCounterScalesHealthAndArmourAddsHalfTruncated) {
  // EndCounter multiplies the listed health: 11 * 3 = 33. Armour adds half, 33 + 16.5 = 49.5, and
  // the fraction is dropped, giving 49.
  Settings().SetInt("EndCounter", 3);
  const LevelEnd& armoured = Build("11,11,11,11", 0, R"("WallArmor": true)");
  int plain = 0, withArmor = 0;
  for (const FinWall* wall : Walls(armoured)) {
    if (wall->Armor->activeSelf()) {
      ++withArmor;
      EXPECT_EQ(wall->WallHealth(), 49);
    } else {
      ++plain;
      EXPECT_EQ(wall->WallHealth(), 33);
    }
  }
  EXPECT_GT(withArmor, 0);
  EXPECT_GT(plain, 0);
  Destroy(armoured.gameObject());
  world.Frames(1);

  // Without the switch no wall is armoured, yet every wall still draws its number.
  Random expected = Rng();
  const LevelEnd& bare = Build("11,11");
  for (const FinWall* wall : Walls(bare)) {
    EXPECT_FALSE(wall->Armor->activeSelf());
    EXPECT_EQ(wall->WallHealth(), 33);
  }
  // `expected` was copied from the generator before the build. Moving it on by 2 rows * 3 walls =
  // 6 draws and then getting the same next number shows that the build used six as well, so
  // switching armour off leaves later random results unchanged.
  for (int i = 0; i < 6; ++i) (void)expected.Range(0, 2);
  EXPECT_EQ(Rng().Range(0, 1000000), expected.Range(0, 1000000));
}

// Each wall draws 0 or 1 in road order; armour goes on the walls that draw 0.
TEST_F(Road, ArmourGoesOnExactlyTheWallsThatDrawZero) {
  Settings().SetInt("EndCounter", 3);
  Rng().Script({0, 1, 1, 0, 0, 1});
  const LevelEnd& road = Build("11,11", 0, R"("WallArmor": true)");
  EXPECT_EQ(Rng().ScriptedLeft(), 0u);
  std::vector<bool> armoured;
  std::vector<float> health;
  for (const FinWall* wall : Walls(road)) {
    armoured.push_back(wall->Armor->activeSelf());
    health.push_back(wall->WallHealth());
  }
  EXPECT_EQ(armoured, (std::vector<bool>{true, false, false, true, true, false}));
  EXPECT_EQ(health, (std::vector<float>{49, 33, 33, 49, 49, 33}));
}

TEST_F(Road, AnEntryThatIsNotAnIntegerIsReportedAndLeftOut) {
  LogCapture log;
  // Spaces around an entry and a leading plus are accepted, so 3, 4 and 5 stay. "x" is no number
  // and 99999999999 exceeds the int range; both are dropped, and one message lists them together.
  const LevelEnd& road = Build("3, 4 ,x,99999999999,+5");
  EXPECT_EQ(road.count, 3);
  EXPECT_EQ(Walls(road).back()->WallHealth(), 5);
  EXPECT_EQ(log.Count("LevelEndWallHealths"), 1);
  EXPECT_EQ(log.Count("\"x\", \"99999999999\""), 1);
}

TEST_F(Road, TooFewWallColoursAreReportedAndTheLastOneIsReused) {
  LogCapture log;
  // Six rows are the fewest that reach the second colour: rows 0 to 4 use Materials[0], and row 5
  // asks for Materials[1], which this one-entry list lacks.
  const LevelEnd& road = Build("1,1,1,1,1,1", 0, R"("Materials": [[1, 0, 0]])");
  EXPECT_EQ(Paint(*Walls(road).back()).material().color, Color(1, 0, 0, 1));
  EXPECT_EQ(log.Count("Materials[1] is out of range"), 1);
}

TEST_F(Road, AShotWearsTheWallDownAndZeroBreaksItDroppingTheMoney) {
  FinWall& wall = *Walls(Build("4"))[0];
  GameObject& money = *wall.WallMoney;
  wall.Hit(1.5f);
  EXPECT_EQ(wall.WallHealth(), 2.5f);
  EXPECT_EQ(wall.WallHealthText->text, EX_CurrencyManager::MoneyToText(2.5f));
  world.Seconds(0.3f);
  EXPECT_EQ(money.transform().localPosition(), Vec3(0, 1.5f, 0)) << "the hop lands where it began";
  EXPECT_EQ(money.transform().parent(), &wall.transform());

  world.haptics.Clear();
  const float wallY = wall.transform().position().y;
  wall.Hit(10);
  EXPECT_EQ(wall.WallHealth(), 0) << "health never goes below 0";
  // The collider goes off and the money is detached within the same hit. As a child, the money
  // would be hidden with the wall, which goes inactive after sinking 3 units.
  EXPECT_FALSE(wall.gameObject().Get<BoxCollider>()->enabled());
  EXPECT_EQ(money.transform().parent(), nullptr);
  EXPECT_TRUE(wall.gameObject().activeSelf());
  world.Seconds(0.15f);
  EXPECT_FALSE(wall.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(wall.transform().position().y, wallY - 3);
  ASSERT_EQ(world.haptics.calls().size(), 1u);
  EXPECT_EQ(world.haptics.calls()[0], HapticCall::Constant(0.5f, 0.1f, 0.2f));
  world.Seconds(0.15f);
  EXPECT_FLOAT_EQ(money.transform().position().y, 1);
  EXPECT_TRUE(money.activeSelf());
}

TEST_F(Road, HealthStaysWithinTheIntRange) {
  FinWall& wall = *Walls(Build("1"))[0];
  // A negative hit raises the health, which makes the upper limit reachable. 2147483647 has no
  // exact float and the nearest one is 2147483648, hence the expected value.
  wall.Hit(-1e12f);
  EXPECT_EQ(wall.WallHealth(), 2147483648.0f);
}

int g_hitWall = 0;
void CountHitWall() {
  ++g_hitWall;
}

TEST_F(Road, RunningIntoAStandingWallEndsTheRunAndMarksTheHighScore) {
  const float startZ = runner->transform().position().z;
  const LevelEnd& road = Build("1000000", startZ + 2);
  ASSERT_FALSE(road.HighScoreFlag->activeSelf()) << "no stored high score, no flag";
  FinWall& wall = *Walls(road)[1];

  g_hitWall = 0;
  EventManager::OnplayerHitFinWall.Add(&CountHitWall);
  Play();
  while (runner->canShoot && GameTime().time < 5) world.Frames(1);
  // Unregistered ahead of the ASSERT, which could otherwise leave the test with the callback still
  // on the event.
  EventManager::OnplayerHitFinWall.Remove(&CountHitWall);
  ASSERT_FALSE(runner->canShoot);
  EXPECT_EQ(g_hitWall, 1);
  EXPECT_TRUE(runner->playerRb->isKinematic);
  EXPECT_FALSE(wall.gameObject().Get<BoxCollider>()->enabled());
  EXPECT_GT(wall.WallHealth(), 0);
  const float stoppedZ = runner->transform().position().z;
  EXPECT_FLOAT_EQ(Settings().GetFloat("HighScoreZ"), stoppedZ - road.transform().position().z);

  // The waits add up from the moment of the hit: no flag at 0.05 s, flag shown and rising at 0.15
  // s, in place at 0.55 s, still playing at 1.4 s, won at 1.6 s. Changing one wait shifts the
  // checks after it.
  world.Seconds(0.05f);
  EXPECT_FALSE(road.HighScoreFlag->activeSelf());
  world.Seconds(0.1f);
  EXPECT_TRUE(road.HighScoreFlag->activeSelf()) << "a first high score shows 0.1 s later";
  EXPECT_TRUE(Tweens().IsRunning("HSFlagUp"));
  world.Seconds(0.4f);
  EXPECT_EQ(road.HighScoreFlag->transform().position(), Vec3(-4.7f, -3.5f, stoppedZ))
      << "the flag stands level with the character";
  EXPECT_EQ(game->state, EX_GameManager::STATE::Play);
  world.Seconds(0.85f);
  EXPECT_EQ(game->state, EX_GameManager::STATE::Play) << "1.4 s after the hit";
  world.Seconds(0.2f);
  EXPECT_EQ(game->state, EX_GameManager::STATE::Win) << "1.6 s after the hit";
}

TEST_F(Road, AStoredHighScoreShowsTheFlagAndABetterOneIsKept) {
  Settings().SetFloat("HighScoreZ", 500);
  const float startZ = runner->transform().position().z;
  const LevelEnd& road = Build("1000000", startZ + 2);
  world.Frames(1);
  EXPECT_TRUE(road.HighScoreFlag->activeSelf());
  world.Seconds(0.4f);
  EXPECT_EQ(road.HighScoreFlag->transform().position(), Vec3(-4.75f, -3.5f, startZ + 502));

  Play();
  while (runner->canShoot && GameTime().time < 5) world.Frames(1);
  ASSERT_FALSE(runner->canShoot);
  EXPECT_EQ(Settings().GetFloat("HighScoreZ"), 500);
  world.Seconds(0.5f);
  EXPECT_EQ(road.HighScoreFlag->transform().position().z, startZ + 502) << "still ahead, it stays";
}

TEST_F(Road, ShotsBreakWeakWallsTheRunnerCollectsTheirMoneyAndTheEndPieceWins) {
  const float startZ = runner->transform().position().z;
  const LevelEnd& road = Build("0,0", startZ);
  const float money = EX_CurrencyManager::Instance()->InGameMoney;
  // Walls of 0 health break on the first shot; the shots and the runner keep to the centre lane.
  Play();
  world.Seconds(4);
  const auto walls = Walls(road);
  for (std::size_t i = 0; i < walls.size(); ++i)
    EXPECT_EQ(walls[i]->gameObject().activeSelf(), i % 3 != 1) << i;
  EXPECT_GE(EX_CurrencyManager::Instance()->InGameMoney, money + 2 * 25);
  // A standing wall clears canShoot and the end piece does not, while both make the body
  // kinematic. Together the two checks tell which of them ended the run.
  EXPECT_TRUE(runner->canShoot) << "no wall stopped the run";
  EXPECT_TRUE(runner->playerRb->isKinematic) << "the end piece stopped it";
  EXPECT_FLOAT_EQ(Settings().GetFloat("HighScoreZ"),
                  runner->transform().position().z - road.transform().position().z);
  EXPECT_EQ(Settings().GetInt("EndCounter"), 2);
}

// 100,000 stored entries once took gigabytes: the road takes the first 100 rows, logged once.
TEST_F(Road, AHugeStoredListBuildsAtMostTheDeclaredRows) {
  std::string healths = "1";
  for (int i = 1; i < 100000; ++i) healths += ",1";
  LogCapture log;
  const LevelEnd& road = Build(healths);
  EXPECT_EQ(Walls(road).size(), 100u * 3u);
  EXPECT_EQ(log.Count("settings key \"LevelEndWallHealths\" holds more than 100 entries"), 1);
}

// A stopped run (at a standing wall or a shut door) stores its distance past the road only when
// it beats the stored one, however close.
TEST_F(Road, AStoppedRunRaisesTheHighScoreOnlyForALargerDistance) {
  // The road stands at 50, so stopping at 62 is a distance of 12: it replaces 5 and 11.99 but
  // neither 12.01 nor 500. The stored value is set anew for each case, so one road serves all
  // four.
  LevelEnd& road = Build("1,2", 50);
  struct Case {
    float stored, kept;
  } cases[] = {{5, 12}, {11.99f, 12}, {12.01f, 12.01f}, {500, 500}};
  for (const Case& c : cases) {
    Settings().SetFloat("HighScoreZ", c.stored);
    road.RunStoppedAt(62);
    EXPECT_EQ(Settings().GetFloat("HighScoreZ"), c.kept) << c.stored;
  }
}

// A NaN high score compares below nothing: it reads as 0, so the next run replaces it.
TEST_F(Road, ANaNHighScoreReadsAsZeroAndTheNextRunReplacesIt) {
  Settings().SetFloat("HighScoreZ", std::nanf(""));
  LogCapture log;
  LevelEnd& road = Build("1,2", 50);
  road.RunStoppedAt(62);
  EXPECT_FLOAT_EQ(Settings().GetFloat("HighScoreZ"), 12);
  EXPECT_EQ(log.Count("settings key \"HighScoreZ\" holds nan"), 1);
}

}  // namespace
}  // namespace sr
