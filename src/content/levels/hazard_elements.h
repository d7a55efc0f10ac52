// Level element kinds that can end a run in a loss: hazards ("Hazard": a saw, a crusher or a pit)
// and barriers ("Barrier") that the shots must wear down before the runner reaches them. Each
// builds its look from the shared meshes around one Hazard behaviour on the deadly part.
#pragma once

#include "content/levels/level_elements.h"

namespace sr {

// Their fields are listed in docs/content.md.
extern const ElementKind kHazardKind;
extern const ElementKind kBarrierKind;

}  // namespace sr
