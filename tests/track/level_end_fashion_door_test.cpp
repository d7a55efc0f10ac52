/*
 * Checks the doors that let the runner pass at the level's end when the fashion level is high
 * enough, and otherwise stop the run and lead to a win. The fixture builds a level-end road far
 * away, which makes the door template available, then stands copies in front of the runner. The
 * fashion bar supplies the level, the doors compare it with their demand, and the game manager,
 * settings and high score flag show the outcome. The order of loading a score and standing a door
 * matters, because a door's colours change when the bar changes, while its pass rule reads the bar
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "fashion/fashion_bar_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/object_pool.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/bullet_behaviour.h"
#include "player/player_controller.h"
#include "support/game_world.h"
#include "track/level_end.h"
#include "track/level_end_fashion_door_controller.h"

namespace sr {
namespace {

using Door = LevelEndFashionDoorController;

// The real game scene with the level's content hidden. A level-end road lies far behind the
// runner (it registers the level end and the door template); the tests stand doors of that
// template on the runner's path.
class FashionDoor : public ::testing::Test {
 protected:
  void SetUp() override {
    world.Start();
    // The level's own elements would otherwise stand in the runner's way and affect the runs.
    if (GameObject* level = CurrentScene().Find("Level_1")) level->SetActive(false);
    game = EX_GameManager::Instance();
    runner = game->player.get();
    bar = game->fashionBarController.get();
    ASSERT_NE(bar, nullptr);
    startZ = runner->transform().position().z;

    // Stored before the road is built, so the value is already in place when the element is read
    // and set up.
    Settings().SetString("LevelEndWallHealths", "1,1,1,1,1,1");
    ContentFile file("Levels/Level_Test.json");
    ASSERT_TRUE(file.Parse(R"({"kind": "LevelEnd"})"));
    const ElementBuilder build = FindElementKind("LevelEnd")(Fields(file, file.root(), ""));
    Scene& scene = CurrentScene();
    scene.BeginBuild();
    GameObject& object = scene.CreateObject("LevelEnd");
    object.transform().position({0, 0, startZ - 300});
    build(object);
    scene.EndBuild();
    road = object.Get<LevelEnd>();
    world.Frames(1);
  }

  // A door of the road's template `ahead` units in front of the runner, demanding the score at
  // `index`.
  Door& Stand(float ahead, int index) {
    const Prefab* shape = world.engine.prefabs().Find("LevelEndFashionDoor");
    EXPECT_NE(shape, nullptr);
    GameObject& root = world.engine.prefabs().Instantiate(*shape);
    root.transform().position({0, 0, startZ + ahead});
    // The door component sits on the template's first child, not on its root. To place a door,
    // move the root; the sinking is seen on the child.
    Door& door = *root.transform().GetChild(0)->gameObject().Get<Door>();
    // The setter takes an index into the list of scores, while the getter returns the score found
    // there: index 1 demands 2 and index 2 demands 3.
    door.fashionLevel(index);
    return door;
  }

  static std::vector<Color> Bars(const Door& door) {
    std::vector<Color> out;
    for (const Transform* piece : door._fashionBar->children())
      out.push_back(piece->gameObject().Get<Renderer>()->material().color);
    return out;
  }

  // Runs until the runner stops shooting or `seconds` pass.
  void RunUntilStopped(float seconds) {
    // canShoot turning false is the sign that a door has stopped the run. The loop also ends at
    // the time limit, so callers have to check which of the two happened.
    game->StartGame();
    const float until = GameTime().time + seconds;
    while (runner->canShoot && GameTime().time < until) world.Frames(1);
  }

  GameWorld world;
  EX_GameManager* game = nullptr;
  PlayerController* runner = nullptr;
  FashionBarController* bar = nullptr;
  LevelEnd* road = nullptr;
  float startZ = 0;
};

TEST_F(FashionDoor, RoadDoorsRegisterAndShowTheDemandedLevel) {
  std::vector<Door*> built;
  road->gameObject().GetAllInChildren(built);
  ASSERT_EQ(built.size(), 1u);
  const Door& door = *built[0];
  EXPECT_EQ(door.fashionLevel(), game->levelEndFashionScores.at(1));
  EXPECT_EQ(door._fashionLevelText->text, std::to_string(door.fashionLevel()));
  EXPECT_EQ(door._collider.get(), door.gameObject().Get<BoxCollider>());
  const auto& list = game->levelEndfashionDoorList;
  // Counting, instead of just finding, also catches a door that registers twice.
  EXPECT_EQ(
      std::count_if(list.begin(), list.end(), [&](const Ref<Door>& d) { return d.get() == &door; }),
      1);
}

// The demand is 3, so levels 3 and 4 open the door and 2 does not: an equal level is enough. An
// open door lets the shot fly on, while a locked one takes the hit and the shot is switched off.
TEST_F(FashionDoor, LevelDecidesLookAndWhetherShotsPass) {
  const struct {
    int level;
    bool open;
  } cases[] = {{3, true}, {4, true}, {2, false}};
  float x = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    // The doors stand at x 30, 40 and 50, so a shot cannot meet a door left over from an earlier
    // case.
    x += 10;
    Door& door = Stand(3, 2);  // demands 3
    door.transform().parent()->position({x, 0, startZ + 3});
    ASSERT_EQ(door.fashionLevel(), 3);
    // Loaded after the door is standing, since the load is what repaints it.
    bar->LoadFashionScore(c.level, 0);

    EXPECT_EQ(door.isHitable(), c.open);
    EXPECT_EQ(door._backgroundColor->color, door._colors.at(c.open ? 0 : 1));
    const Color expected = c.open ? Door::kOpenBar : Door::kLockedBar;
    for (const Color& piece : Bars(door)) EXPECT_EQ(piece, expected);

    ObjectPool* pool = ObjectPool::Instance();
    GameObject* shot = pool->GetPooledObject(world.engine.prefabs().Find("RopeBullet"),
                                             {x, 1, startZ}, kIdentity, nullptr);
    ASSERT_NE(shot, nullptr);
    shot->Get<BulletBehaviour>()->damage(5);
    world.Seconds(0.4f);
    EXPECT_EQ(shot->Get<BulletBehaviour>()->isHit, !c.open);
    EXPECT_EQ(shot->activeSelf(), c.open);
    world.Seconds(1);
  }
}

TEST_F(FashionDoor, ADoorMadeAfterTheLoadKeepsItsTemplateLookUntilTheLevelChanges) {
  Door& door = Stand(30, 1);  // demands 2
  const Color templateBackground = door._backgroundColor->color;
  const std::vector<Color> templateBars = Bars(door);
  ASSERT_EQ(bar->fashionLevel(), 0);
  // Makes sure the template's colour differs from the locked one; if they were equal, the checks
  // below could not tell an untouched door from a repainted one.
  EXPECT_NE(templateBackground, door._colors.at(1));
  EXPECT_FALSE(door.isHitable()) << "the pass rule reads the bar at once";
  world.Frames(2);
  EXPECT_EQ(door._backgroundColor->color, templateBackground);
  EXPECT_EQ(Bars(door), templateBars);

  // The level rises from 0 to 1, still short of the 2 demanded, so the change paints the door
  // locked. The next increase reaches 2 and paints it open.
  bar->IncreaseFashionScore(0, 1);
  EXPECT_EQ(door._backgroundColor->color, door._colors.at(1));
  for (const Color& piece : Bars(door)) EXPECT_EQ(piece, Door::kLockedBar);
  bar->IncreaseFashionScore(0, 1);
  EXPECT_EQ(door._backgroundColor->color, door._colors.at(0));
  for (const Color& piece : Bars(door)) EXPECT_EQ(piece, Door::kOpenBar);
}

TEST_F(FashionDoor, AnOpenDoorSinksOnTouchAndTheRunGoesOn) {
  bar->LoadFashionScore(2, 0);
  Door& door = Stand(4, 1);
  // Nothing stops this run, so the full 0.6 s pass, long enough for the runner to touch the door.
  RunUntilStopped(0.6f);
  EXPECT_FALSE(door._collider->enabled());
  EXPECT_TRUE(runner->canShoot);
  EXPECT_FALSE(runner->playerRb->isKinematic);
  world.Seconds(0.6f);
  EXPECT_FLOAT_EQ(door.transform().position().y, -5);
  EXPECT_GT(runner->transform().position().z, door.transform().position().z);
  EXPECT_EQ(game->state, EX_GameManager::STATE::Play);
}

// The event is given a plain function, which cannot capture a local variable, so the count is
// global and the test resets it before use.
int g_hitWall = 0;
void CountHitWall() {
  ++g_hitWall;
}

TEST_F(FashionDoor, ALockedDoorStopsTheRunMarksTheHighScoreAndWinsLater) {
  bar->LoadFashionScore(1, 0);
  Door& door = Stand(4, 1);
  g_hitWall = 0;
  EventManager::OnplayerHitFinWall.Add(&CountHitWall);
  RunUntilStopped(3);
  // Removed before the first ASSERT, which could leave the test early and keep the handler
  // attached to the static event for later tests.
  EventManager::OnplayerHitFinWall.Remove(&CountHitWall);
  ASSERT_FALSE(runner->canShoot);
  EXPECT_EQ(g_hitWall, 1);
  EXPECT_TRUE(runner->playerRb->isKinematic);
  EXPECT_FALSE(door._collider->enabled());
  const std::vector<HapticCall>& haptics = world.haptics.calls();
  EXPECT_NE(std::find(haptics.begin(), haptics.end(), HapticCall::Constant(0.5f, 0.1f, 0.2f)),
            haptics.end());
  const float stoppedZ = runner->transform().position().z;
  EXPECT_LT(stoppedZ, door.transform().position().z + 1);
  // The score is the distance from the road's origin, which lies 300 behind the start: a runner
  // stopped 3 units after its start would score 303.
  EXPECT_FLOAT_EQ(Settings().GetFloat("HighScoreZ"), stoppedZ - road->transform().position().z);

  EXPECT_FALSE(road->HighScoreFlag->activeSelf());
  world.Seconds(0.15f);
  EXPECT_TRUE(road->HighScoreFlag->activeSelf()) << "a first high score shows 0.1 s later";
  world.Seconds(1.25f);
  // 1.4 s after the stop the game is still in play, and by 1.55 s it is won, so these steps
  // bracket the delay.
  EXPECT_EQ(game->state, EX_GameManager::STATE::Play);
  world.Seconds(0.15f);
  EXPECT_EQ(game->state, EX_GameManager::STATE::Win);
  EXPECT_EQ(door.transform().localEulerAngles(), Vec3(0, 0, 0)) << "the shake ends where it began";
}

// A stop near this door scores a little over 300, far below the stored 5000, so the record must
// stay as it is.
TEST_F(FashionDoor, ABetterStoredScoreAndAShownFlagAreLeftAlone) {
  Settings().SetFloat("HighScoreZ", 5000);
  road->ShowHighScore(0);
  world.Seconds(1);
  ASSERT_TRUE(road->HighScoreFlag->activeSelf());
  // The first raising has to be finished here, otherwise a tween still running from it would be
  // taken for a second one below.
  ASSERT_FALSE(Tweens().IsRunning("HSFlagUp"));

  Stand(4, 1);
  RunUntilStopped(3);
  ASSERT_FALSE(runner->canShoot);
  EXPECT_EQ(Settings().GetFloat("HighScoreZ"), 5000);
  // Long enough to cover the 0.1 s delay after which a flag would start to rise.
  world.Seconds(0.15f);
  EXPECT_FALSE(Tweens().IsRunning("HSFlagUp")) << "the flag is not raised again";
}

}  // namespace
}  // namespace sr
