// The "LevelEnd" element of a level file: the bonus road's builder with its road, wall, door, end
// piece and flag templates.
#pragma once

#include "content/levels/level_elements.h"

namespace sr {

// Its fields are listed in docs/content.md.
extern const ElementKind kLevelEndKind;

}  // namespace sr
