// A ground piece whose texture tiles with its length: one mirrored repeat per 10 units of world z
// scale, set once before its first frame on the renderer of the same object.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class GroundTextureAdjuster : public Behaviour {
 public:
  // Main texture scale = (1, world z scale / -10).
  void Adjust();

  void OnFirstFrame() override { Adjust(); }
  bool CallOperation(std::string_view name, const OpArg& arg) override;
};

}  // namespace sr
