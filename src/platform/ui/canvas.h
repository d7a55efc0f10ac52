// Root of a group of UI elements: drawn over the screen, or placed in the world like any object
// (gate labels). Canvases with a higher sort order are drawn on top.
#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/drawables.h"

namespace sr {

class Canvas : public Behaviour {
 public:
  enum class Space : std::int32_t { Screen = 0, World = 1 };

  Space space = Space::Screen;
  int sortOrder = 0;
  // Screen pixels per canvas unit: sizes, positions and slides under a screen canvas are in its
  // units, so a canvas authored for a smaller reference screen shows at the same place and size.
  float scaleFactor = 1;

  [[nodiscard]] int DrawKind() const override { return static_cast<int>(Drawables::Kind::Canvas); }
  void OnEnabled() override { Drawables::Enabled(*this); }
  void OnDisabled() override { Drawables::Disabled(*this); }
};

}  // namespace sr
