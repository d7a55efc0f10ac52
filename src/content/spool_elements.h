// Level element kinds of the spool stacks ("SpoolStack") and spool gates ("SpoolGate"): each reads
// its authored values and returns the builder that makes the element's object tree.
#pragma once

#include "content/level_elements.h"

namespace sr {

// "spoolCount" (2 to 5, default 2), "level" (an authored level; without it the level is drawn),
// "staminaHardness", "maxStaminaIncreaseTreshold".
[[nodiscard]] ElementBuilder ParseSpoolStack(const Fields& fields);
// "spools" (1 to 3, default 1), "level" (default 2), "width" (default 4).
[[nodiscard]] ElementBuilder ParseSpoolGate(const Fields& fields);

}  // namespace sr
