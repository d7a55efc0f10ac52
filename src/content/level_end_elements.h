// The "LevelEnd" element of a level file: the bonus road's builder with its road, wall, door, end
// piece and flag templates.
#pragma once

#include "content/level_elements.h"

namespace sr {

// Reads the road's authored values (armour switch, wall colours per group of five rows, wall
// positions across the road, road colour) and returns the step that dresses the element.
[[nodiscard]] ElementBuilder ParseLevelEnd(const Fields& fields);

}  // namespace sr
