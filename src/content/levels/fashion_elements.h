// Level elements of the fashion stations: the dress stand, and the progress door a phase station
// builds in front of its dress conveyor's end.
#pragma once

#include "content/levels/level_elements.h"
#include "platform/core/math.h"

namespace sr {

class GameObject;
class ProgressDoorController;

// "DressStand": a stand of dresses to shoot full; its fields are listed in docs/content.md.
extern const ElementKind kDressStandKind;

// Builds a progress door with `bars` bars (dark, scale 0) under `station` at `at`.
ProgressDoorController& BuildProgressDoor(GameObject& station, Vec3 at, int bars);

}  // namespace sr
