// Level element kind of the phase stations ("PhaseStation"): the station root with its two belts,
// the rope area and its parking slots, the two trigger volumes and the progress door.
#pragma once

#include "content/level_elements.h"

namespace sr {

// The element's position is the rope-area line. "fashionLevel" (default 0), "slots" (parking
// slots, default 6), "bars" (door bars, default 5), "doorDistance" (from the line to the door,
// default 6), "beltLength" (how far the belts reach back, default 40), "conveyorSpeed" (1.5),
// "width" (the track's width the triggers span, default 10).
[[nodiscard]] ElementBuilder ParsePhaseStation(const Fields& fields);

}  // namespace sr
