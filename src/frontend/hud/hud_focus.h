// Keyboard focus over the HUD's buttons, for Space and Enter. The front-most element covering the
// whole screen decides what is on offer: the start control (a screen-wide button) is pressed as
// it is; an open panel (a screen-wide image) offers its visible buttons and those drawn over it,
// in reading order. During the run nothing covers the screen and nothing has focus.
#pragma once

#include <optional>
#include <vector>

#include "frontend/hud/hud_layout.h"
#include "platform/core/object.h"

namespace sr {

class HudFocus {
 public:
  // After each layout. Focus is on the first button of what covers the screen (a button shown
  // later above it takes over) until the player moves it. A focused button that goes away hands
  // focus to the button that shows in its place, and to none until one does: a panel's continue
  // button gives way to its next-level button, and a quick second press in between presses
  // nothing else.
  void Update(const HudLayout& hud, Vec2 screen);

  // What Space and Enter press: null when nothing has focus.
  [[nodiscard]] Button* target() const { return focused_.get(); }
  // Where to draw the focus ring; none for the start control, which fills the screen.
  [[nodiscard]] std::optional<LayoutRect::Rect> ring() const;
  // Whether the start control is what covers the screen.
  [[nodiscard]] bool startShowing() const { return coverIsButton_; }

  // Focus to the next (+1) or previous (-1) button, wrapping round.
  void Move(int step);

 private:
  struct Candidate {
    Button* button;
    LayoutRect::Rect rect;
  };
  [[nodiscard]] int FocusedIndex() const;

  std::vector<Candidate> candidates_;
  std::vector<char> shows_;  // per element: it or an element inside it draws something
  Ref<GameObject> cover_;
  bool coverIsButton_ = false;
  Ref<Button> focused_;
  Vec2 focusPoint_{0, 0};  // centre of the focused button, kept when it goes away
  bool placed_ = false;    // focus has been on a button of this cover
  bool moved_ = false;     // the player moved it
};

}  // namespace sr
