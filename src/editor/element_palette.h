// What the editor's palette adds: a new element of each kind, placed at a given z, with the values
// a designer usually starts from and every field its kind requires, so that it reads without a
// problem. A kind the palette has no start for gets its required fields from its declarations.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace sr {

class ElementPalette {
 public:
  // A new element of `kind` at `z` along the track (its x and height as the kind usually stands).
  [[nodiscard]] static nlohmann::ordered_json Starter(std::string_view kind, double z);
  // Whether elements of `kind` go in the level's track list (the floor) rather than its elements.
  [[nodiscard]] static bool OnTrackList(std::string_view kind);
};

}  // namespace sr
