/*
 * Holds a level as ordered JSON and edits it through JSON pointers, so that keys the editor knows
 * nothing of survive. Elements are numbered across two lists, the track first and the other
 * elements after it; ElementPointer turns such a number into a pointer. Find walks a pointer down
 * from the root, and Set and Remove reach the container through Parent before changing it. Adding
 * or removing entries shifts the numbers after them, so numbers and pointers into the JSON should
 * be looked up again after an edit.
 */
#include "editor/level_document.h"

#include <algorithm>
#include <charconv>

#include "editor/level_fields.h"
#include "editor/level_writer.h"

namespace sr {

namespace {

using Json = LevelDocument::Json;

constexpr const char* kTrack = "track";
constexpr const char* kElements = "elements";

// Takes plain decimal indices only: "0" and "12" pass, while "", "01", "-1", "3a" and a number too
// large for the type give none.
std::optional<std::size_t> Index(const std::string& token) {
  std::size_t out = 0;
  if (token.empty() || (token.size() > 1 && token[0] == '0')) return std::nullopt;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return out;
}

// Null when the key is absent or holds something other than an array, which makes the counts below
// 0 for such a level.
const Json* List(const Json& root, const char* key) {
  if (!root.is_object()) return nullptr;
  const auto it = root.find(key);
  return it != root.end() && it->is_array() ? &*it : nullptr;
}

// The position of a new `key` in `object`: before the first key present that the declarations
// list after it; at the end when none does (or nothing declares the key).
void InsertKey(Json& object, const std::string& key, Json value,
               const std::vector<const FieldInfo*>& rows) {
  // A key nobody declared ranks past the end, so it never serves as the place to insert before.
  const auto rank = [&](const std::string& k) -> std::size_t {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i]->name == k) return i;
    return rows.size();
  };
  const std::size_t mine = rank(key);
  Json rebuilt = Json::object();
  bool placed = mine == rows.size();
  for (auto& [k, v] : object.items()) {
    // With kind, position and scale declared in that order, adding position to an object of kind
    // and scale copies kind, then puts position ahead of scale.
    if (!placed && rank(k) > mine && rank(k) < rows.size()) {
      rebuilt[key] = std::move(value);
      placed = true;
    }
    rebuilt[k] = std::move(v);
  }
  if (!rebuilt.contains(key)) rebuilt[key] = std::move(value);
  // The whole object is rebuilt, since its values were moved out; earlier pointers to its members
  // no longer hold.
  object = std::move(rebuilt);
}

}  // namespace

bool LevelDocument::Parse(const std::string& text, std::string& error) {
  // Exceptions are turned off here, so bad text comes back as a discarded value.
  Json parsed = Json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    error = "is not JSON";
    return false;
  }
  if (!parsed.is_object()) {
    error = "holds no JSON object at the top";
    return false;
  }
  // Replaced only after both checks, so a failed parse leaves the level already held untouched.
  root_ = std::move(parsed);
  return true;
}

std::string LevelDocument::Text() const {
  return LevelWriter::Write(root_);
}

std::size_t LevelDocument::TrackCount() const {
  const Json* track = List(root_, kTrack);
  return track ? track->size() : 0;
}

std::size_t LevelDocument::ElementCount() const {
  const Json* elements = List(root_, kElements);
  return TrackCount() + (elements ? elements->size() : 0);
}

bool LevelDocument::InTrack(std::size_t element) const {
  return element < TrackCount();
}

// With 3 track entries, element 4 is "/elements/1". Out of range gives an empty pointer, which
// JSON pointers use for the whole document, so callers check the number first.
std::string LevelDocument::ElementPointer(std::size_t element) const {
  if (element >= ElementCount()) return {};
  const std::size_t track = TrackCount();
  return element < track ? "/track/" + std::to_string(element)
                         : "/elements/" + std::to_string(element - track);
}

const Json* LevelDocument::Element(std::size_t element) const {
  return element < ElementCount() ? Find(ElementPointer(element)) : nullptr;
}

std::string LevelDocument::KindOf(std::size_t element) const {
  const Json* e = Element(element);
  if (!e || !e->is_object()) return {};
  const auto kind = e->find("kind");
  return kind != e->end() && kind->is_string() ? kind->get<std::string>() : std::string();
}

// Null as soon as a step is missing, an index is out of range or a plain value is reached with
// tokens left.
const Json* LevelDocument::Find(std::string_view pointer) const {
  const Json* at = &root_;
  for (const std::string& token : LevelFields::Tokens(pointer)) {
    if (at->is_object()) {
      const auto it = at->find(token);
      if (it == at->end()) return nullptr;
      at = &*it;
    } else if (at->is_array()) {
      const auto i = Index(token);
      if (!i || *i >= at->size()) return nullptr;
      at = &(*at)[*i];
    } else {
      return nullptr;
    }
  }
  return at;
}

// Gives the container that holds the last token, whether or not that token exists in it yet. The
// root has no parent, so it cannot be set or removed through here. Casting const away is sound
// because this method is not const and the value lies within root_.
Json* LevelDocument::Parent(std::string_view pointer, std::string& last) {
  std::vector<std::string> tokens = LevelFields::Tokens(pointer);
  if (tokens.empty()) return nullptr;
  last = tokens.back();
  tokens.pop_back();
  return const_cast<Json*>(Find(LevelFields::Pointer(tokens)));
}

// Replaces or adds one value, but does not create missing containers on the way: setting "/a/b"
// fails when "/a" is absent.
bool LevelDocument::Set(std::string_view pointer, Json value) {
  std::string last;
  Json* parent = Parent(pointer, last);
  if (!parent) return false;
  if (parent->is_object()) {
    if (const auto it = parent->find(last); it != parent->end()) {
      *it = std::move(value);
      return true;
    }
    // Cuts the last token off, so "/elements/2/scale" looks up the declared fields of
    // "/elements/2".
    const std::string_view parentPointer = pointer.substr(0, pointer.rfind('/'));
    InsertKey(*parent, last, std::move(value), LevelFields::ObjectRows(root_, parentPointer));
    return true;
  }
  if (parent->is_array()) {
    const auto i = Index(last);
    // One past the end is allowed and appends: in a list of 3, index 2 replaces, 3 appends and 4
    // is refused.
    if (!i || *i > parent->size()) return false;
    if (*i == parent->size())
      parent->push_back(std::move(value));
    else
      (*parent)[*i] = std::move(value);
    return true;
  }
  return false;
}

bool LevelDocument::Remove(std::string_view pointer) {
  std::string last;
  Json* parent = Parent(pointer, last);
  if (!parent) return false;
  if (parent->is_object()) return parent->erase(last) > 0;
  if (parent->is_array()) {
    const auto i = Index(last);
    if (!i || *i >= parent->size()) return false;
    parent->erase(parent->begin() + static_cast<std::ptrdiff_t>(*i));
    return true;
  }
  return false;
}

std::size_t LevelDocument::InsertElement(std::size_t at, Json element, bool track) {
  const char* key = track ? kTrack : kElements;
  // A missing list is made through Set, which puts it at its declared place among the level's
  // keys; a value that is not an array is replaced.
  if (!root_.contains(key) || !root_[key].is_array()) Set(std::string("/") + key, Json::array());
  // Taken after Set, which may rebuild the root object and leave an earlier reference dangling.
  Json& list = root_[key];
  const std::size_t offset = track ? 0 : TrackCount();
  // The number is held within its own list. With 3 track entries and 2 elements, at 10 becomes 5,
  // local 2, and the new element is number 5; at 0 becomes 3, local 0.
  const std::size_t local = std::clamp(at, offset, offset + list.size()) - offset;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(local), std::move(element));
  return offset + local;
}

bool LevelDocument::RemoveElement(std::size_t element) {
  // The range check comes first because the empty pointer of a bad number does not name an
  // element.
  return element < ElementCount() && Remove(ElementPointer(element));
}

}  // namespace sr
