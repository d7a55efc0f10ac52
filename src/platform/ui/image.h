// A flat UI picture: a sprite tinted by a colour, optionally shown only in part (bars, timers).
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/drawables.h"
#include "platform/core/math.h"

namespace sr {

class Image : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  std::string sprite;
  // A second colour for sprites drawn in two (an upgrade card's band).
  Color accent{1, 1, 1, 1};

  // Share of the image shown, 0..1.
  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1; NaN gives 0.
  void fillAmount(float v);

  [[nodiscard]] int DrawKind() const override { return static_cast<int>(Drawables::Kind::Image); }
  void OnEnabled() override { Drawables::Enabled(*this); }
  void OnDisabled() override { Drawables::Disabled(*this); }

 private:
  float fillAmount_ = 1;
};

}  // namespace sr
