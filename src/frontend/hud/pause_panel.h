// The pause panel the desktop host draws over the stopped game: resume, restart the level, full
// screen, quit. Holds which item has keyboard focus and where the items sit on the game's screen
// (pixels, y up), for drawing and for clicks.
#pragma once

#include <array>
#include <optional>

#include "platform/ui/layout_rect.h"

namespace sr {

class PausePanel {
 public:
  enum class Item : int { Resume, Restart, FullScreen, Quit };
  static constexpr std::array kItems{Item::Resume, Item::Restart, Item::FullScreen, Item::Quit};

  // Focus back on Resume, as each time the panel opens.
  void Reset() { focus_ = 0; }
  // Focus to the next (+1) or previous (-1) item, wrapping round.
  void Move(int step);
  [[nodiscard]] Item focused() const { return kItems[focus_]; }

  [[nodiscard]] static const char* Title() { return "PAUSED"; }
  [[nodiscard]] static const char* Label(Item item, bool fullScreen);
  // The item's box on a screen of `screen` pixels, and the title's.
  [[nodiscard]] static LayoutRect::Rect RectOf(Item item, Vec2 screen);
  [[nodiscard]] static LayoutRect::Rect TitleRect(Vec2 screen);
  [[nodiscard]] static std::optional<Item> ItemAt(Vec2 point, Vec2 screen);

 private:
  std::size_t focus_ = 0;
};

}  // namespace sr
