/*
 * Writes a recorded haptic call as one line of text, with only the fields its kind uses.
 */
#include "platform/services/haptics_recorder.h"

#include <ostream>

namespace sr {

std::ostream& operator<<(std::ostream& out, const HapticCall& call) {
  switch (call.kind) {
    case HapticCall::Kind::Preset:
      return out << "preset " << HapticPresetName(call.preset);
    case HapticCall::Kind::Constant:
      return out << "constant " << call.amplitude << ' ' << call.frequency << ' ' << call.duration;
    case HapticCall::Kind::Stop:
      return out << "stop";
  }
  // Only a kind outside the enumerators gets here.
  return out << "unknown haptic call";
}

}  // namespace sr
