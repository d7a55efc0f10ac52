/*
 * Drives the cheat panel in the real game scene through clicks and keys and checks what it shows,
 * stores and changes. The panel's state lives in the settings store, so it outlasts a scene
 * reload, while the CheatManager object does not. Tests therefore fill the store before Start when
 * they need old values, and call AfterReload after each reload to bind the new manager. The panel
 * stops game time while it is open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_ui/cheat_manager.h"
#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/ex_time_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

// An empty reference counts as inactive, so a false result alone doesn't prove that the object
// exists.
bool Active(const Ref<GameObject>& object) {
  return object && object->activeInHierarchy();
}

bool Click(GameObject* control) {
  return ClickInFrame(control);
}

// Looks at direct children only and gives null when none has the name. The parent must be set.
GameObject* Named(const Ref<GameObject>& parent, const std::string& name) {
  for (Transform* child : parent->transform().children())
    if (child->gameObject().name() == name) return &child->gameObject();
  return nullptr;
}

// Passing true includes inactive objects, so a label can be read while the panel is closed.
std::string Label(const Ref<GameObject>& button) {
  return button->GetInChildren<Text>(true)->text;
}

// The real game scene with its cheat panel, on a fresh store.
class CheatPanel : public ::testing::Test {
 protected:
  // Kept apart from the construction of the world so that a test can put values into the store
  // before the scene loads.
  void Start() {
    world.Start();
    Bind();
  }
  void Bind() {
    // A reload replaces the manager, so a pointer taken before it must not be used afterwards.
    cheats = CheatManager::Instance();
    ASSERT_NE(cheats, nullptr);
    ASSERT_TRUE(cheats->CheatPanel);
  }
  // Clicks a control of the panel; the panel must be open.
  bool Press(const std::string& control) { return Click(Named(cheats->CheatPanel, control)); }
  // The result of the click is dropped on purpose, since one test taps zones that are already
  // closed.
  void Tap(char zone) { Click(Named(cheats->Buttons, zone == 'L' ? "LeftZone" : "RightZone")); }
  // Runs the frame that carries out a pending reload, then the new scene's first frame.
  void AfterReload() {
    world.Frames(2);
    Bind();
  }
  // Press and release take a frame each. The key is up again at the end, so a second call counts
  // as a new press.
  void PressKey(Key key) {
    world.Frames(1, [key](long, Input& input) { input.SetKey(key, true); });
    world.Frames(1, [key](long, Input& input) { input.SetKey(key, false); });
  }
  SettingsStore& store() { return world.memory_; }
  float timeScale() { return world.engine.time().timeScale; }

  GameWorld world;
  // Null until Start, and valid only until the next reload.
  CheatManager* cheats = nullptr;
};

TEST_F(CheatPanel, AFreshInstallShowsAClosedPanelAndInvisibleControls) {
  Start();
  EXPECT_FALSE(Active(cheats->CheatPanel));
  EXPECT_FALSE(Active(cheats->SpeedButton));
  EXPECT_TRUE(Active(cheats->Buttons));
  EXPECT_EQ(Label(cheats->SpeedONOFFButton), "Speed: OFF");
  EXPECT_EQ(Label(cheats->AdsONOFFButton), "ADS: ON");
  EXPECT_FALSE(cheats->speedMode);
  EXPECT_EQ(timeScale(), 1);
  std::vector<Image*> images;
  cheats->Buttons->GetAllInChildren(images, true);
  cheats->SpeedButton->GetAllInChildren(images, true);
  EXPECT_EQ(images.size(), 4u);
  for (const Image* image : images)
    EXPECT_EQ(image->color, (Color{0, 0, 0, 0})) << image->gameObject().name();
}

// Builds its own world for each case, because taps from an earlier case would still be recorded.
TEST(CheatPanelCode, OpensOnlyWhenTheRecordedTapsSpellTheCode) {
  struct Case {
    const char* code;
    const char* taps;
    bool opens;
  };
  // In the second case the taps push out the oldest ones: RRLLRR, then RLLRRL, then LLRRLR, which
  // matches. With the code LR, the taps R, L, R give R, RL and RLR, and none of these equals LR. A
  // code of seven letters can't match a record of at most six.
  const Case cases[] = {
      {"LLRRLR", "LLRRLR", true},    {"LLRRLR", "RRLLRRLR", true},  // the last six taps count
      {"LLRRLR", "LLRRL", false},    {"LR", "LR", true},
      {"LR", "RLR", false},  // a shorter code only matches the first taps after a load
      {"LLRRLRL", "LLRRLRL", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " tapped " + c.taps);
    GameWorld world;
    world.Start();
    CheatManager* cheats = CheatManager::Instance();
    // Set after Start, so it replaces the code that came with the scene.
    cheats->PanelCode = c.code;
    for (const char* t = c.taps; *t; ++t)
      ASSERT_TRUE(Click(Named(cheats->Buttons, *t == 'L' ? "LeftZone" : "RightZone")));
    EXPECT_LE(cheats->CurrentCheatText.size(), CheatManager::kMaxTaps);
    EXPECT_EQ(Active(cheats->CheatPanel), c.opens);
    EXPECT_EQ(world.memory_.GetInt("CheatPanelOn"), c.opens ? 1 : 0);
    EXPECT_EQ(world.engine.time().timeScale, c.opens ? 0 : 1);
  }
}

TEST_F(CheatPanel, TheOpenPanelFreezesDelayedStepsUntilItCloses) {
  Start();
  bool ran = false;
  EX_TimeManager::After(0.5f, [&ran] { ran = true; });
  PressKey(Key::C);
  ASSERT_TRUE(Active(cheats->CheatPanel));
  EXPECT_EQ(store().GetInt("CheatPanelOn"), 1);
  // With the time scale at 0 these two seconds add nothing to game time, so the half-second step
  // stays pending.
  world.Seconds(2);
  EXPECT_FALSE(ran);
  ASSERT_TRUE(Press("CloseButton"));
  EXPECT_FALSE(Active(cheats->CheatPanel));
  EXPECT_EQ(store().GetInt("CheatPanelOn"), 0);
  EXPECT_EQ(timeScale(), 1);
  // Once time runs again, 0.6 seconds is enough for the step of 0.5.
  world.Seconds(0.6f);
  EXPECT_TRUE(ran);
}

TEST_F(CheatPanel, APanelLeftOpenReopensAtTheNextLoad) {
  Start();
  cheats->OpenCheatPanel();
  // The panel is not closed first, so its stored flag is still 1 when the new scene loads.
  world.engine.ReloadScene();
  AfterReload();
  EXPECT_TRUE(Active(cheats->CheatPanel));
  EXPECT_EQ(timeScale(), 0);
}

TEST_F(CheatPanel, StartingTheRunClosesTheTapZones) {
  Start();
  ASSERT_TRUE(Click(EX_UIManager::Instance()->playButton.get()));
  EXPECT_FALSE(Active(cheats->Buttons));
  // The zones are hidden now, so even the right code must leave no taps recorded.
  for (int i = 0; i < 6; ++i) Tap("LLRRLR"[i]);
  EXPECT_TRUE(cheats->CurrentCheatText.empty());
  EXPECT_FALSE(Active(cheats->CheatPanel));
}

TEST_F(CheatPanel, TheSpeedButtonSwitchIsStoredAndShownAfterReloads) {
  Start();
  cheats->OpenCheatPanel();
  ASSERT_TRUE(Press("SpeedONOFFButton"));
  EXPECT_EQ(store().GetInt("CheatSpeedBtn"), 1);
  EXPECT_TRUE(Active(cheats->SpeedButton));
  EXPECT_EQ(Label(cheats->SpeedONOFFButton), "Speed: ON");
  world.engine.ReloadScene();
  AfterReload();
  EXPECT_TRUE(Active(cheats->SpeedButton));
  EXPECT_EQ(Label(cheats->SpeedONOFFButton), "Speed: ON");
  // The in-play button toggles speed mode; it stays invisible.
  ASSERT_TRUE(Click(cheats->SpeedButton.get()));
  EXPECT_TRUE(cheats->speedMode);
  EXPECT_EQ(cheats->SpeedButton->Get<Image>()->color, (Color{0, 0, 0, 0}));
  // Press works without opening the panel again: it was open at the reload and came back with it.
  ASSERT_TRUE(Press("SpeedONOFFButton"));
  EXPECT_EQ(store().GetInt("CheatSpeedBtn"), 0);
  EXPECT_FALSE(Active(cheats->SpeedButton));
  EXPECT_EQ(Label(cheats->SpeedONOFFButton), "Speed: OFF");
}

TEST_F(CheatPanel, TheAdsFlagFlipsAndTheSceneReloads) {
  Start();
  cheats->OpenCheatPanel();
  // The reference becomes empty when its object is destroyed, which a plain pointer could not
  // show.
  const Ref<CheatManager> before(cheats);
  ASSERT_TRUE(Press("AdsONOFFButton"));
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store().GetInt("ShowAds", -1), 0);
  EXPECT_FALSE(before);  // a click outside a frame reloads at once
  AfterReload();
  EXPECT_EQ(Label(cheats->AdsONOFFButton), "ADS: OFF");
  ASSERT_TRUE(Press("AdsONOFFButton"));
  EXPECT_EQ(store().GetInt("ShowAds", -1), 1);
  AfterReload();
  EXPECT_EQ(Label(cheats->AdsONOFFButton), "ADS: ON");
}

TEST_F(CheatPanel, AddMoneyBanksTenThousandTimesTheIncomeMultiplier) {
  store().SetInt("IncIncomeLevel", 2);  // 1 + 0.1 x 2
  Start();
  cheats->OpenCheatPanel();
  ASSERT_TRUE(Press("AddMoneyButton"));
  // The store held no money, so the balance is the bonus alone: 10000 x 1.2 = 12000.
  EXPECT_FLOAT_EQ(store().GetFloat("Currency"), 12000);
}

TEST_F(CheatPanel, LevelSkipsMoveTheStoredCounterAndReload) {
  Start();
  cheats->OpenCheatPanel();
  ASSERT_TRUE(Press("PrevLevelButton"));  // at the first level: nothing, not even a reload
  world.Frames(1);
  // The same object is still there, which shows that no reload took place.
  EXPECT_EQ(CheatManager::Instance(), cheats);
  ASSERT_TRUE(Press("NextLevelButton"));
  AfterReload();
  EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 1);
  ASSERT_TRUE(Press("PrevLevelButton"));  // the panel reopened with the reload
  AfterReload();
  EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 0);
}

TEST_F(CheatPanel, ResetClearsEveryStoredValueAndStartsOverAtTheFirstLevel) {
  // Values a player could have gathered, each different from what a fresh install shows, so that a
  // value that survives the reset is noticed.
  store().SetInt("level", 3);
  store().SetFloat("Currency", 500);
  store().SetInt("IncDamageLevel", 4);
  store().SetInt("HapticOn", 0);
  store().SetInt("CheatSpeedBtn", 1);
  Start();
  ASSERT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 3);
  cheats->OpenCheatPanel();
  ASSERT_TRUE(Press("ResetButton"));
  // "level" is not listed here; it is checked after the reload through the level number.
  // CheatPanelOn matters because a flag left at 1 would open the panel again in the new scene.
  for (const char* key :
       {"Currency", "IncDamageLevel", "HapticOn", "CheatSpeedBtn", "CheatPanelOn"})
    EXPECT_FALSE(store().HasKey(key)) << key;
  AfterReload();
  EXPECT_EQ(EX_LevelManager::Instance()->currentLevelNumber, 0);
  EXPECT_FLOAT_EQ(EX_CurrencyManager::Instance()->Money(), 0);
  EXPECT_FALSE(Active(cheats->CheatPanel));
  EXPECT_FALSE(Active(cheats->SpeedButton));
  EXPECT_EQ(timeScale(), 1);
}

TEST_F(CheatPanel, SpeedModeFromTheZKeyRunsTheRunnerFourTimesAsFast) {
  Start();
  ASSERT_TRUE(Click(EX_UIManager::Instance()->playButton.get()));
  // Lets the runner get up to speed before its pace is measured.
  world.Seconds(0.5f);
  const Rigidbody* body = EX_GameManager::Instance()->player->gameObject().Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // The normal pace is measured and not written down, so the test holds for other run speeds. At a
  // pace of 5, speed mode must give 20 within 0.005.
  const float normal = body->velocity.z;
  ASSERT_GT(normal, 0);
  PressKey(Key::Z);
  ASSERT_TRUE(cheats->speedMode);
  EXPECT_NEAR(body->velocity.z, 4 * normal, 1e-3f * normal);
  PressKey(Key::Z);
  EXPECT_FALSE(cheats->speedMode);
  EXPECT_NEAR(body->velocity.z, normal, 1e-3f * normal);
}

}  // namespace
}  // namespace sr
