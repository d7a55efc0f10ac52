// A soft round shadow that hosts draw on the ground (y = 0) under the object, fading as the
// object rises or sinks away from it.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/drawables.h"

namespace sr {

class BlobShadow : public Behaviour {
 public:
  float radius = 0.5f;     // world units, at the object's own height of 0
  float darkness = 0.35f;  // 0..1 at the centre

  [[nodiscard]] int DrawKind() const override { return static_cast<int>(Drawables::Kind::Shadow); }
  void OnEnabled() override { Drawables::Enabled(*this); }
  void OnDisabled() override { Drawables::Disabled(*this); }
};

}  // namespace sr
