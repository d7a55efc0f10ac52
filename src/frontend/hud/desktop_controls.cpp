/*
 * Turns key and mouse events into game input, button clicks or pause panel actions, depending on
 * the mode and on whether the game is paused. Events mostly just record state; BeforeFrame, called
 * once before each game frame, turns it into touches, a restart or clicks. Pausing drops whatever
 * was pending, so nothing begun before a pause takes effect after it.
 */
#include "frontend/hud/desktop_controls.h"

#include "platform/core/engine.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/button.h"

namespace sr {

namespace {
// Where a key drag's finger lands: low in the middle, where a thumb rests.
constexpr Vec2 kDragOrigin{0.5f, 0.25f};
}  // namespace

const SoundName DesktopControls::kClickSound{"click"};

DesktopControls::DesktopControls(Engine& engine, const HudLayout& hud, Mode mode,
                                 std::function<void(Input&)> restartLevel)
    : engine_(engine), hud_(hud), mode_(mode), restartLevel_(std::move(restartLevel)) {
  // Only a stored 1 means full screen; a missing setting or any other value starts windowed.
  fullScreen_ = Settings().GetInt(kFullScreenKey, 0) == 1;
}

// A and D steer in both modes. Outside Player mode the left and right arrows, Space and unlisted
// keys are the game's own and go to its input unchanged.
DesktopControls::Action DesktopControls::ActionOf(Key key) const {
  const bool player = mode_ == Mode::Player;
  switch (key) {
    case Key::A:
      return Action::Left;
    case Key::D:
      return Action::Right;
    case Key::LeftArrow:
      return player ? Action::Left : Action::Game;
    case Key::RightArrow:
      return player ? Action::Right : Action::Game;
    case Key::Space:
      return player ? Action::Press : Action::Game;
    case Key::Return:
      return Action::Press;
    case Key::UpArrow:
      return Action::FocusUp;
    case Key::DownArrow:
      return Action::FocusDown;
    case Key::Escape:
    case Key::P:
      return Action::Pause;
    default:
      return player ? Action::None : Action::Game;
  }
}

void DesktopControls::KeyDown(Key key) {
  held_[static_cast<std::size_t>(key)] = true;
  const Action action = ActionOf(key);
  if (paused_) {
    if (action == Action::Pause) Resume();
    if (action == Action::FocusUp) panel_.Move(-1);
    if (action == Action::FocusDown) panel_.Move(+1);
    // Tests the key rather than the action, because outside Player mode Space maps to Game and
    // would not activate the focused item.
    if (key == Key::Space || key == Key::Return) Activate(panel_.focused());
    return;
  }
  switch (action) {
    case Action::Press:
      press_ = true;
      break;
    case Action::FocusUp:
      focus_.Move(-1);
      break;
    case Action::FocusDown:
      focus_.Move(+1);
      break;
    case Action::Pause:
      Pause();
      break;
    case Action::Game:
      engine_.input().SetKey(key, true);
      break;
    default:
      break;
  }
}

void DesktopControls::KeyUp(Key key) {
  held_[static_cast<std::size_t>(key)] = false;
  if (ActionOf(key) == Action::Game) engine_.input().SetKey(key, false);
}

void DesktopControls::MouseDown(Vec2 point) {
  pointer_ = point;
  if (paused_) {
    // The item is only remembered here; it is activated if the release lands on the same one.
    pressedItem_ = PausePanel::ItemAt(point, screen_);
    return;
  }
  mouse_.Press(point);
  engine_.input().SetPointer(true);
  pressed_ = hud_.ButtonAt(point);
}

void DesktopControls::MouseMove(Vec2 point) {
  pointer_ = point;
  mouse_.Move(point);
}

void DesktopControls::MouseUp(Vec2 point) {
  pointer_ = point;
  if (paused_) {
    if (pressedItem_ && PausePanel::ItemAt(point, screen_) == pressedItem_) Activate(*pressedItem_);
    pressedItem_.reset();
    return;
  }
  // Pause cancels the drag, so a release that comes after it may have no press to end.
  if (!mouse_.down()) return;
  mouse_.Release(point);
  engine_.input().SetPointer(false);
  // Sliding off the button before letting go gives no click. The click itself waits for
  // BeforeFrame.
  if (pressed_ && hud_.ButtonAt(point) == pressed_.get()) click_ = pressed_;
  pressed_ = nullptr;
}

void DesktopControls::FocusLost() {
  // Key releases go elsewhere once the window loses focus, so keys held now would otherwise seem
  // held forever.
  held_.reset();
  Pause();
}

void DesktopControls::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  Settings().SetInt(kFullScreenKey, fullScreen_ ? 1 : 0);
}

void DesktopControls::Pause() {
  // Only a fresh pause resets the panel; losing focus while already paused keeps the player's
  // selection.
  if (!paused_) panel_.Reset();
  paused_ = true;
  ReleaseGameKeys();
  mouse_.Cancel();
  drag_.Cancel();
  engine_.input().SetPointer(false);
  pressed_ = nullptr;
  click_ = nullptr;
  press_ = false;
  pressedItem_.reset();
}

void DesktopControls::ReleaseGameKeys() {
  Input& input = engine_.input();
  for (int k = 0; k < static_cast<int>(Key::Count); ++k) input.SetKey(static_cast<Key>(k), false);
}

void DesktopControls::Activate(PausePanel::Item item) {
  switch (item) {
    case PausePanel::Item::Resume:
      Resume();
      break;
    case PausePanel::Item::Restart:
      // BeforeFrame returns before looking at restart_ while paused, so a restart has to resume as
      // well.
      Resume();
      restart_ = true;
      break;
    case PausePanel::Item::FullScreen:
      ToggleFullScreen();
      break;
    case PausePanel::Item::Quit:
      quit_ = true;
      break;
  }
}

// Returns false while paused, with only the screen size and focus updated, and true when input is
// ready for a frame.
bool DesktopControls::BeforeFrame(Vec2 screen) {
  screen_ = screen;
  focus_.Update(hud_, screen);
  if (paused_) return false;

  Input& input = engine_.input();
  mouse_.WriteTo(input.touches);
  // The second key counts only if this mode does not leave it to the game: the left arrow steers
  // in Player mode alone.
  const auto held = [&](Key a, Key b) {
    return held_[static_cast<std::size_t>(a)] ||
           (ActionOf(b) != Action::Game && held_[static_cast<std::size_t>(b)]);
  };
  const bool left = held(Key::A, Key::LeftArrow), right = held(Key::D, Key::RightArrow);
  // The mouse wrote its touch first and wins over the keys. Holding both directions keeps the key
  // drag alive with direction 0.
  if (input.touches.empty())
    drag_.WriteTo(input.touches, (right ? 1 : 0) - (left ? 1 : 0), left || right,
                  screen * kDragOrigin);
  else
    drag_.Cancel();
  input.pointerPosition = pointer_;

  // A click or press since the restart aimed at the level about to go: dropped.
  if (restart_) {
    restart_ = false;
    click_ = nullptr;
    press_ = false;
    if (restartLevel_) restartLevel_(input);
    return true;
  }
  if (Button* button = click_.get()) {
    // Cleared before the click is delivered, so one release gives one click.
    click_ = nullptr;
    Click(*button);
  }
  if (press_) {
    press_ = false;
    if (Button* button = focus_.target()) Click(*button);
  }
  return true;
}

void DesktopControls::Click(Button& button) {
  if (onClick_) onClick_(button);
  engine_.input().Click(button);
}

}  // namespace sr
