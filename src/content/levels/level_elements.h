// The kinds of placed element a level file may hold ("Floor", "End", ...). Each kind reads its
// authored values from the file up front and returns the step that later dresses the element's
// object when the level content is instantiated. Every element also has the placement fields
// ("kind", "position", "rotation", "scale") that the level loader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "content/fields/field_table.h"
#include "content/fields/fields.h"
#include "platform/core/math.h"
#include "platform/physics/aabb.h"

namespace sr {

class GameObject;

// The most elements one level file may hold, track and elements each.
inline constexpr std::size_t kMostElements = 2000;

// What a kind of element is to the runner, to the shots and to the elements around it. The level
// checks (counts, reach, overlaps, the runner's way to the Finish) read only this and the objects
// the element builds, so a new kind takes part in them by declaring its own.
struct ElementTraits {
  enum class Place : std::uint8_t {
    Track,    // stands on the track, taking room that no other element may share
    Ground,   // the floor the runner runs on (a floor piece, a moving floor)
    Scenery,  // beside the track: the runner never meets it
    Road,     // the level-end road, built from its position on, past the Finish
  };
  enum class Extent : std::uint8_t {
    Colliders,  // the colliders it builds: what the runner and the shots meet
    Placement,  // its placement box (position and scale), for a kind that builds its own later
  };
  enum class Touch : std::uint8_t {
    Passes,      // the runner runs through it or takes it
    KnocksBack,  // its Obstacles behaviour knocks the runner back; unless touches break it (or
                 // it has no such behaviour) no runner ever gets past it
    Kills,       // the run is lost: it calls the game manager's Lose
  };
  Place place = Place::Track;
  Extent extent = Extent::Colliders;
  Touch touch = Touch::Passes;
  bool shotsBreak = false;   // shots break it, which opens the way through it
  bool runnerTakes = false;  // the runner has to run into it to take what it gives
  bool shotsTarget = false;  // the shots have to reach it
  bool partsApart = false;   // each child with a collider is checked on its own (gates of a group)
  // How many one level may hold.
  FieldCount perLevel{0, kMostElements};
  // For a kind that moves its own way: `atRest`, the extent of one part (the element, or a child
  // when `partsApart`), grown by every place its movement takes it; none for a part that never
  // shows. Null: the movements the checks know (ObstacleMovement, Traps) where the part has them.
  std::optional<Aabb> (*sweep)(const GameObject& part, const Aabb& atRest) = nullptr;
};

// Adds the element's behaviours and children to `object`, already placed under the level root.
using ElementBuilder = std::function<void(GameObject& object)>;
// Reads the element's fields (recording problems in the file) and returns its builder.
using ElementParser = ElementBuilder (*)(const Fields& fields);

// One kind: its own fields, in a table named after the kind, its parser and its traits.
struct ElementKind {
  const FieldTableBase& fields;
  ElementParser parse;
  ElementTraits traits = {};

  [[nodiscard]] std::string_view name() const { return fields.name(); }
};

// Every kind, in the order of the content reference.
[[nodiscard]] std::span<const ElementKind* const> ElementKinds();
// The kind named `kind`, or null for an unknown kind.
[[nodiscard]] const ElementKind* ElementKindNamed(std::string_view kind);
// Its parser, or null for an unknown kind.
[[nodiscard]] ElementParser FindElementKind(std::string_view kind);
// How many of a kind one level holds, in words: "exactly one", "at most one", "at least 2".
[[nodiscard]] std::string PerLevelText(const FieldCount& count);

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
