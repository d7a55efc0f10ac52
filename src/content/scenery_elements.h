// Level element kinds of decoration: spinning props ("Spinner") and ground pieces whose texture
// tiles with their length and carries a drifting shine ("ShineGround").
#pragma once

#include "content/level_elements.h"

namespace sr {

// A prop sized by the element's scale: "mesh" (default "cylinder"), "color", "speed" (degrees per
// second about its own up axis, default 10).
[[nodiscard]] ElementBuilder ParseSpinner(const Fields& fields);
// A flat ground piece sized by the element's scale: "color", "offsetSpeed" (texture widths per
// second of the emission shine, default 0.05).
[[nodiscard]] ElementBuilder ParseShineGround(const Fields& fields);

}  // namespace sr
