// The "drag to steer" hint of a profile's first level: shown while the run is on until the player
// first drags sideways in that level, its hand swaying from side to side meanwhile.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace sr {

class DragHint : public Behaviour {
 public:
  Ref<GameObject> hint;  // shown and hidden
  Ref<Transform> hand;   // sways
  float sway = 120;      // screen pixels either way

  void OnFirstFrame() override;
  void OnFrame() override;

  [[nodiscard]] bool dragged() const { return _dragged; }

 private:
  bool _dragged = false;
  float _time = 0;
};

}  // namespace sr
