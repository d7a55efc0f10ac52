// Level element kinds of decoration: spinning props ("Spinner") and ground pieces whose texture
// tiles with their length and carries a drifting shine ("ShineGround").
#pragma once

#include "content/levels/level_elements.h"

namespace sr {

// Their fields are listed in docs/content.md.
extern const ElementKind kSpinnerKind;
extern const ElementKind kShineGroundKind;

}  // namespace sr
