#include "desktop/window_size.h"

#include <algorithm>

namespace sr {

namespace {
constexpr int kTitleBar = 40;  // the usable area still holds the window's own decorations
constexpr int kPreferredHeight = 960;
constexpr float kTallShare = 0.85f;  // on tall displays, most of the height
}  // namespace

WindowSize FirstWindowSize(int usableWidth, int usableHeight) {
  const int room = std::max(usableHeight - kTitleBar, 1);
  const int tall = static_cast<int>(static_cast<float>(usableHeight) * kTallShare);
  int height = std::min(room, std::max(kPreferredHeight, tall));
  // A narrow (portrait) display limits the width instead.
  height = std::min(height, std::max(usableWidth, 1) * 16 / 9);
  return {height * 9 / 16, height};
}

}  // namespace sr
