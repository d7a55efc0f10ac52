// The level being edited, as the JSON of its file. Keys keep the order they were written in, and
// a key the editor adds goes where the field tables declare it among those present, so saving
// (LevelWriter) changes only what the designer changed. Placed elements are addressed by their
// index in the order the level builds them: the track's, then the other elements.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sr {

class LevelDocument {
 public:
  using Json = nlohmann::ordered_json;

  LevelDocument() = default;
  explicit LevelDocument(Json root) : root_(std::move(root)) {}

  // Parses a level file's text; false with the reason in `error` when it is not JSON or not an
  // object at the top (the document is then left as it was).
  bool Parse(const std::string& text, std::string& error);
  // The level in the shipped layout.
  [[nodiscard]] std::string Text() const;

  [[nodiscard]] const Json& root() const { return root_; }
  void root(Json root) { root_ = std::move(root); }

  // Placed elements, track first.
  [[nodiscard]] std::size_t ElementCount() const;
  // "/track/0" or "/elements/2"; empty past the end.
  [[nodiscard]] std::string ElementPointer(std::size_t element) const;
  [[nodiscard]] const Json* Element(std::size_t element) const;
  // The element's kind, or "" when it names none.
  [[nodiscard]] std::string KindOf(std::size_t element) const;

  // The value at `pointer`, or null when there is none.
  [[nodiscard]] const Json* Find(std::string_view pointer) const;
  // Sets the value at `pointer`, whose parent must exist: an object's key (a new one in its
  // declared place) or a list's entry (one past its end appends). False when the parent is
  // missing or the index is out of place.
  bool Set(std::string_view pointer, Json value);
  // Removes a key or a list entry; false when there is none.
  bool Remove(std::string_view pointer);

  // Adds `element` as placed element `at` (clamped to the count): into the track when `track`,
  // else among the other elements. The index it took.
  std::size_t InsertElement(std::size_t at, Json element, bool track);
  // Whether placed element `element` belongs to the track list.
  [[nodiscard]] bool InTrack(std::size_t element) const;
  bool RemoveElement(std::size_t element);

 private:
  [[nodiscard]] std::size_t TrackCount() const;
  Json* Parent(std::string_view pointer, std::string& last);

  Json root_ = Json::object();
};

}  // namespace sr
