// The kinds of placed element a level file may hold ("Floor", "End", ...). Each kind reads its
// authored values from the file up front and returns the step that later dresses the element's
// object when the level content is instantiated. Every element also has the placement fields
// ("kind", "position", "rotation", "scale") that the level loader reads.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "content/field_table.h"
#include "content/fields.h"
#include "platform/core/math.h"

namespace sr {

class GameObject;

// Adds the element's behaviours and children to `object`, already placed under the level root.
using ElementBuilder = std::function<void(GameObject& object)>;
// Reads the element's fields (recording problems in the file) and returns its builder.
using ElementParser = ElementBuilder (*)(const Fields& fields);

// One kind: its own fields, in a table named after the kind, and its parser.
struct ElementKind {
  const FieldTableBase& fields;
  ElementParser parse;
};

// Every kind, in the order of the content reference.
[[nodiscard]] std::span<const ElementKind* const> ElementKinds();
// The parser of `kind`, or null for an unknown kind.
[[nodiscard]] ElementParser FindElementKind(std::string_view kind);
// The placement field naming an element's kind.
inline constexpr std::string_view kKindField = "kind";

// Where an element stands under the level root, and what it is.
struct ElementPlacement {
  std::string kind;
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
};

// The placement fields every element has.
[[nodiscard]] const FieldTable<ElementPlacement>& PlacementFields();

// Reads the element's own fields of `f` into `out`: keys of neither `table` nor the placement are
// unknown fields.
template <class T>
void ReadElement(const Fields& f, const FieldTable<T>& table, T& out) {
  table.Read(f, out, &PlacementFields());
}

// The parser of a kind that reads its values with `Table` and builds with `Build(object, values)`.
template <class T, const FieldTable<T>& Table, void (*Build)(GameObject&, const T&)>
ElementBuilder ReadThenBuild(const Fields& f) {
  T values;
  ReadElement(f, Table, values);
  return [values = std::move(values)](GameObject& object) { Build(object, values); };
}

}  // namespace sr
