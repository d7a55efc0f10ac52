#include <gtest/gtest.h>

#include <memory>

#include "economy_ui/cheat_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "frontend/hud/desktop_controls.h"
#include "frontend/hud/hud_layout.h"
#include "frontend/draw/world_draw_list.h"
#include "platform/physics/rigidbody.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

using Mode = DesktopControls::Mode;
using Item = PausePanel::Item;
using STATE = EX_GameManager::STATE;
constexpr Vec2 kScreen{1080, 1920};

// The real game under the window host's controls, stepped as the host steps it: events, then the
// controls' turn, then the game frame unless paused, then the HUD laid out as drawn.
class Session {
 public:
  explicit Session(Mode mode) : mode_(mode) {}

  void Start() {
    world.Start();
    // The window program's restart: the HUD manager's replay, asked of the frame.
    controls = std::make_unique<DesktopControls>(world.engine, hud, mode_, [](Input& input) {
      input.Queue(*EX_UIManager::Instance(), "ReplayButton");
    });
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      if (controls->BeforeFrame(kScreen)) world.engine.RunFrame(1.0f / 60);
      draw.Collect(world.engine.scene());
      hud.Build(draw.screenCanvases(), kScreen);
    }
  }
  void Tap(Key key) {
    controls->KeyDown(key);
    Frames(1);
    controls->KeyUp(key);
    Frames(1);
  }
  // Started and running, as after the player pressed Enter on the start screen.
  void Run() {
    Start();
    Tap(Key::Return);
    ASSERT_EQ(Game().state, STATE::Play);
  }
  // Run, won and on the level-complete panel, whose continue button shows.
  EX_UIManager& Won() {
    Run();
    Game().Win();
    Frames(70);
    EX_UIManager& ui = *EX_UIManager::Instance();
    EXPECT_TRUE(ui.cntIncButton->activeInHierarchy());
    return ui;
  }

  static EX_GameManager& Game() { return *EX_GameManager::Instance(); }
  static Vec3 Runner() { return Game().player->transform().position(); }

  GameWorld world;
  WorldDrawList draw;
  HudLayout hud;
  std::unique_ptr<DesktopControls> controls;

 private:
  Mode mode_;
};

const char* Name(Mode mode) {
  return mode == Mode::Player ? "player" : "dev";
}

TEST(DesktopControls, ArrowsSteerAPlayerAndSkipLevelsOnlyInDevMode) {
  struct Case {
    Mode mode;
    Key key;
    float side;  // sign of the runner's x after the hold; 0: not steered
    int level;   // stored level counter afterwards
  };
  for (const Case c : {Case{Mode::Player, Key::RightArrow, 1, 0},
                       {Mode::Player, Key::LeftArrow, -1, 0},
                       {Mode::Player, Key::D, 1, 0},
                       {Mode::Dev, Key::A, -1, 0},
                       {Mode::Dev, Key::RightArrow, 0, 1}}) {
    SCOPED_TRACE(testing::Message() << Name(c.mode) << " key " << static_cast<int>(c.key));
    Session s(c.mode);
    s.Run();
    s.controls->KeyDown(c.key);
    s.Frames(30);
    s.controls->KeyUp(c.key);
    const float x = Session::Runner().x;
    if (c.side == 0)
      EXPECT_EQ(x, 0);
    else
      EXPECT_GT(x * c.side, 1.0f);
    EXPECT_EQ(Settings().GetInt("level", 0), c.level);
  }
}

TEST(DesktopControls, LeftShiftAndRClearTheStoreOnlyInDevMode) {
  for (const Mode mode : {Mode::Player, Mode::Dev}) {
    SCOPED_TRACE(Name(mode));
    Session s(mode);
    Settings().SetFloat("Currency", 500);
    s.Run();
    s.controls->KeyDown(Key::LeftShift);
    s.Tap(Key::R);
    s.controls->KeyUp(Key::LeftShift);
    s.Frames(2);
    EXPECT_EQ(Settings().GetFloat("Currency", 0), mode == Mode::Player ? 500 : 0);
  }
}

// Every other designers' key: the cheat panel (C), speed mode (Z), the runner's freeze (S) and the
// stacks' hit (Space, which a player uses to start instead).
TEST(DesktopControls, TheDesignersKeysActOnlyInDevModeAndSpaceStartsAPlayersRun) {
  for (const Mode mode : {Mode::Player, Mode::Dev}) {
    SCOPED_TRACE(Name(mode));
    Session s(mode);
    s.Start();
    s.Tap(Key::Space);
    EXPECT_EQ(Session::Game().state, mode == Mode::Player ? STATE::Play : STATE::Pause);
    s.Tap(Key::Return);
    ASSERT_EQ(Session::Game().state, STATE::Play);

    CheatManager& cheats = *CheatManager::Instance();
    const Rigidbody& body = *Session::Game().player->playerRb;
    const bool kinematic = body.isKinematic;
    const int haptics = Settings().GetInt("HapticOn", 1);
    s.Tap(Key::Z);
    s.Tap(Key::S);
    s.Tap(Key::Space);  // while running: no button has focus, so a player's Space does nothing
    EXPECT_EQ(cheats.speedMode, mode == Mode::Dev);
    EXPECT_EQ(body.isKinematic, mode == Mode::Dev ? !kinematic : kinematic);
    EXPECT_EQ(Settings().GetInt("HapticOn", 1), haptics);
    s.Tap(Key::C);
    EXPECT_EQ(cheats.CheatPanel->activeSelf(), mode == Mode::Dev);
  }
}

TEST(DesktopControls, PKeyEscAndFocusLossPauseWithGameTimeFrozenUntilResumed) {
  enum class How { P, Escape, FocusLoss };
  for (const How how : {How::P, How::Escape, How::FocusLoss}) {
    SCOPED_TRACE(static_cast<int>(how));
    Session s(Mode::Player);
    s.Run();
    s.controls->KeyDown(Key::D);  // held through the pause
    s.Frames(10);
    if (how == How::FocusLoss)
      s.controls->FocusLost();
    else
      s.Tap(how == How::P ? Key::P : Key::Escape);
    ASSERT_TRUE(s.controls->paused());
    const double time = GameTime().time;
    const Vec3 at = Session::Runner();
    s.Frames(60);
    EXPECT_EQ(GameTime().time, time);
    EXPECT_EQ(Session::Runner(), at);

    s.Tap(Key::P);
    EXPECT_FALSE(s.controls->paused());
    s.Frames(10);
    EXPECT_GT(GameTime().time, time);
    EXPECT_GT(Session::Runner().z, at.z);
    EXPECT_EQ(Session::Game().state, STATE::Play);
  }
}

TEST(DesktopControls, ThePausePanelRestartsTheLevelTogglesFullScreenAndQuits) {
  Session s(Mode::Player);
  s.Run();
  s.Frames(60);
  ASSERT_GT(Session::Runner().z, 1.0f);

  s.Tap(Key::Escape);
  EXPECT_EQ(s.controls->pausePanel().focused(), Item::Resume);
  s.Tap(Key::DownArrow);
  s.Tap(Key::Return);  // restart level
  EXPECT_FALSE(s.controls->paused());
  EXPECT_EQ(Session::Game().state, STATE::Pause);
  EXPECT_EQ(Session::Runner().z, 0);

  // Full screen from the panel (clicked) and from F11, remembered in the profile.
  s.Tap(Key::P);
  EXPECT_EQ(s.controls->pausePanel().focused(), Item::Resume);  // each opening starts there
  const LayoutRect::Rect box = PausePanel::RectOf(Item::FullScreen, kScreen);
  const Vec2 centre = (box.min + box.max) * 0.5f;
  s.controls->MouseDown(centre);
  s.controls->MouseUp(centre);
  EXPECT_TRUE(s.controls->fullScreen());
  EXPECT_EQ(Settings().GetInt(DesktopControls::kFullScreenKey, 0), 1);
  EXPECT_TRUE(DesktopControls(s.world.engine, s.hud, Mode::Player).fullScreen());
  s.controls->ToggleFullScreen();
  EXPECT_EQ(Settings().GetInt(DesktopControls::kFullScreenKey, 1), 0);

  s.Tap(Key::UpArrow);  // wraps round to the last item
  EXPECT_EQ(s.controls->pausePanel().focused(), Item::Quit);
  EXPECT_FALSE(s.controls->quitRequested());
  s.Tap(Key::Space);
  EXPECT_TRUE(s.controls->quitRequested());
}

// On the level-complete panel Enter presses continue; the next-level button that takes its place
// a second later gets the focus, and nothing else is pressed in between.
TEST(DesktopControls, EnterFollowsTheLevelCompletePanelFromContinueToTheNextLevel) {
  Session s(Mode::Player);
  EX_UIManager& ui = s.Won();
  const int won = Settings().GetInt("level", 0);
  ASSERT_EQ(won, 1);

  s.Tap(Key::Return);
  EXPECT_FALSE(ui.cntIncButton->activeSelf());
  EXPECT_TRUE(ui.reward->activeSelf());
  s.Tap(Key::Return);  // the next-level button is not there yet; replay must not take the press
  EXPECT_EQ(Session::Game().state, STATE::Win);
  EXPECT_EQ(Settings().GetInt("level", 0), won);

  s.Frames(70);
  ASSERT_TRUE(ui.nextLevelButton->activeInHierarchy());
  s.Tap(Key::Return);
  EXPECT_EQ(Session::Game().state, STATE::Pause);  // the next level's start screen
  EXPECT_EQ(EX_GameManager::LevelNumber(), 2);
}

// A mouse click on the next-level button, through the window's event path: queued by the controls
// before the frame, run at its start, and the level it loads comes at the end of that frame.
TEST(DesktopControls, AClickThatLoadsTheNextLevelIsHandledInsideTheFrame) {
  Session s(Mode::Player);
  EX_UIManager& ui = s.Won();
  s.Tap(Key::Return);  // continue banks the money; the next-level button follows
  s.Frames(70);
  const Ref<GameObject> next = ui.nextLevelButton;
  ASSERT_TRUE(next && next->activeInHierarchy());
  const HudLayout::Element* element = nullptr;
  for (const HudLayout::Element& e : s.hud.elements())
    if (e.button == next->Get<Button>()) element = &e;
  ASSERT_NE(element, nullptr);
  const Vec2 centre = (element->rect.min + element->rect.max) * 0.5f;

  s.controls->MouseDown(centre);
  s.controls->MouseUp(centre);
  ASSERT_TRUE(s.controls->BeforeFrame(kScreen));
  EXPECT_TRUE(next) << "nothing loads before the frame";
  ASSERT_EQ(s.world.engine.input().calls().size(), 1u);
  s.world.engine.RunFrame(1.0f / 60);
  EXPECT_FALSE(next) << "the level's scene went at the end of the frame";
  EXPECT_EQ(Session::Game().state, STATE::Pause);  // the next level's start screen
  EXPECT_EQ(EX_GameManager::LevelNumber(), 2);
}

}  // namespace
}  // namespace sr
