/*
 * Turns one JSON value into a typed C++ value, and prints types and values as text. The readers
 * share two checks: ListSize settles how many entries of an array to visit, and Number settles
 * whether a number is usable and clamps it to the declared range. Whatever fails is reported
 * through FieldValue::Problem at the value's own pointer, and the destination keeps what it held
 * before, so a default set by the caller survives a bad value. Lists, vectors and curves are
 * gathered in a local first and stored only once complete. The ShapeOf, TypeText and ValueText
 * overloads read no JSON; they describe the same set of field types.
 */
#include "content/fields/field_value.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace sr {

namespace {

// Held as a double so that ToFloat can clamp before it narrows.
constexpr double kFloatMax = std::numeric_limits<float>::max();

// The names ParseEase takes, in the enumeration's order.
constexpr std::string_view kEaseNames[] = {"Linear",    "InQuad", "OutQuad", "InOutQuad",
                                           "InOutSine", "InBack", "OutBack"};

// Shortest text that reads back as the same float (fmt: the browser build's library has no
// floating-point to_chars).
std::string FloatText(float v) {
  // Whole floats share NumberText's form without a point. The rest must be formatted as float:
  // 0.1f gives "0.1", while widened to double it would print as 0.10000000149011612.
  if (v == std::floor(v) && std::fabs(v) < 1e15f) return NumberText(v);
  return fmt::format("{}", v);
}

// Clamps first because converting a double outside float's range is undefined; 1e300 becomes the
// largest float.
float ToFloat(double d) {
  return static_cast<float>(std::clamp(d, -kFloatMax, kFloatMax));
}

// The declared range may be wider than an int, so 3000000000 becomes 2147483647 here instead of
// overflowing in the cast.
int ToInt(double d) {
  return static_cast<int>(std::clamp(d, double{INT32_MIN}, double{INT32_MAX}));
}

template <class T, class Each>
std::string ListText(const std::vector<T>& v, Each each) {
  if (v.empty()) return "none";
  // Long lists would swamp the reference table.
  if (v.size() > 8) return std::to_string(v.size()) + " entries";
  std::string out = "[";
  for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + each(v[i]);
  return out + "]";
}

// Reads a fixed-size list of numbers (a vector's components) into `out`; false after a problem.
template <std::size_t N>
bool ReadComponents(const FieldValue& v, float (&out)[N], const char* shape) {
  // The length must match exactly, and it is checked before Entry indexes the array, since
  // indexing past the end of a const JSON array is undefined.
  if (!v.json().is_array() || v.json().size() != N) {
    v.Problem(std::string("expected ") + shape);
    return false;
  }
  // Each component goes through Number under the field's own limits, so one out of range is
  // clamped and reading goes on. One that is not a number stops the loop with `out` partly filled,
  // which is why callers pass a local array.
  for (std::size_t i = 0; i < N; ++i) {
    const auto n = v.Entry(i).Number(false);
    if (!n) return false;
    out[i] = ToFloat(*n);
  }
  return true;
}

// Parts are held to a fixed 0..1, not to the declared range, and are not clamped: a single part of
// 1.2 refuses the whole colour with one problem.
bool ReadColor(const FieldValue& v, Color& out) {
  const nlohmann::json& j = v.json();
  bool ok = j.is_array() && (j.size() == 3 || j.size() == 4);
  // `ok` in the loop condition keeps a value that is not an array, or has the wrong length, from
  // being indexed.
  for (std::size_t i = 0; ok && i < j.size(); ++i)
    ok = j[i].is_number() && j[i].get<double>() >= 0 && j[i].get<double>() <= 1;
  if (!ok) {
    v.Problem("expected a colour [r, g, b] or [r, g, b, a] with parts in 0..1");
    return false;
  }
  // Three parts give an opaque colour: alpha is 1.
  out = {ToFloat(j[0].get<double>()), ToFloat(j[1].get<double>()), ToFloat(j[2].get<double>()),
         j.size() == 4 ? ToFloat(j[3].get<double>()) : 1.0f};
  return true;
}

// Reads every readable entry with `each`; `out` changes only when all of them read.
template <class T, class Each>
void ReadList(const FieldValue& v, std::vector<T>& out, const char* what, Each each) {
  const auto size = v.ListSize(what);
  if (!size) return;
  // Entries are read in place into default-made items. The first one that `each` refuses ends the
  // read, so later entries are not checked; a clamped number still counts as read.
  std::vector<T> items(*size);
  for (std::size_t i = 0; i < *size; ++i)
    if (!each(v.Entry(i), items[i])) return;
  out = std::move(items);
}

}  // namespace

std::string RangeText(const FieldRange& r) {
  return NumberText(r.min) + " to " + NumberText(r.max);
}

std::string NumberText(double v) {
  if (std::isinf(v)) return v > 0 ? "infinity" : "-infinity";
  // Below 1e15 a whole double is exact and fits a long long, so 2.0 prints as "2". Larger values
  // go to fmt, where the cast could otherwise overflow.
  if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
  return fmt::format("{}", v);
}

std::string EntriesText(std::size_t n) {
  return std::to_string(n) + (n == 1 ? " entry" : " entries");
}

std::optional<std::size_t> FieldValue::ListSize(const char* what) const {
  if (!json_.is_array()) {
    Problem(std::string("expected an array of ") + what);
    return std::nullopt;
  }
  // A default FieldCount has a max of 0, so a list field whose declaration sets no count accepts
  // only an empty array.
  const FieldCount& c = limits_.count;
  const std::size_t n = json_.size();
  // Picks the wording: with 2 to 4 allowed, one entry gives "expected at least 2 entries, got 1";
  // with exactly 3 allowed, five give "expected 3 entries, got 5".
  const std::string exactly = c.min == c.max ? "" : n < c.min ? "at least " : "at most ";
  // Too few entries is reported but not refused: n is still returned and the short list is read.
  // Too many returns the max, so the surplus is dropped.
  if (n < c.min) {
    Problem("expected " + exactly + EntriesText(c.min) + ", got " + std::to_string(n));
  } else if (n > c.max) {
    Problem("expected " + exactly + EntriesText(c.max) + ", got " + std::to_string(n));
    return c.max;
  }
  return n;
}

std::optional<double> FieldValue::Number(bool whole) const {
  // The test is on how the JSON stores the number, so 3.0 is a float and fails `whole` though its
  // value is whole.
  if (!json_.is_number() || (whole && !json_.is_number_integer())) {
    Problem(whole ? "expected a whole number" : "expected a number");
    return std::nullopt;
  }
  // Integers too large for a double's exact range still compare correctly against the limits.
  double d = json_.get<double>();
  // Must come before the range check: a NaN compares false with both limits and would pass as in
  // range.
  if (!std::isfinite(d)) {
    Problem("expected a finite number");
    return std::nullopt;
  }
  const FieldRange& r = limits_.range;
  if (d < r.min || d > r.max) {
    // The message is built before the clamp so that it names the value found in the file.
    Problem(NumberText(d) + " is out of range (" + RangeText(r) + ")");
    d = std::clamp(d, r.min, r.max);
  }
  return d;
}

void ReadValue(const FieldValue& v, float& out) {
  if (const auto n = v.Number(false)) out = ToFloat(*n);
}

void ReadValue(const FieldValue& v, int& out) {
  if (const auto n = v.Number(true)) out = ToInt(*n);
}

void ReadValue(const FieldValue& v, bool& out) {
  if (v.json().is_boolean())
    out = v.json().get<bool>();
  else
    v.Problem("expected true or false");
}

void ReadValue(const FieldValue& v, std::string& out) {
  if (v.json().is_string())
    out = v.json().get<std::string>();
  else
    v.Problem("expected a string");
}

void ReadValue(const FieldValue& v, Vec2& out) {
  float c[2];
  if (ReadComponents(v, c, "[x, y]")) out = {c[0], c[1]};
}

void ReadValue(const FieldValue& v, Vec3& out) {
  float c[3];
  if (ReadComponents(v, c, "[x, y, z]")) out = {c[0], c[1], c[2]};
}

void ReadValue(const FieldValue& v, Color& out) {
  ReadColor(v, out);
}

void ReadValue(const FieldValue& v, std::optional<float>& out) {
  // Without a usable number the optional is left as it was, not reset.
  if (const auto n = v.Number(false)) out = ToFloat(*n);
}

void ReadValue(const FieldValue& v, std::vector<float>& out) {
  ReadList(v, out, "numbers", [](const FieldValue& e, float& item) {
    const auto n = e.Number(false);
    if (n) item = ToFloat(*n);
    return n.has_value();
  });
}

void ReadValue(const FieldValue& v, std::vector<int>& out) {
  ReadList(v, out, "whole numbers", [](const FieldValue& e, int& item) {
    const auto n = e.Number(true);
    if (n) item = ToInt(*n);
    return n.has_value();
  });
}

void ReadValue(const FieldValue& v, std::vector<std::string>& out) {
  ReadList(v, out, "strings", [](const FieldValue& e, std::string& item) {
    if (!e.json().is_string()) {
      e.Problem("expected a string");
      return false;
    }
    item = e.json().get<std::string>();
    return true;
  });
}

void ReadValue(const FieldValue& v, std::vector<Color>& out) {
  ReadList(v, out, "colours", [](const FieldValue& e, Color& item) { return ReadColor(e, item); });
}

void ReadValue(const FieldValue& v, AnimationCurve& out) {
  // Keys collect here so that a bad one leaves the old curve whole.
  std::vector<AnimationCurve::Key> keys;
  const auto size = v.ListSize("keys [time, value, inTangent, outTangent]");
  if (!size) return;
  for (std::size_t i = 0; i < *size; ++i) {
    const FieldValue key = v.Entry(i);
    const nlohmann::json& k = key.json();
    // Tangents come as a pair or not at all, so three numbers are refused.
    if (!k.is_array() || (k.size() != 2 && k.size() != 4)) {
      key.Problem("expected a key [time, value] or [time, value, inTangent, outTangent]");
      return;
    }
    // The zeros stand in for omitted tangents: [0.5, 1] becomes the key {0.5, 1, 0, 0}.
    float n[4] = {0, 0, 0, 0};
    for (std::size_t p = 0; p < k.size(); ++p) {
      // Entry is taken from `key`, not `v`, so a problem points at the number inside its key, such
      // as "/2/1" below the curve.
      const auto number = key.Entry(p).Number(false);
      if (!number) return;
      n[p] = ToFloat(*number);
    }
    keys.push_back({n[0], n[1], n[2], n[3]});
  }
  out = AnimationCurve(std::move(keys));
}

void ReadValue(const FieldValue& v, OpArg& out) {
  const nlohmann::json& j = v.json();
  if (j.is_string()) {
    out = j.get<std::string>();
  } else if (j.is_number()) {
    const auto n = v.Number(false);
    if (!n) return;
    // An integer keeps its type only if it fits an int: 3 is stored as an int, while 3.0 and
    // 3000000000 are stored as floats.
    if (j.is_number_integer() && *n >= INT32_MIN && *n <= INT32_MAX)
      out = ToInt(*n);
    else
      out = ToFloat(*n);
  } else {
    v.Problem("expected a number or a text");
  }
}

void ReadValue(const FieldValue& v, Ease& out) {
  // get_ref borrows the string without a copy but throws on another type, so is_string is tested
  // first.
  const std::optional<Ease> ease =
      v.json().is_string() ? ParseEase(v.json().get_ref<const std::string&>()) : std::nullopt;
  if (ease)
    out = *ease;
  else
    v.Problem(v.json().is_string() ? "unknown ease \"" + v.json().get<std::string>() + "\""
                                   : std::string("expected the name of an ease"));
}

// The pointer is never read in any of these overloads, so a null one of the right type will do.
FieldShape ShapeOf(const float*) {
  return FieldShape::Number;
}
FieldShape ShapeOf(const int*) {
  return FieldShape::Whole;
}
FieldShape ShapeOf(const bool*) {
  return FieldShape::Bool;
}
FieldShape ShapeOf(const std::string*) {
  return FieldShape::Text;
}
FieldShape ShapeOf(const Vec2*) {
  return FieldShape::XY;
}
FieldShape ShapeOf(const Vec3*) {
  return FieldShape::XYZ;
}
FieldShape ShapeOf(const Color*) {
  return FieldShape::Colour;
}
// The same shape as a plain float: the shape does not tell that the field may be unset.
FieldShape ShapeOf(const std::optional<float>*) {
  return FieldShape::Number;
}
FieldShape ShapeOf(const std::vector<float>*) {
  return FieldShape::Numbers;
}
FieldShape ShapeOf(const std::vector<int>*) {
  return FieldShape::Wholes;
}
FieldShape ShapeOf(const std::vector<std::string>*) {
  return FieldShape::Texts;
}
FieldShape ShapeOf(const std::vector<Color>*) {
  return FieldShape::Colours;
}
FieldShape ShapeOf(const AnimationCurve*) {
  return FieldShape::Curve;
}
FieldShape ShapeOf(const OpArg*) {
  return FieldShape::Arg;
}
FieldShape ShapeOf(const Ease*) {
  return FieldShape::EaseName;
}

const std::vector<std::string_view>& EaseNames() {
  // Built once, on the first call. The views point at string literals, so they stay valid for the
  // whole run.
  static const std::vector<std::string_view> names(std::begin(kEaseNames), std::end(kEaseNames));
  return names;
}

std::string TypeText(const float*) {
  return "number";
}
std::string TypeText(const int*) {
  return "whole number";
}
std::string TypeText(const bool*) {
  return "true or false";
}
std::string TypeText(const std::string*) {
  return "text";
}
std::string TypeText(const Vec2*) {
  return "[x, y]";
}
std::string TypeText(const Vec3*) {
  return "[x, y, z]";
}
std::string TypeText(const Color*) {
  return "colour [r, g, b] or [r, g, b, a]";
}
std::string TypeText(const std::optional<float>*) {
  return "number";
}
std::string TypeText(const std::vector<float>*) {
  return "array of numbers";
}
std::string TypeText(const std::vector<int>*) {
  return "array of whole numbers";
}
std::string TypeText(const std::vector<std::string>*) {
  return "array of texts";
}
std::string TypeText(const std::vector<Color>*) {
  return "array of colours";
}
std::string TypeText(const AnimationCurve*) {
  return "curve: array of keys [time, value] or [time, value, inTangent, outTangent]";
}
std::string TypeText(const OpArg*) {
  return "number or text";
}
std::string TypeText(const Ease*) {
  std::string text = "ease:";
  // Lists the names from the shared table, so one added there shows up here and in EaseNames too.
  for (std::string_view name : kEaseNames) text += " " + std::string(name);
  return text;
}

std::string ValueText(float v) {
  return FloatText(v);
}
std::string ValueText(int v) {
  return std::to_string(v);
}
std::string ValueText(bool v) {
  return v ? "true" : "false";
}
std::string ValueText(const std::string& v) {
  if (v.empty()) return "\"\"";
  // A long default (the level order) is shown by its start.
  if (v.size() > 24)
    return "\"" + v.substr(0, 20) + "…\" (" + std::to_string(v.size()) + " characters)";
  return "\"" + v + "\"";
}
std::string ValueText(const Vec2& v) {
  return "[" + FloatText(v.x) + ", " + FloatText(v.y) + "]";
}
std::string ValueText(const Vec3& v) {
  return "[" + FloatText(v.x) + ", " + FloatText(v.y) + ", " + FloatText(v.z) + "]";
}
std::string ValueText(const Color& v) {
  return "[" + FloatText(v.r) + ", " + FloatText(v.g) + ", " + FloatText(v.b) + ", " +
         FloatText(v.a) + "]";
}
std::string ValueText(const std::optional<float>& v) {
  // An unset optional has no number to show, so a phrase takes its place.
  return v ? FloatText(*v) : "the behaviour's own";
}
std::string ValueText(const std::vector<float>& v) {
  return ListText(v, FloatText);
}
std::string ValueText(const std::vector<int>& v) {
  return ListText(v, [](int i) { return std::to_string(i); });
}
std::string ValueText(const std::vector<std::string>& v) {
  // ValueText is overloaded and cannot be passed by name alone; the lambda selects the overload.
  return ListText(v, [](const std::string& s) { return ValueText(s); });
}
std::string ValueText(const std::vector<Color>& v) {
  return ListText(v, [](const Color& c) { return ValueText(c); });
}
std::string ValueText(const AnimationCurve& v) {
  return v.keys().empty() ? "none (0 everywhere)" : std::to_string(v.keys().size()) + " keys";
}
std::string ValueText(const OpArg& v) {
  if (const int* i = std::get_if<int>(&v)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&v)) return FloatText(*f);
  if (const std::string* s = std::get_if<std::string>(&v)) return ValueText(*s);
  // Reached when the argument holds neither an int, a float nor a string.
  return "none";
}
std::string ValueText(Ease v) {
  for (std::string_view name : kEaseNames)
    if (ParseEase(name) == v) return "\"" + std::string(name) + "\"";
  return "none";
}

}  // namespace sr
