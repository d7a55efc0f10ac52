/*
 * Turns note numbers into hertz; twelve steps double it, so 81 gives 880.
 */
#include "platform/services/sound_recipe.h"

#include <cmath>

namespace sr {

float NoteHz(float note) {
  return 440.0f * std::pow(2.0f, (note - 69) / 12.0f);
}

}  // namespace sr
