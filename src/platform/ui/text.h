// A text label on the HUD or in the world (gate values, money, stage captions).
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/drawables.h"
#include "platform/core/math.h"

namespace sr {

class Text : public Behaviour {
 public:
  std::string text;
  Color color{1, 1, 1, 1};
  float fontSize = 36;
  // Largest size a host may use when it fits the text to its box; world labels use sizes below 1.
  float maxFontSize = 72;

  [[nodiscard]] int DrawKind() const override { return static_cast<int>(Drawables::Kind::Text); }
  void OnEnabled() override { Drawables::Enabled(*this); }
  void OnDisabled() override { Drawables::Disabled(*this); }
};

}  // namespace sr
