// The parts of a stat gate's look that follow its state beyond what the gate itself shows: an
// arrow up or down beside the value (its sign never shows by colour alone), the hits a lock still
// needs, and whether a fashion gate's requirement is met (a tick or a lock beside its markers).
// Reads the gate; writes only these labels.
#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class GateBehaviour;
class Image;
class Text;

class GateLook : public Behaviour {
 public:
  Ref<GateBehaviour> gate;
  Ref<Text> sign;        // beside the value
  Ref<Text> lockCount;   // under a lock
  Ref<Text> fashionMet;  // beside a fashion gate's markers
  Ref<Image> marker;     // one of those markers, whose colour says whether the level is met

  void OnFrame() override;
};

}  // namespace sr
