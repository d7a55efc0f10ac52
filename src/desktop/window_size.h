// The size the window first opens at: phone-shaped (9:16), 540 x 960 where the display has room
// for it, larger on tall displays, smaller only where the display is too small.
#pragma once

namespace sr {

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};

// `usableWidth` x `usableHeight`: the display's area free of panels and docks, in window points.
[[nodiscard]] WindowSize FirstWindowSize(int usableWidth, int usableHeight);

}  // namespace sr
