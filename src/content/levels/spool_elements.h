// Level element kinds of the spool stacks ("SpoolStack") and spool gates ("SpoolGate"): each reads
// its authored values and returns the builder that makes the element's object tree.
#pragma once

#include "content/levels/level_elements.h"

namespace sr {

// Their fields are listed in docs/content.md.
extern const ElementKind kSpoolStackKind;
extern const ElementKind kSpoolGateKind;

}  // namespace sr
