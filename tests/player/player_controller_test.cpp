/*
 * Drives the player controller through whole frames and checks the speed, position, stored
 * progress, money and camera state that result. The fixture builds the managers and the runner and
 * runs one frame, but leaves the game paused, so a test that needs running calls Play() first.
 * Track pieces are trigger boxes told apart by tag, and the runner meets them by moving into them
 * as frames pass. Touches and keys come from scripts handed to the host, while phase events are
 * raised directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "economy_ui/ex_currency_manager.h"
#include "framework/event_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/i_interactable.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/analytics_recorder.h"
#include "platform/services/haptics_recorder.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "player/player_controller.h"
#include "track/platforms.h"

namespace sr {
namespace {

using States = PlayerController::PlatformStates;
using Types = Platforms::PlatformTypes;

constexpr float kFrame = 1.0f / 60.0f;
// The share of the gap to the target sideways speed that is closed in one frame: 14 / 60, about
// 0.233. A target of 2.5 therefore gives about 0.583 after the first frame.
const float kSteer = Clamp01(14 * kFrame);

// Notes what the store held when it was touched, to show it is told before the tags are handled.
class Recorder : public Behaviour, public IInteractable {
 public:
  void Interact() override {
    ++calls;
    // Settings() reaches the fixture's store, so this turns true only if the counter was written
    // before this call.
    counterStoredFirst = Settings().HasKey("EndCounter");
  }
  int calls = 0;
  bool counterStoredFirst = false;
};

// Global because the event is given a plain function, which cannot capture a test's local; the
// test sets it back to zero before use.
int g_finWallHits = 0;
void CountFinWallHit() {
  ++g_finWallHits;
}

// A runner on its own (body, trigger volume, controller) at the origin with a game manager, time
// manager and camera rig beside it; track pieces are placed by each test.
class Runner : public ::testing::Test {
 protected:
  // The closing frame lets the new components start, so tests can use the managers' Instance() and
  // the runner at once. The managers and the runner's link to the game must be in place before it.
  void SetUp() override {
    GameObject& managers = NewObject("Managers");
    game = &managers.Add<EX_GameManager>();
    managers.Add<EX_TimeManager>();
    managers.Add<EX_CameraManager>();
    managers.Add<EX_CurrencyManager>();

    GameObject& runnerObject = NewObject("Runner");
    body = &runnerObject.Add<Rigidbody>();
    auto& volume = runnerObject.Add<BoxCollider>();
    volume.isTrigger = true;
    player = &runnerObject.Add<PlayerController>();
    // The expected numbers in the tests are built on these three: 10 units a second forward, a
    // gain of 0.5 on drags, and x held between -4 and 4.
    player->runSpeed = 10;
    player->runSpeedSideways = 0.5f;
    player->clampValue = 4;
    game->player = player;
    host.RunFrames(1);
  }
  void Play() { game->state = EX_GameManager::STATE::Play; }
  // The tag doubles as the object's name. The box is a trigger, so it reports the runner without
  // blocking it.
  GameObject& Piece(const std::string& tag, Vec3 position, Vec3 size = {1, 1, 1}) {
    GameObject& piece = NewObject(tag);
    piece.tag(tag);
    piece.transform().position(position);
    auto& box = piece.Add<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return piece;
  }
  Platforms& FloorPiece(Types type, float factor) {
    // Centred on the origin and 400 long, so the runner starts inside it and has 200 units ahead,
    // 20 s at the plain speed of 10.
    GameObject& piece = Piece("Platform", {0, 0, 0}, {20, 1, 400});
    auto& platform = piece.Add<Platforms>();
    platform.PlatformType = type;
    platform.speedFactor = factor;
    return platform;
  }
  static HeadlessHost::Script Drag(float dx) {
    return [dx](long, Input& input) {
      // Replaces the list instead of adding to it, so a drag held over many frames stays one
      // finger with the same movement each frame.
      input.touches = {Touch{0, {500, 500}, {dx, 0}, TouchPhase::Moved}};
    };
  }

  // The order of these members matters: each scoped wrapper comes after the object it is given and
  // so is destroyed before it, and the store is in use before the engine is created.
  LogCapture log;
  MemorySettingsStore store;
  ScopedSettings useStore{store};
  Engine engine;
  HapticsRecorder haptics;
  AnalyticsRecorder analytics;
  ScopedService<HapticsService> useHaptics{haptics};
  ScopedService<AnalyticsService> useAnalytics{analytics};
  HeadlessHost host{engine, kFrame};
  EX_GameManager* game = nullptr;
  Rigidbody* body = nullptr;
  PlayerController* player = nullptr;
};

TEST_F(Runner, StandsStillUntilTheGamePlays) {
  host.RunFrames(30, Drag(20));
  EXPECT_EQ(body->velocity, Vec3(0, 0, 0));
  EXPECT_EQ(player->transform().position(), Vec3(0, 0, 0));
  Play();
  host.RunFrames(30);
  // Half a second at 10 units a second covers 5 units; the limit of 4 leaves a margin of a few
  // frames.
  EXPECT_GT(player->transform().position().z, 4);
}

TEST_F(Runner, FloorPiecesSetForwardSpeedAndDrift) {
  struct Case {
    Types type;
    float factor;
    States state;
    float forward;  // factor on the forward speed
    float drift;    // sideways speed approached from zero
  };
  // Drift is 12 per unit of the piece's factor, negative to the left: factor 2 to the right aims
  // for 24, and one step from zero gives about 0.233 * 24 = 5.6.
  const std::vector<Case> cases = {
      {Types::backward, 2, States::backward, 0.35f, 0},
      {Types::forward, 2, States::forward, 3, 0},
      {Types::left, 1, States::left, 1, -12},
      {Types::right, 2, States::right, 1, 24},
  };
  Play();
  host.RunFrames(2);
  EXPECT_EQ(body->velocity, Vec3(0, 0, 10)) << "plain ground, no touch";
  for (const Case& c : cases) {
    Platforms& piece = FloorPiece(c.type, c.factor);
    host.RunFrames(3);  // the next physics step inside the piece applies it
    ASSERT_EQ(player->platformState, c.state) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(player->currentPlatformFactor, c.factor);
    // Without a touch the sideways speed starts from zero every frame: one step of k toward D.
    host.RunFrames(5);
    EXPECT_FLOAT_EQ(body->velocity.z, c.forward * 10) << static_cast<int>(c.type);
    EXPECT_FLOAT_EQ(body->velocity.x, kSteer * c.drift) << static_cast<int>(c.type);
    // A destroyed piece leaves without an exit hook, so the next case starts from none by hand.
    Destroy(piece.gameObject());
    // The reset by hand must follow this frame, since a piece still in the scene would set the
    // state again on its next stay step.
    host.RunFrames(1);
    player->platformState = States::none;
  }
}

TEST_F(Runner, LeavingAFloorPieceResetsItUntilAnOverlappingOneAppliesAgain) {
  Play();
  Platforms& first = FloorPiece(Types::forward, 2);
  host.RunFrames(3);
  ASSERT_EQ(player->platformState, States::forward);
  Platforms& second = FloorPiece(Types::left, 3);
  host.RunFrames(3);
  EXPECT_EQ(player->platformState, States::left) << "overlapping piece of another kind switches";
  EXPECT_FLOAT_EQ(player->currentPlatformFactor, 3);

  // Move the first piece away: its exit resets the state although the second still overlaps...
  first.transform().position({100, 0, 0});
  host.RunFrames(1);
  while (player->platformState != States::none && GameTime().time < 5) host.RunFrames(1);
  // The loop above stops on the frame of the exit, before the second piece can act again. Its 5 s
  // limit turns a missing exit into a failure here, where the factor would still be 3, instead of
  // an endless run.
  EXPECT_FLOAT_EQ(player->currentPlatformFactor, 1);
  // ...and the next stay step inside the second restores it.
  host.RunFrames(3);
  EXPECT_EQ(player->platformState, States::left);
  EXPECT_FLOAT_EQ(player->currentPlatformFactor, second.speedFactor);
}

TEST_F(Runner, DragIsScaledByTheSteeringGainTwice) {
  Play();
  host.RunFrames(1, Drag(10));
  EXPECT_FLOAT_EQ(player->delta.x, 5);
  // Target sideways speed 10 * 0.5 * 0.5 = 2.5, approached by k from zero.
  EXPECT_FLOAT_EQ(body->velocity.x, kSteer * 2.5f);
  host.RunFrames(1, Drag(10));
  // With the touch held, the second frame carries on from the first one's speed: 0.583 + (2.5 -
  // 0.583) * 0.233, about 1.03.
  EXPECT_FLOAT_EQ(body->velocity.x, kSteer * 2.5f + (2.5f - kSteer * 2.5f) * kSteer);
  // Letting go stops the sideways motion at once.
  host.RunFrames(1, [](long, Input& input) { input.touches.clear(); });
  EXPECT_EQ(body->velocity.x, 0);
}

TEST_F(Runner, KnockBackRecoversAndSnapsToRunSpeed) {
  Play();
  FloorPiece(Types::forward, 2);
  host.RunFrames(3);
  // The hit is set by hand, with no obstacle in the scene, so the recovery is tested from a known
  // speed of -35.
  player->ObstacleHit = true;
  player->currentSpeed = -35;
  std::vector<float> speeds;
  // 600 frames, or 10 s, bound the wait if the recovery never ends.
  while (player->ObstacleHit && speeds.size() < 600) {
    host.RunFrames(1);
    // Floor pieces are ignored while recovering.
    EXPECT_FLOAT_EQ(body->velocity.z, player->currentSpeed);
    speeds.push_back(player->currentSpeed);
  }
  ASSERT_FALSE(player->ObstacleHit);
  ASSERT_GE(speeds.size(), 2u);
  EXPECT_EQ(speeds.back(), 10);
  // The last step jumps from 9 or less straight to 10, which shows the snap; a speed that only
  // crept closer would have a value between 9 and 10 here.
  EXPECT_LE(speeds[speeds.size() - 2], 9);
  EXPECT_LT(speeds.front(), 0);
  host.RunFrames(1);
  EXPECT_FLOAT_EQ(body->velocity.z, 30) << "floor piece applies again";
}

TEST_F(Runner, PhaseCreepsToTheCentreIgnoringTouchesUntilExit) {
  Play();
  player->transform().position({2, 0, 0});
  host.RunFrames(1);
  EventManager::OnPlayerEnterPhase.Raise();
  // Checked before another frame runs: the body still moves at 10 although currentSpeed is already
  // 3, and the following frames bring it down.
  EXPECT_EQ(body->velocity, Vec3(0, 0, 10));
  EXPECT_EQ(player->currentSpeed, 3);
  // If touches counted, a drag of 40 would aim for 40 * 0.5 * 0.5 = 10 units a second sideways and
  // keep the runner off the centre.
  host.RunSeconds(0.6f, Drag(40));
  EXPECT_NEAR(player->transform().position().x, 0, 1e-4f);
  EXPECT_FLOAT_EQ(body->velocity.z, 3);
  EXPECT_FLOAT_EQ(body->velocity.x, 0);

  EventManager::OnPlayerExitPhase.Raise();
  EXPECT_EQ(player->currentSpeed, 10);
  host.RunFrames(1, Drag(40));
  EXPECT_GT(body->velocity.x, 0);

  // A disabled runner no longer listens.
  player->enabled(false);
  EventManager::OnPlayerEnterPhase.Raise();
  // Entering a phase would have set 3, so an unchanged 10 shows the event went unheard.
  EXPECT_EQ(player->currentSpeed, 10);
}

TEST_F(Runner, StaysWithinTheTrackWidthInEveryState) {
  // Play() has not been called yet, so this covers the limit while paused; y and z must come
  // through untouched.
  for (float x : {9.0f, -9.0f}) {
    player->transform().position({x, 1, 2});
    host.RunFrames(1);
    EXPECT_EQ(player->transform().position(), Vec3(x > 0 ? 4 : -4, 1, 2));
  }
  Play();
  // A drag of 200 aims for 50 units a second sideways, far more than needed to reach the edge at 4
  // within 2 s.
  host.RunSeconds(2, Drag(200));
  EXPECT_FLOAT_EQ(player->transform().position().x, 4);
}

TEST_F(Runner, EndTriggerStoresProgressAndWinsOneSecondLater) {
  g_finWallHits = 0;
  EventManager::OnplayerHitFinWall.Add(&CountFinWallHit);
  GameObject& end = Piece("End", {0, 0, 6});
  auto& recorder = end.Add<Recorder>();
  Play();
  while (!store.HasKey("EndCounter") && GameTime().time < 5) host.RunFrames(1);
  // The event is shared beyond this test, so the handler is taken off before the checks.
  EventManager::OnplayerHitFinWall.Remove(&CountFinWallHit);

  EXPECT_EQ(recorder.calls, 1);
  EXPECT_FALSE(recorder.counterStoredFirst) << "interactables are told before the tags are handled";
  EXPECT_EQ(g_finWallHits, 1);
  // Nothing was stored beforehand, so a missing counter counts as 1 and is raised to 2.
  EXPECT_EQ(store.GetInt("EndCounter"), 2);
  const float z = player->transform().position().z;
  EXPECT_GT(z, 4);
  // The body turned kinematic at the trigger, so the position read now is still the one that was
  // stored.
  EXPECT_FLOAT_EQ(store.GetFloat("HighScoreZ"), z);
  EXPECT_FALSE(end.Get<BoxCollider>()->enabled());
  EXPECT_TRUE(body->isKinematic);

  // 0.95 s and then 0.1 s more straddle the one-second delay: still playing before it, won after
  // it.
  host.RunSeconds(0.95f);
  EXPECT_EQ(game->state, EX_GameManager::STATE::Play);
  EXPECT_EQ(player->transform().position().z, z) << "a kinematic body stays put";
  host.RunSeconds(0.1f);
  EXPECT_EQ(game->state, EX_GameManager::STATE::Win);
}

TEST_F(Runner, EndTriggerKeepsABetterHighScore) {
  store.SetFloat("HighScoreZ", 500);
  store.SetInt("EndCounter", 5);
  Piece("End", {0, 0, 3});
  Play();
  host.RunSeconds(1);
  EXPECT_EQ(store.GetFloat("HighScoreZ"), 500);
  // The counter rises even when the high score is kept.
  EXPECT_EQ(store.GetInt("EndCounter"), 6);
}

TEST_F(Runner, EndTriggerRaisesAWorseStoredHighScore) {
  store.SetFloat("HighScoreZ", 0.5f);
  Piece("End", {0, 0, 3});
  Play();
  host.RunSeconds(1);
  // Without the stop, the runner would have moved on during the second and its position would no
  // longer match the stored score.
  ASSERT_TRUE(body->isKinematic);
  EXPECT_FLOAT_EQ(store.GetFloat("HighScoreZ"), player->transform().position().z);
}

// The counter wraps as a 32-bit int does (no overflow), and a NaN high score gives way.
TEST_F(Runner, EndTriggerWrapsTheCounterAndReplacesANaNHighScore) {
  // Comparisons with NaN are false, so a plain "stored is less than z" test would keep it for
  // good.
  store.SetFloat("HighScoreZ", std::nanf(""));
  store.SetInt("EndCounter", INT32_MAX);
  Piece("End", {0, 0, 3});
  Play();
  host.RunSeconds(1);
  EXPECT_EQ(store.GetInt("EndCounter"), INT32_MIN);
  // Also fails for NaN, so it proves a real number was written.
  EXPECT_GT(store.GetFloat("HighScoreZ"), 1);
}

TEST_F(Runner, FinMoneyIsCollectedOnlyOnceDetached) {
  GameObject& wall = NewObject("Wall");
  wall.transform().position({0, 0, 4});
  GameObject& held = Piece("FinMoney", {0, 0, 4});
  held.transform().SetParent(&wall.transform());
  GameObject& loose = Piece("FinMoney", {0, 0, 8});
  EX_CurrencyManager& currency = *EX_CurrencyManager::Instance();
  Play();
  // 12 units at full speed, enough to pass both pieces of money at z 4 and 8.
  host.RunSeconds(1.2f);
  ASSERT_GT(player->transform().position().z, 10);
  EXPECT_TRUE(held.activeSelf());
  // The collider has to stay on, or the money could not be collected after the wall lets go.
  EXPECT_TRUE(held.Get<BoxCollider>()->enabled());
  EXPECT_FALSE(loose.activeSelf());
  EXPECT_FALSE(loose.Get<BoxCollider>()->enabled());
  // One piece is worth 25, so the total shows that only the loose one was paid.
  EXPECT_FLOAT_EQ(currency.InGameMoney, 25);

  // The wall breaks and lets go of its money, which then lies ahead of the runner.
  held.transform().SetParent(nullptr);
  // Placed 3 units ahead, within the 5 units covered in the next half second.
  held.transform().position({0, 0, player->transform().position().z + 3});
  host.RunSeconds(0.5f);
  EXPECT_FALSE(held.activeSelf());
  EXPECT_FLOAT_EQ(currency.InGameMoney, 50);
}

TEST_F(Runner, FinishTurnsTheCameraToItsFinishFraming) {
  Piece("Finish", {0, 0, 3});
  Play();
  host.RunSeconds(0.5f);
  EXPECT_EQ(EX_CameraManager::Instance()->currentCameraState,
            EX_CameraManager::CameraState::Finish);
}

TEST_F(Runner, SKeyTogglesTheBodyOnEveryPressInAnyState) {
  const auto key = [](bool down) {
    return [down](long, Input& input) { input.SetKey(Key::S, down); };
  };
  host.RunFrames(1, key(true));
  EXPECT_TRUE(body->isKinematic);
  host.RunFrames(3, key(true));
  EXPECT_TRUE(body->isKinematic) << "holding the key is one press";
  // The key must be seen up for a frame before another press can count.
  host.RunFrames(1, key(false));
  host.RunFrames(1, key(true));
  EXPECT_FALSE(body->isKinematic);
  EXPECT_EQ(game->state, EX_GameManager::STATE::Pause);
}

}  // namespace
}  // namespace sr
