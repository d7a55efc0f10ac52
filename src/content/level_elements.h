// The kinds of placed element a level file may hold ("Floor", "End", ...). Each kind reads its
// authored values from the file up front and returns the step that later dresses the element's
// object when the level content is instantiated.
#pragma once

#include <functional>
#include <string_view>

#include "content/fields.h"

namespace sr {

class GameObject;

// Adds the element's behaviours and children to `object`, already placed under the level root.
using ElementBuilder = std::function<void(GameObject& object)>;
// Reads the element's fields (recording problems in the file) and returns its builder.
using ElementParser = ElementBuilder (*)(const Fields& fields);

// The parser of `kind`, or null for an unknown kind.
[[nodiscard]] ElementParser FindElementKind(std::string_view kind);

}  // namespace sr
