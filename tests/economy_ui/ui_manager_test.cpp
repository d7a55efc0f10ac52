/*
 * Drives the HUD of the real game scene with clicks, key presses and stepped frames, then checks
 * what it shows, what it stores and which state the game is in. Most tests share a fixture that
 * puts settings into the world's in-memory store, starts the world and looks up the two managers.
 * The toggle tests build their own worlds, two of them over one database file. A replay or a next
 * level loads the scene anew, so the manager pointers have to be looked up again before they are
 * used further.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/storage/sqlite_settings_store.h"
#include "platform/storage/temp_folder.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/button.h"
#include "support/game_world.h"

namespace sr {
namespace {

using STATE = EX_GameManager::STATE;

// A null reference counts as not active, so an expectation of false also passes for a control that
// is not set.
bool Active(const Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

// Clicks a HUD control as the player would (it must be shown), in a frame.
bool Click(const Ref<GameObject>& control) {
  return ClickInFrame(control.get());
}

// The named control under `panel`.
Ref<GameObject> Control(const Ref<GameObject>& panel, const std::string& name) {
  // Looks at direct children only and takes the first match; a control nested deeper gives null.
  for (Transform* child : panel->transform().children())
    if (child->gameObject().name() == name) return child->gameObject();
  return nullptr;
}

// The world outlives each scene it loads, while the two manager pointers belong to the scene
// loaded last and must be renewed with Bind after a reload.
class Hud : public ::testing::Test {
 protected:
  void Start(int storedLevel = -1) {
    // The default of -1 leaves the key out of the store, which is not the same as storing 0. The
    // value goes in before the start so that the first scene already loads with it.
    if (storedLevel >= 0) world.memory_.SetInt("level", storedLevel);
    world.Start();
    Bind();
  }
  // The managers of the scene now loaded.
  void Bind() {
    hud = EX_UIManager::Instance();
    gm = EX_GameManager::Instance();
    // A failed ASSERT returns from this function only; the calling test goes on.
    ASSERT_NE(hud, nullptr);
    ASSERT_NE(gm, nullptr);
  }
  // Runs the frame that carries out a pending reload, then binds the new scene's managers.
  void AfterReload() {
    world.Frames(1);
    Bind();
  }
  std::string Caption() const { return hud->levelTxts.at(0)->text; }

  GameWorld world;
  EX_UIManager* hud = nullptr;
  EX_GameManager* gm = nullptr;
};

// With nothing stored the counter reads as 0 and the caption as 1; a stored 41 shows as 42 once
// the scene has been loaded again.
TEST_F(Hud, CaptionsShowTheStoredCounterPlusOne) {
  Start();
  EXPECT_EQ(Caption(), "STAGE 1");
  world.memory_.SetInt("level", 41);
  world.engine.ReloadScene();
  AfterReload();
  world.Frames(1);
  EXPECT_EQ(Caption(), "STAGE 42");
}

// The whole flow on the real level: start control, run to the end trigger, panel, continue, next.
TEST_F(Hud, AWonRunOpensThePanelBanksTheMoneyOnceAndMovesOn) {
  world.memory_.SetInt("IncIncomeLevel", 2);  // income multiplier 1 + 0.1 x 2
  Start(0);
  EXPECT_TRUE(Active(hud->playButton));
  EXPECT_FALSE(Active(hud->levelCompletePanel));
  ASSERT_TRUE(Click(hud->playButton));
  EXPECT_EQ(gm->state, STATE::Play);
  EXPECT_FALSE(Active(hud->playButton));
  EX_CurrencyManager& currency = *EX_CurrencyManager::Instance();
  currency.InGameMoney = 250;

  // Gives up after 40 x 60 = 2400 frames, so a run that never reaches the end fails at the next
  // line instead of looping forever.
  for (int i = 0; i < 40 * 60 && gm->state != STATE::Win; ++i) world.Frames(1);
  ASSERT_EQ(gm->state, STATE::Win);
  EXPECT_TRUE(Active(hud->confetti));
  EXPECT_TRUE(Active(hud->levelCompletePanel));
  EXPECT_FALSE(Active(hud->playUi));
  EXPECT_EQ(hud->starValue, 3);
  // The level-end road adds its pickups to the 250 given above.
  const float collected = currency.InGameMoney;
  ASSERT_GE(collected, 250.0f);
  // Income level 2 gives the factor 1 + 0.1 x 2 = 1.2, so 250 without pickups would bank 300.
  const float banked = collected * 1.2f;
  EXPECT_EQ(hud->levelCollectedMoneyText->text, EX_CurrencyManager::MoneyToText(banked));

  // The continue button waits one second.
  EXPECT_FALSE(Active(hud->cntIncButton));
  // Checks at 0.9 s and at 1.1 s enclose the one second wait from both sides.
  world.Seconds(0.9f);
  EXPECT_FALSE(Active(hud->cntIncButton));
  world.Seconds(0.2f);
  ASSERT_TRUE(Active(hud->cntIncButton));

  ASSERT_TRUE(Click(hud->cntIncButton));
  EXPECT_FALSE(Click(hud->cntIncButton));  // it hid itself: no second banking
  EXPECT_FLOAT_EQ(world.memory_.GetFloat("Currency"), banked);
  EXPECT_TRUE(Active(hud->reward));
  EXPECT_FALSE(Active(hud->nextLevelButton));
  world.Seconds(1.1f);
  // Read again after the wait: the balance must still hold the money once, not twice.
  EXPECT_FLOAT_EQ(world.memory_.GetFloat("Currency"), banked);
  ASSERT_TRUE(Click(hud->nextLevelButton));

  AfterReload();
  // The new scene waits in Pause for its own start control. The win took the counter from 0 to 1,
  // hence stage 2.
  EXPECT_EQ(gm->state, STATE::Pause);
  EXPECT_EQ(Caption(), "STAGE 2");
  EXPECT_FALSE(Active(hud->levelCompletePanel));
  EXPECT_TRUE(Active(hud->playButton));
  EXPECT_FLOAT_EQ(world.memory_.GetFloat("Currency"), banked);
}

TEST_F(Hud, TheUpgradeStripSlidesInOnThePanelAndOutOnContinue) {
  Start();
  ASSERT_TRUE(hud->Incrementals);
  Transform& strip = *hud->Incrementals;
  // Moved well off to the left first, so that ending at 0 proves the slide took place.
  strip.localPosition({-800, strip.localPosition().y, 0});
  gm->Win();
  world.Seconds(0.5f);
  EXPECT_FLOAT_EQ(strip.localPosition().x, 0);
  // 0.5 s + 0.6 s is past the one second after which the continue button appears.
  world.Seconds(0.6f);
  ASSERT_TRUE(Click(hud->cntIncButton));
  world.Seconds(0.3f);
  // The strip leaves to the right by one and a half screen widths: 1500 for a screen 1000 wide.
  EXPECT_FLOAT_EQ(strip.localPosition().x, 1.5f * static_cast<float>(world.engine.screen.width));
}

TEST_F(Hud, ReplayAfterAWinPlaysTheSameLevelAndBeforeTheEndLeavesTheCounter) {
  Start(4);
  gm->Win();
  // The win itself advances the counter, here from 4 to 5, so the replay has to take one off again
  // to stay on the same level.
  EXPECT_EQ(world.memory_.GetInt("level"), 5);
  ASSERT_TRUE(Click(Control(hud->levelCompletePanel, "ReplayButton")));
  AfterReload();
  EXPECT_EQ(world.memory_.GetInt("level"), 4);
  world.Frames(1);
  EXPECT_EQ(Caption(), "STAGE 5");

  // The R key mid-run replays without touching the counter.
  gm->StartGame();
  // Kept only to compare addresses; the reload replaces this manager, so it must not be
  // dereferenced afterwards.
  const EX_GameManager* before = gm;
  // The same frame sees the key and carries out the reload, so Bind alone is enough here.
  world.Frames(1, [](long, Input& in) { in.SetKey(Key::R, true); });
  Bind();
  EXPECT_NE(gm, before);
  EXPECT_EQ(gm->state, STATE::Pause);
  EXPECT_EQ(world.memory_.GetInt("level"), 4);
}

// A loss does not advance the counter, so replaying after it must not take one off either: 2 stays
// 2.
TEST_F(Hud, ALossShowsTheGameOverPanelWhoseButtonReplays) {
  Start(2);
  gm->StartGame();
  gm->Lose();
  EXPECT_TRUE(Active(hud->gameOverPanel));
  EXPECT_FALSE(Active(hud->playUi));
  EXPECT_FALSE(Active(hud->levelCompletePanel));
  EXPECT_FALSE(Active(hud->confetti));
  ASSERT_TRUE(Click(Control(hud->gameOverPanel, "ReplayButton")));
  AfterReload();
  EXPECT_EQ(world.memory_.GetInt("level"), 2);
  EXPECT_FALSE(Active(hud->gameOverPanel));
}

TEST_F(Hud, TheReviveCountdownEndsInGameOverAndFreezesAtTimeScaleZero) {
  Start();
  hud->ShowRevivePanel();
  EXPECT_TRUE(Active(hud->revivePanel));
  EXPECT_FLOAT_EQ(hud->fillbar->fillAmount(), 0);

  // Five seconds are longer than the whole countdown, so an empty bar afterwards shows that it
  // follows the scaled time.
  GameTime().timeScale = 0;
  world.Seconds(5);
  EXPECT_FLOAT_EQ(hud->fillbar->fillAmount(), 0);
  EXPECT_TRUE(Active(hud->revivePanel));
  EXPECT_FALSE(Active(hud->gameOverPanel));

  GameTime().timeScale = 1;
  // Partly filled after 1.5 s and over after 1.5 + 1.6 = 3.1 s; the frozen five seconds count for
  // nothing.
  world.Seconds(1.5f);
  EXPECT_GT(hud->fillbar->fillAmount(), 0.3f);
  EXPECT_LT(hud->fillbar->fillAmount(), 1);
  EXPECT_TRUE(Active(hud->revivePanel));
  world.Seconds(1.6f);
  EXPECT_FALSE(Active(hud->revivePanel));
  EXPECT_TRUE(Active(hud->gameOverPanel));
  EXPECT_EQ(gm->state, STATE::Pause);  // a revive offer never changes the game state
}

TEST_F(Hud, ReviveStopsTheCountdownAndSkipGoesStraightToGameOver) {
  Start();
  hud->ShowRevivePanel();
  world.Seconds(1);
  ASSERT_TRUE(Click(Control(hud->revivePanel, "ReviveButton")));
  EXPECT_FALSE(Active(hud->revivePanel));
  EXPECT_FALSE(Tweens().IsRunning(1));
  // Longer than a full countdown, so one that was still running would have opened the game over
  // panel by now.
  world.Seconds(4);
  EXPECT_FALSE(Active(hud->gameOverPanel));

  hud->ShowRevivePanel();
  ASSERT_TRUE(Click(Control(hud->revivePanel, "SkipButton")));
  EXPECT_FALSE(Active(hud->revivePanel));
  EXPECT_TRUE(Active(hud->gameOverPanel));
  // Waits out a full countdown again: after a skip nothing may bring the revive panel back.
  world.Seconds(4);
  EXPECT_FALSE(Active(hud->revivePanel));
}

// The inner block destroys the first world and closes its store before the file is opened again,
// so the second world can know the choices only from the file.
TEST(HudToggles, HapticAndSoundTogglesPersistInTheStoreAcrossRestarts) {
  test::TempFolder folder;
  const auto file = folder / "profile.db";
  {
    // Declared before the world, which holds a plain pointer to the store, so that the store is
    // destroyed after it.
    auto store = SqliteSettingsStore::Open(file);
    ASSERT_TRUE(store) << store.message;
    GameWorld world(store.store.get());
    world.Start();
    EX_UIManager& hud = *EX_UIManager::Instance();
    // Nothing stored: both on.
    EXPECT_TRUE(Active(hud.HapticButtonUIs[1]));
    // Index 1 is the picture for on and index 0 the one for off; only one of the two shows.
    EXPECT_FALSE(Active(hud.HapticButtonUIs[0]));
    EXPECT_TRUE(Active(hud.SoundButtonUIs[1]));
    EXPECT_TRUE(Haptics().enabled());
    AudioListener* listener = Camera::Main()->gameObject().Get<AudioListener>();
    ASSERT_NE(listener, nullptr);
    EXPECT_TRUE(listener->enabled());

    ASSERT_TRUE(Click(world.engine.scene().Find("HapticButton")));
    ASSERT_TRUE(Click(world.engine.scene().Find("SoundButton")));
    // The default of 1 is the opposite of what is expected, so a key that was never written fails
    // the check.
    EXPECT_EQ(store.store->GetInt("HapticOn", 1), 0);
    EXPECT_EQ(store.store->GetInt("SoundOn", 1), 0);
    EXPECT_TRUE(Active(hud.HapticButtonUIs[0]));
    EXPECT_FALSE(Active(hud.HapticButtonUIs[1]));
    EXPECT_TRUE(Active(hud.SoundButtonUIs[0]));
    EXPECT_FALSE(Haptics().enabled());
    EXPECT_FALSE(listener->enabled());
  }
  auto store = SqliteSettingsStore::Open(file);
  ASSERT_TRUE(store) << store.message;
  GameWorld world(store.store.get());
  world.Start();
  EX_UIManager& hud = *EX_UIManager::Instance();
  EXPECT_TRUE(Active(hud.HapticButtonUIs[0]));
  EXPECT_TRUE(Active(hud.SoundButtonUIs[0]));
  EXPECT_FALSE(Haptics().enabled());
  EXPECT_FALSE(Camera::Main()->gameObject().Get<AudioListener>()->enabled());

  // Switching back on confirms with a short vibration, felt because haptics are on again.
  world.haptics.Clear();
  // The calls were cleared just before, so the two counted below, a stop and then the vibration,
  // come from this click.
  ASSERT_TRUE(Click(world.engine.scene().Find("HapticButton")));
  EXPECT_EQ(store.store->GetInt("HapticOn", 0), 1);
  EXPECT_TRUE(Haptics().enabled());
  ASSERT_EQ(world.haptics.calls().size(), 2u);
  EXPECT_EQ(world.haptics.calls()[0], HapticCall::Stopped());
  EXPECT_EQ(world.haptics.calls()[1], HapticCall::Constant(0.25f, 0.22f, 0.2f));
  ASSERT_TRUE(Click(world.engine.scene().Find("SoundButton")));
  EXPECT_TRUE(Camera::Main()->gameObject().Get<AudioListener>()->enabled());
  EXPECT_EQ(world.haptics.calls().back(), HapticCall::Constant(0.25f, 0.22f, 0.2f));
}

// Only a stored 1 means on: any other value a store may hold reads as off.
TEST(HudToggles, OnlyAStoredOneSwitchesHapticsAndSoundOn) {
  // A fresh world for each value, because the stored settings are applied when the scene starts.
  for (const int stored : {1, 0, 2, -1, 100}) {
    GameWorld world;
    world.memory_.SetInt("HapticOn", stored);
    world.memory_.SetInt("SoundOn", stored);
    world.Start();
    const EX_UIManager& hud = *EX_UIManager::Instance();
    const bool on = stored == 1;
    EXPECT_EQ(Active(hud.HapticButtonUIs[1]), on) << stored;
    EXPECT_EQ(Active(hud.HapticButtonUIs[0]), !on) << stored;
    EXPECT_EQ(Haptics().enabled(), on) << stored;
    EXPECT_EQ(Active(hud.SoundButtonUIs[1]), on) << stored;
    EXPECT_EQ(Active(hud.SoundButtonUIs[0]), !on) << stored;
    EXPECT_EQ(Camera::Main()->gameObject().Get<AudioListener>()->enabled(), on) << stored;
  }
}

TEST_F(Hud, TheProgressSliderShowsPlayerOverFinish) {
  Start();
  struct Case {
    // The value is player / finish, as in 30 / 120 = 0.25; the last two cases are the ends of the
    // range, 0 and 1.
    float player, finish, value;
  } cases[] = {{30, 120, 0.25f}, {90, 120, 0.75f}, {0, 50, 0}, {50, 50, 1}};
  for (const Case& c : cases) {
    hud->UpdateProgressBar(c.player, c.finish);
    EXPECT_FLOAT_EQ(hud->progressionSlider->value(), c.value) << c.player << " / " << c.finish;
  }
}

TEST_F(Hud, LevelDesignKeysMoveTheCounterAndStopAtZero) {
  Start();
  // Left at 0: nothing at all, not even a reload.
  const EX_GameManager* first = gm;
  world.Frames(1, [](long, Input& in) { in.SetKey(Key::LeftArrow, true); });
  // Releases the key in a frame of its own, so that a later press counts as a new one.
  world.Frames(1, [](long, Input& in) { in.SetKey(Key::LeftArrow, false); });
  EXPECT_EQ(EX_GameManager::Instance(), first);
  // Not even a 0 was written: the key is still missing.
  EXPECT_FALSE(world.memory_.HasKey("level"));

  world.Frames(1, [](long, Input& in) { in.SetKey(Key::RightArrow, true); });
  Bind();
  EXPECT_NE(gm, first);
  EXPECT_EQ(world.memory_.GetInt("level"), 1);
  world.Frames(1, [](long, Input& in) { in.SetKey(Key::RightArrow, false); });
  EXPECT_EQ(Caption(), "STAGE 2");
  world.Frames(1, [](long, Input& in) { in.SetKey(Key::LeftArrow, true); });
  // Only the store is read here, as this key press has replaced the scene that the fixture's
  // pointers belong to.
  EXPECT_EQ(world.memory_.GetInt("level"), 0);
}

TEST_F(Hud, LeftShiftAndRClearTheStoreAndReplayTheFirstLevel) {
  world.memory_.SetFloat("Currency", 500);
  world.memory_.SetInt("HapticOn", 0);
  Start(6);
  gm->Win();
  // Both keys go down in the same frame; R alone would replay and keep the store.
  world.Frames(1, [](long, Input& in) {
    in.SetKey(Key::LeftShift, true);
    in.SetKey(Key::R, true);
  });
  Bind();
  EXPECT_EQ(gm->state, STATE::Pause);
  EXPECT_FALSE(world.memory_.HasKey("Currency"));
  EXPECT_FALSE(world.memory_.HasKey("HapticOn"));
  // The replay after the clear stores the first level rather than -1.
  EXPECT_EQ(world.memory_.GetInt("level", -5), 0);
  world.Frames(1);
  EXPECT_EQ(Caption(), "STAGE 1");
}

TEST_F(Hud, ThePlayButtonRestoresNormalSpeed) {
  Start();
  GameTime().timeScale = 0;
  // Called directly rather than clicked, so the test depends on the handler alone.
  hud->PlayButton();
  EXPECT_EQ(GameTime().timeScale, 1);
  EXPECT_FALSE(Active(hud->playButton));
}

}  // namespace
}  // namespace sr
