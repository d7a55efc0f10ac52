// Makes the win confetti fall: each piece drops at its own speed, sways and tumbles, and starts
// again above the top once it has left the bottom, for as long as the confetti shows. Moves the
// pieces' local positions and scales (screen units over their layout), on game time; the pieces
// are this object's children.
#pragma once

#include "platform/core/behaviour.h"

namespace sr {

class ConfettiFall : public Behaviour {
 public:
  float fallHeight = 2100;  // screen units a piece falls before it starts again at the top

  void OnEnabled() override;
  void OnFrame() override;

 private:
  float _time = 0;
};

}  // namespace sr
