/*
 * Reads typed values out of one JSON object and reports what does not fit, together with the JSON
 * pointer of the place. The Read overloads look a key up and share one contract: an absent key
 * changes nothing and is no problem, while a wrong value is reported and leaves the caller's
 * default in place. Object and Array hand out further readers for nested objects, each carrying
 * its own pointer, and the problems go to the same content file.
 */
#include "content/fields.h"

namespace sr {

namespace {
// Static, so a reference to it stays valid after the call. It stands in wherever there is no
// object to read.
const nlohmann::json& EmptyObject() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}

// Escapes a key for use in a JSON pointer, where "/" separates the steps: "a/b" becomes "a~1b".
// Going character by character keeps the "~" of an inserted "~1" from being escaped again.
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
}  // namespace

// Anything but an object is swapped for the empty one without a message, so later lookups simply
// miss. Reporting the wrong kind is up to the caller, as Object and Array do.
Fields::Fields(ContentFile& file, const nlohmann::json& object, std::string pointer)
    : file_(file),
      object_(object.is_object() ? object : EmptyObject()),
      pointer_(std::move(pointer)) {}

bool Fields::Has(std::string_view key) const {
  return Find(key) != nullptr;
}

const nlohmann::json* Fields::Find(std::string_view key) const {
  const auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

std::string Fields::PointerOf(std::string_view key) const {
  return pointer_ + "/" + Escape(key);
}

void Fields::Problem(std::string_view key, const std::string& message) const {
  // An empty key puts the problem on this object itself.
  file_.Problem(key.empty() ? pointer_ : PointerOf(key), message);
}

void Fields::Read(std::string_view key, float& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_number())
      out = v->get<float>();
    else
      Problem(key, "expected a number");
  }
}

void Fields::Read(std::string_view key, int& out) const {
  if (const auto* v = Find(key)) {
    // The range is tested as long long before narrowing, so 3000000000 is reported instead of
    // wrapping. A number written as 3.0 is refused too, because the JSON library stores it as
    // floating point.
    if (v->is_number_integer() && v->get<long long>() >= INT32_MIN &&
        v->get<long long>() <= INT32_MAX)
      out = v->get<int>();
    else
      Problem(key, "expected a whole number");
  }
}

void Fields::Read(std::string_view key, bool& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_boolean())
      out = v->get<bool>();
    else
      Problem(key, "expected true or false");
  }
}

void Fields::Read(std::string_view key, std::string& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_string())
      out = v->get<std::string>();
    else
      Problem(key, "expected a string");
  }
}

void Fields::Read(std::string_view key, Vec3& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_array() && v->size() == 3 && (*v)[0].is_number() && (*v)[1].is_number() &&
        (*v)[2].is_number())
      out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
    else
      Problem(key, "expected [x, y, z]");
  }
}

void Fields::Read(std::string_view key, Vec2& out) const {
  if (const auto* v = Find(key)) {
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
      out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    else
      Problem(key, "expected [x, y]");
  }
}

// `out` is written after every part has passed, so a bad colour leaves it as it was. `at` is
// passed in because the value may be an array element with no key of its own.
bool Fields::ReadColor(const nlohmann::json& v, Color& out, const std::string& at) const {
  const bool shape = v.is_array() && (v.size() == 3 || v.size() == 4);
  // Starting from `shape` keeps the loop from indexing a value that is not an array of 3 or 4.
  bool numbers = shape;
  for (std::size_t i = 0; numbers && i < v.size(); ++i)
    numbers = v[i].is_number() && v[i].get<float>() >= 0 && v[i].get<float>() <= 1;
  if (!numbers) {
    file_.Problem(at, "expected a colour [r, g, b] or [r, g, b, a] with parts in 0..1");
    return false;
  }
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
         v.size() == 4 ? v[3].get<float>() : 1.0f};
  return true;
}

void Fields::Read(std::string_view key, Color& out) const {
  if (const auto* v = Find(key)) ReadColor(*v, out, PointerOf(key));
}

namespace {
// All or nothing: elements gather in `items`, and the first bad one is reported by its index and
// ends the read with `out` untouched. An empty array is valid and empties `out`.
template <class T, class Check>
void ReadArray(const Fields& f, const nlohmann::json* v, std::string_view key, std::vector<T>& out,
               Check check, const char* what) {
  if (!v) return;
  if (!v->is_array()) {
    f.Problem(key, std::string("expected an array of ") + what);
    return;
  }
  std::vector<T> items;
  for (std::size_t i = 0; i < v->size(); ++i) {
    if (!check((*v)[i])) {
      f.file().Problem(f.pointer() + "/" + std::string(key) + "/" + std::to_string(i),
                       std::string("expected ") + what);
      return;
    }
    items.push_back((*v)[i].get<T>());
  }
  out = std::move(items);
}
}  // namespace

void Fields::Read(std::string_view key, std::vector<int>& out) const {
  ReadArray<int>(
      *this, Find(key), key, out, [](const nlohmann::json& j) { return j.is_number_integer(); },
      "whole numbers");
}

void Fields::Read(std::string_view key, std::vector<float>& out) const {
  ReadArray<float>(
      *this, Find(key), key, out, [](const nlohmann::json& j) { return j.is_number(); }, "numbers");
}

void Fields::Read(std::string_view key, std::vector<std::string>& out) const {
  ReadArray<std::string>(
      *this, Find(key), key, out, [](const nlohmann::json& j) { return j.is_string(); }, "strings");
}

void Fields::Read(std::string_view key, std::vector<Color>& out) const {
  const auto* v = Find(key);
  if (!v) return;
  if (!v->is_array()) {
    Problem(key, "expected an array of colours");
    return;
  }
  std::vector<Color> items(v->size());
  // ReadColor has already reported the element when it returns false, so nothing is added here.
  for (std::size_t i = 0; i < v->size(); ++i)
    if (!ReadColor((*v)[i], items[i], PointerOf(key) + "/" + std::to_string(i))) return;
  out = std::move(items);
}

// Returns an empty string after a problem. A string that is present but empty comes back the same
// way without a message, so callers that need text must test for it.
std::string Fields::RequiredString(std::string_view key) const {
  const auto* v = Find(key);
  if (!v) {
    Problem(key, "missing required field");
    return {};
  }
  if (!v->is_string()) {
    Problem(key, "expected a string");
    return {};
  }
  return v->get<std::string>();
}

Fields Fields::Object(std::string_view key) const {
  const auto* v = Find(key);
  if (v && !v->is_object()) Problem(key, "expected an object");
  // A missing object is no problem: the reader returned is empty, and reads from it keep their
  // defaults.
  return Fields(file_, v ? *v : EmptyObject(), PointerOf(key));
}

std::vector<Fields> Fields::Array(std::string_view key) const {
  std::vector<Fields> out;
  const auto* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) {
    Problem(key, "expected an array");
    return out;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    // The pointer uses the index in the file, not in the result. With a number between two
    // objects, the result has two readers, pointing at /0 and /2.
    const std::string at = PointerOf(key) + "/" + std::to_string(i);
    if (!(*v)[i].is_object()) {
      file_.Problem(at, "expected an object");
      continue;
    }
    out.emplace_back(file_, (*v)[i], at);
  }
  return out;
}

// Reports each unlisted key, not just the first. An empty list means the object may have no
// fields.
void Fields::RejectUnknown(std::initializer_list<std::string_view> known) const {
  for (auto it = object_.begin(); it != object_.end(); ++it) {
    bool listed = false;
    for (std::string_view k : known) listed |= it.key() == k;
    if (!listed) Problem(it.key(), "unknown field");
  }
}

}  // namespace sr
