// Level element kind of the phase stations ("PhaseStation"): the station root with its two belts,
// the rope area and its parking slots, the two trigger volumes and the progress door.
#pragma once

#include "content/levels/level_elements.h"

namespace sr {

// The element's position is the rope-area line; its fields are listed in docs/content.md.
extern const ElementKind kPhaseStationKind;

}  // namespace sr
