/*
 * Lays the menu out as a centred column computed from the screen size alone; ItemAt tests the same
 * boxes that RectOf returns.
 */
#include "frontend/hud/pause_panel.h"

namespace sr {

namespace {
constexpr Vec2 kItemSize{620, 130};
constexpr float kItemGap = 40;
constexpr float kFirstItemHeight = 0.62f;  // share of the screen height, from the bottom

LayoutRect::Rect Box(Vec2 centre, Vec2 size) {
  return {centre - size * 0.5f, centre + size * 0.5f};
}
}  // namespace

void PausePanel::Move(int step) {
  const int n = static_cast<int>(kItems.size());
  // The % of a negative number is negative in C++, so n is added before the second %: from item 0
  // with step -1, (-1 + 4) % 4 gives 3.
  focus_ = static_cast<std::size_t>(((static_cast<int>(focus_) + step) % n + n) % n);
}

const char* PausePanel::Label(Item item, bool fullScreen) {
  switch (item) {
    case Item::Resume:
      return "RESUME";
    case Item::Restart:
      return "RESTART LEVEL";
    case Item::FullScreen:
      return fullScreen ? "FULL SCREEN: ON" : "FULL SCREEN: OFF";
    case Item::Quit:
      return "QUIT";
  }
  return "";
}

LayoutRect::Rect PausePanel::RectOf(Item item, Vec2 screen) {
  // Larger y is higher, so later items subtract: on a 2000-pixel-high screen Resume is centred at
  // 1240 and Restart at 1070.
  const float y = screen.y * kFirstItemHeight -
                  static_cast<float>(static_cast<int>(item)) * (kItemSize.y + kItemGap);
  return Box({screen.x * 0.5f, y}, kItemSize);
}

LayoutRect::Rect PausePanel::TitleRect(Vec2 screen) {
  return Box({screen.x * 0.5f, screen.y * kFirstItemHeight + 2 * kItemSize.y}, {900, 160});
}

std::optional<PausePanel::Item> PausePanel::ItemAt(Vec2 point, Vec2 screen) {
  for (const Item item : kItems) {
    const LayoutRect::Rect r = RectOf(item, screen);
    if (point.x >= r.min.x && point.x <= r.max.x && point.y >= r.min.y && point.y <= r.max.y)
      return item;
  }
  return std::nullopt;
}

}  // namespace sr
