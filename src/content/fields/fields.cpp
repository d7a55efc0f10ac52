/*
 * Gives typed reads over one JSON object that carry on after bad input. Lookups go through Value,
 * and a found value is passed on together with its JSON pointer, so that a problem can name the
 * exact spot. Object and Array hand out further Fields for nested values, each with a longer
 * pointer, all reporting into the same ContentFile. A Fields refers to the file and the JSON
 * instead of copying them, so both must outlive it.
 */
#include "content/fields/fields.h"

#include <limits>

#include "content/fields/field_value.h"

namespace sr {

namespace {
// One static object shared by all callers: object_ is a reference and needs something that
// outlives every Fields when there is no real object to bind to.
const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// Applies the JSON pointer escapes, so "a/b~c" becomes "a~1b~0c". Working one source character at
// a time keeps the "~" of an inserted "~1" from being escaped again.
std::string Escape(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

// Undeclared reads still convert safely: every number must fit a float, every list is bounded.
FieldLimits Unlimited() {
  FieldLimits l;
  // The lower bound is written as -max because numeric_limits<float>::min() is the smallest
  // positive normal value, not the most negative one.
  l.range = {-std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  l.count = {0, 1 << 16};
  return l;
}
}  // namespace

// A value that is not an object is swapped for the empty one without a problem; callers that care,
// such as Object and Array, report it themselves.
Fields::Fields(ContentFile& file, const nlohmann::json& object, std::string pointer)
    : file_(file),
      object_(object.is_object() ? object : EmptyObject()),
      pointer_(std::move(pointer)) {}

bool Fields::Has(std::string_view key) const {
  return Value(key) != nullptr;
}

const nlohmann::json* Fields::Value(std::string_view key) const {
  const auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

std::string Fields::Where(std::string_view key) const {
  return pointer_ + "/" + Escape(key);
}

void Fields::Problem(std::string_view key, const std::string& message) const {
  // An empty key stands for this object itself, so the problem carries its pointer without a
  // trailing slash.
  file_.Problem(key.empty() ? pointer_ : Where(key), message);
}

// Defined here and not in the header because only the Read overloads below instantiate it.
template <class T>
void Fields::ReadUnlimited(std::string_view key, T& out) const {
  static const FieldLimits limits = Unlimited();
  if (const auto* v = Value(key)) ReadValue(FieldValue(*v, file_, Where(key), limits), out);
}

void Fields::Read(std::string_view key, float& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, int& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, bool& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, std::string& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, Vec3& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, Vec2& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, Color& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, std::vector<int>& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, std::vector<float>& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, std::vector<std::string>& out) const {
  ReadUnlimited(key, out);
}
void Fields::Read(std::string_view key, std::vector<Color>& out) const {
  ReadUnlimited(key, out);
}

std::string Fields::RequiredString(std::string_view key) const {
  const auto* v = Value(key);
  if (!v) {
    Problem(key, "missing required field");
    // Both failures return an empty string after recording their problem, so a caller can carry on
    // without reporting again.
    return {};
  }
  if (!v->is_string()) {
    Problem(key, "expected a string");
    return {};
  }
  return v->get<std::string>();
}

Fields Fields::Object(std::string_view key) const {
  const auto* v = Value(key);
  if (v && !v->is_object()) Problem(key, "expected an object");
  // A value of the wrong type becomes the empty object in the constructor. The result still
  // carries the pointer of `key`, so a required field missing inside it is named at the place
  // where it belongs.
  return Fields(file_, v ? *v : EmptyObject(), Where(key));
}

std::vector<Fields> Fields::Array(std::string_view key) const {
  std::vector<Fields> out;
  const auto* v = Value(key);
  if (!v) return out;
  if (!v->is_array()) {
    Problem(key, "expected an array");
    return out;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    const std::string at = Where(key) + "/" + std::to_string(i);
    if (!(*v)[i].is_object()) {
      file_.Problem(at, "expected an object");
      // A skipped element shifts the positions in `out` but not the pointers: for [{}, 5, {}] the
      // second result still points to index 2.
      continue;
    }
    out.emplace_back(file_, (*v)[i], at);
  }
  return out;
}

void Fields::RejectUnknown(std::initializer_list<std::string_view> known) const {
  // Capturing the list copies only a handle to its elements, which is enough because the callback
  // is used up before this call returns.
  RejectUnknown([known](std::string_view key) {
    for (std::string_view k : known)
      if (key == k) return true;
    return false;
  });
}

void Fields::RejectUnknown(const std::function<bool(std::string_view key)>& known) const {
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!known(it.key())) Problem(it.key(), "unknown field");
}

}  // namespace sr
