// The desktop host's input layer, with no window: turns key, mouse and focus events into the
// game's input (touch 0, the pointer, HUD clicks and, in dev mode, the designers' keys) and into
// the host's own actions (pause, full screen, quit).
//
// Player mode: A / D and the left / right arrows steer (a held drag), Space and Enter press the
// start control or the focused button, the up / down arrows move that focus, Esc and P pause,
// F11 toggles full screen. No key reaches the game. Dev mode: A / D, Enter, the up / down arrows,
// Esc, P and F11 act as for a player and every other key goes to the game as it is (its level
// skips, cheat panel, replay, store reset, runner freeze, stack hit and speed mode).
#pragma once

#include <bitset>
#include <functional>
#include <optional>
#include <utility>

#include "frontend/hud/hud_focus.h"
#include "frontend/hud/hud_layout.h"
#include "frontend/hud/key_drag.h"
#include "frontend/hud/mouse_touch.h"
#include "frontend/hud/pause_panel.h"
#include "platform/core/input.h"
#include "platform/services/sound_name.h"

namespace sr {

class Button;
class Engine;

class DesktopControls {
 public:
  enum class Mode { Player, Dev };
  // The settings key that remembers full screen in the player's profile.
  static constexpr const char* kFullScreenKey = "FullScreen";
  // What a host plays as a HUD button is pressed.
  static const SoundName kClickSound;

  // `hud` is the layout the host last drew, which clicks and focus read. `restartLevel` queues
  // what the pause panel's restart asks of the game into the frame's input (empty: the restart
  // only resumes). Reads the stored full-screen choice.
  DesktopControls(Engine& engine, const HudLayout& hud, Mode mode,
                  std::function<void(Input&)> restartLevel = {});

  // Events between frames; points in the game's screen pixels (y up).
  void KeyDown(Key key);
  void KeyUp(Key key);
  void MouseDown(Vec2 point);
  void MouseMove(Vec2 point);
  void MouseUp(Vec2 point);
  // Keys and the button let go while the window has no focus would stay held; it also pauses.
  void FocusLost();
  // F11 and the pause panel's item; stored in the profile at once.
  void ToggleFullScreen();
  // Called with each HUD button as the controls queue its click (mouse or key).
  void OnClick(std::function<void(Button&)> observer) { onClick_ = std::move(observer); }

  // The game stops: no game frame runs and the game sees no input until it resumes.
  void Pause();
  void Resume() { paused_ = false; }

  // Once before each frame, after the HUD layout of the drawn frame: refreshes the focus and, when
  // not paused, writes this frame's touch and pointer and queues a pending click, press or
  // restart, which the frame runs at its start. False while paused: the game frame must not run.
  bool BeforeFrame(Vec2 screen);

  [[nodiscard]] Mode mode() const { return mode_; }
  [[nodiscard]] bool paused() const { return paused_; }
  [[nodiscard]] bool fullScreen() const { return fullScreen_; }
  [[nodiscard]] bool quitRequested() const { return quit_; }
  // For a host that outlives a quit (a browser page that cannot close itself): true once per
  // request.
  [[nodiscard]] bool TakeQuit() { return std::exchange(quit_, false); }
  [[nodiscard]] const HudFocus& focus() const { return focus_; }
  [[nodiscard]] const PausePanel& pausePanel() const { return panel_; }
  [[nodiscard]] Vec2 screen() const { return screen_; }

 private:
  // What a key does for the host; Game: handed to the game (dev mode only).
  enum class Action { None, Left, Right, Press, FocusUp, FocusDown, Pause, Game };
  [[nodiscard]] Action ActionOf(Key key) const;
  void Activate(PausePanel::Item item);
  void Click(Button& button);
  void ReleaseGameKeys();

  Engine& engine_;
  const HudLayout& hud_;
  Mode mode_;
  std::function<void(Input&)> restartLevel_;
  std::function<void(Button&)> onClick_;

  MouseTouch mouse_;
  KeyDrag drag_;
  HudFocus focus_;
  PausePanel panel_;
  Vec2 pointer_{0, 0};
  Vec2 screen_{0, 0};
  Ref<Button> pressed_;  // the HUD button under the mouse press
  Ref<Button> click_;    // to click in the next frame
  std::optional<PausePanel::Item> pressedItem_;
  std::bitset<static_cast<std::size_t>(Key::Count)> held_;
  bool press_ = false;    // Space or Enter since the last frame
  bool restart_ = false;  // chosen on the pause panel, asked of the next frame
  bool paused_ = false;
  bool fullScreen_ = false;
  bool quit_ = false;
};

}  // namespace sr
