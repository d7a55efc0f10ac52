// One JSON value of a content file on its way into a C++ value, with the limits its declaration
// sets. The ReadValue overloads convert it (a wrong type or a value out of range is one problem at
// the value's place, and an out-of-range value is clamped); TypeText and ValueText name the type
// and print a default for the content reference. New field types add overloads of all three.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/fields/content_file.h"
#include "platform/anim/animation_curve.h"
#include "platform/core/math.h"
#include "platform/core/operations.h"
#include "platform/tween/ease.h"

namespace sr {

class FieldTableBase;

// The values a number may take, both ends included.
struct FieldRange {
  double min = -std::numeric_limits<double>::infinity();
  double max = std::numeric_limits<double>::infinity();
};

// How many entries a list may hold, both ends included.
struct FieldCount {
  std::size_t min = 0;
  std::size_t max = 0;
};

// What a declaration allows: only the parts its type uses are set.
struct FieldLimits {
  FieldRange range;
  FieldCount count;
  // The names an enum field accepts, with their values.
  std::vector<std::pair<std::string_view, long long>> choices;
  // The fields of a nested object, or of each object of a list.
  const FieldTableBase* table = nullptr;
};

class FieldValue {
 public:
  FieldValue(const nlohmann::json& json, ContentFile& file, std::string pointer,
             const FieldLimits& limits)
      : json_(json), file_(file), pointer_(std::move(pointer)), limits_(limits) {}

  [[nodiscard]] const nlohmann::json& json() const { return json_; }
  [[nodiscard]] ContentFile& file() const { return file_; }
  [[nodiscard]] const std::string& pointer() const { return pointer_; }
  [[nodiscard]] const FieldLimits& limits() const { return limits_; }

  // The value at index `i` of this list, under the same limits.
  [[nodiscard]] FieldValue Entry(std::size_t i) const {
    return {json_[i], file_, pointer_ + "/" + std::to_string(i), limits_};
  }
  void Problem(const std::string& message) const { file_.Problem(pointer_, message); }

  // The list's entries that may be read: all when the count allows, else the first `count.max`
  // (one problem for too many or too few). Null, after a problem, when this is not a list.
  [[nodiscard]] std::optional<std::size_t> ListSize(const char* what) const;
  // This number as a double within the declared range (clamped, with a problem), or nothing after
  // a problem when it is not a number (or, with `whole`, not a whole number).
  [[nodiscard]] std::optional<double> Number(bool whole) const;

 private:
  const nlohmann::json& json_;
  ContentFile& file_;
  std::string pointer_;
  const FieldLimits& limits_;
};

void ReadValue(const FieldValue& v, float& out);
void ReadValue(const FieldValue& v, int& out);
void ReadValue(const FieldValue& v, bool& out);
void ReadValue(const FieldValue& v, std::string& out);
void ReadValue(const FieldValue& v, Vec2& out);
void ReadValue(const FieldValue& v, Vec3& out);
void ReadValue(const FieldValue& v, Color& out);
void ReadValue(const FieldValue& v, std::optional<float>& out);
void ReadValue(const FieldValue& v, std::vector<float>& out);
void ReadValue(const FieldValue& v, std::vector<int>& out);
void ReadValue(const FieldValue& v, std::vector<std::string>& out);
void ReadValue(const FieldValue& v, std::vector<Color>& out);
// Keys [time, value] or [time, value, inTangent, outTangent]; the range bounds every number.
void ReadValue(const FieldValue& v, AnimationCurve& out);
// A whole number reads as an int, another number as a float, text as text.
void ReadValue(const FieldValue& v, OpArg& out);
// An ease by its name ("InOutSine").
void ReadValue(const FieldValue& v, Ease& out);

// What a field holds, for tools that edit values by their kind (the editor's panel).
enum class FieldShape {
  Number,      // a number
  Whole,       // a whole number
  Bool,        // true or false
  Text,        // a text
  XY,          // [x, y]
  XYZ,         // [x, y, z]
  Colour,      // [r, g, b] or [r, g, b, a]
  Choice,      // one of the declaration's choices
  Nested,      // a nested object of the declaration's table
  NestedList,  // an array of objects of the declaration's table
  Numbers,     // an array of numbers
  Wholes,      // an array of whole numbers
  Texts,       // an array of texts
  Colours,     // an array of colours
  Curve,       // an array of curve keys
  Arg,         // a number or a text
  EaseName,    // the name of an ease
  Elements,    // an array of placed elements, each of its own kind
};

// The shape of each field type; the argument only picks the overload.
FieldShape ShapeOf(const float*);
FieldShape ShapeOf(const int*);
FieldShape ShapeOf(const bool*);
FieldShape ShapeOf(const std::string*);
FieldShape ShapeOf(const Vec2*);
FieldShape ShapeOf(const Vec3*);
FieldShape ShapeOf(const Color*);
FieldShape ShapeOf(const std::optional<float>*);
FieldShape ShapeOf(const std::vector<float>*);
FieldShape ShapeOf(const std::vector<int>*);
FieldShape ShapeOf(const std::vector<std::string>*);
FieldShape ShapeOf(const std::vector<Color>*);
FieldShape ShapeOf(const AnimationCurve*);
FieldShape ShapeOf(const OpArg*);
FieldShape ShapeOf(const Ease*);
// The names an ease field takes, in the enumeration's order.
[[nodiscard]] const std::vector<std::string_view>& EaseNames();

// The type as the content reference names it; the argument only picks the overload.
std::string TypeText(const float*);
std::string TypeText(const int*);
std::string TypeText(const bool*);
std::string TypeText(const std::string*);
std::string TypeText(const Vec2*);
std::string TypeText(const Vec3*);
std::string TypeText(const Color*);
std::string TypeText(const std::optional<float>*);
std::string TypeText(const std::vector<float>*);
std::string TypeText(const std::vector<int>*);
std::string TypeText(const std::vector<std::string>*);
std::string TypeText(const std::vector<Color>*);
std::string TypeText(const AnimationCurve*);
std::string TypeText(const OpArg*);
std::string TypeText(const Ease*);

// A value as the content reference shows a default.
std::string ValueText(float v);
std::string ValueText(int v);
std::string ValueText(bool v);
std::string ValueText(const std::string& v);
std::string ValueText(const Vec2& v);
std::string ValueText(const Vec3& v);
std::string ValueText(const Color& v);
std::string ValueText(const std::optional<float>& v);
std::string ValueText(const std::vector<float>& v);
std::string ValueText(const std::vector<int>& v);
std::string ValueText(const std::vector<std::string>& v);
std::string ValueText(const std::vector<Color>& v);
std::string ValueText(const AnimationCurve& v);
std::string ValueText(const OpArg& v);
std::string ValueText(Ease v);

// A number as the reference and the problems print it: whole numbers without a point, others in
// their shortest exact form.
std::string NumberText(double v);
// "min to max".
std::string RangeText(const FieldRange& r);
// "1 entry", "3 entries".
std::string EntriesText(std::size_t n);

}  // namespace sr
