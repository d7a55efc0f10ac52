/*
 * Builds a new element in layers: the kind and position, then the hand-picked values of kStarts,
 * then generated values for required fields still absent. Generic and RequiredValue call each
 * other to fill nested objects and lists, led by the field declarations. The order matters,
 * because later layers must not replace the designer's values and the JSON type keeps keys in the
 * order they were added.
 */
#include "editor/element_palette.h"

#include <algorithm>
#include <string>

#include "content/levels/level_elements.h"
#include "editor/level_fields.h"

namespace sr {

namespace {

using Json = nlohmann::ordered_json;

// Values beside the kind and position; the position's x and y, its z given by the caller.
struct Start {
  std::string_view kind;
  double x, y;
  const char* values;  // a JSON object
};

// The values are parsed each time a starter is made, and malformed JSON would throw there. A kind
// without a row here stands at x 0 and height 0.
constexpr Start kStarts[] = {
    {"Floor", 0, -0.5, R"({"scale": [10, 1, 20]})"},
    {"Finish", 0, 1, R"({"scale": [10, 3, 1]})"},
    {"End", 0, 1, R"({"scale": [10, 3, 1]})"},
    {"GateGroup", 0, 0,
     R"({"gates": [{"x": -2.5, "type": "FireRate", "value": 10},
                   {"x": 2.5, "type": "Damage", "value": -5}]})"},
    {"Obstacle", 0, 1, R"({"scale": [2, 2, 1]})"},
    {"ObstacleRL", 0, 1, R"({"shape": "Wall"})"},
    {"Platform", 0, 0, R"({"scale": [3, 1, 12], "type": "forward"})"},
    {"Trap", 0, 1,
     R"({"scale": [2, 2, 1], "phases": [
           {"mode": "move", "vector": [5, 0, 0], "time": 1.2, "ease": "InOutQuad", "delay": 0.6},
           {"mode": "move", "vector": [-5, 0, 0], "time": 1.2, "ease": "InOutQuad", "delay": 0.6}]})"},
    {"Hazard", 0, 0, R"({"shape": "Saw"})"},
    {"Barrier", 0, 0, R"({"health": 10})"},
    {"DressStand", 2.5, 0,
     R"({"fillAmounts": [8, 14, 22],
         "dressColors": [[0.95, 0.45, 0.7], [0.6, 0.4, 0.95], [0.3, 0.75, 0.95]]})"},
    {"Spinner", 8, 1, R"({"scale": [1, 2, 1]})"},
    {"ShineGround", 12, -0.55, R"({"scale": [12, 0.1, 40]})"},
};

// Declared ahead because RequiredValue needs it for nested fields, while Generic itself calls
// RequiredValue.
Json Generic(const std::vector<const FieldInfo*>& rows);

// The result points into the list that LevelFields::Rows gives, so that list must outlive it. A
// row without nested fields gives an empty result.
std::vector<const FieldInfo*> NestedRows(const FieldInfo& row) {
  std::vector<const FieldInfo*> rows;
  if (row.nested)
    for (const FieldInfo& r : LevelFields::Rows(*row.nested)) rows.push_back(&r);
  return rows;
}

// A value for a required field no start gives: the first of its choices, a number in its range,
// the fewest entries its list takes.
Json RequiredValue(const FieldInfo& row) {
  const FieldLimits& limits = row.allowed;
  // As near to 1 as the range allows: 5 to 10 gives 5, -3 to 0 gives 0, and 0 to 100 gives 1.
  const auto number = [&] { return std::clamp(1.0, limits.range.min, limits.range.max); };
  const auto entries = [&](const Json& each) {
    Json list = Json::array();
    // Copies one value as often as the smallest count asks; a minimum of 0 leaves the list empty.
    for (std::size_t i = 0; i < limits.count.min; ++i) list.push_back(each);
    return list;
  };
  switch (row.shape) {
    case FieldShape::Choice:
      return limits.choices.empty() ? Json("") : Json(std::string(limits.choices.front().first));
    case FieldShape::Number:
      return LevelFields::NumberValue(number());
    case FieldShape::Whole:
      return static_cast<long long>(number());
    case FieldShape::Bool:
      return false;
    case FieldShape::XY:
      return Json::array({0, 0});
    case FieldShape::XYZ:
      return Json::array({0, 0, 0});
    case FieldShape::Colour:
      return Json::array({1, 1, 1});
    case FieldShape::Colours:
      return entries(Json::array({1, 1, 1}));
    case FieldShape::Numbers:
    case FieldShape::Wholes:
      return entries(LevelFields::NumberValue(number()));
    case FieldShape::Nested:
      // Recursion goes on through required fields alone, so an optional nested object ends it.
      return Generic(NestedRows(row));
    case FieldShape::NestedList:
      return entries(Generic(NestedRows(row)));
    default:
      return "";
  }
}

Json Generic(const std::vector<const FieldInfo*>& rows) {
  Json object = Json::object();
  for (const FieldInfo* row : rows)
    if (row->required && row->name != kKindField) object[row->name] = RequiredValue(*row);
  return object;
}

}  // namespace

bool ElementPalette::OnTrackList(std::string_view kind) {
  return kind == "Floor";
}

Json ElementPalette::Starter(std::string_view kind, double z) {
  const Start* start = nullptr;
  for (const Start& s : kStarts)
    if (s.kind == kind) start = &s;
  Json element = Json::object();
  // Written first so that the kind and position head the element in the saved text.
  element[std::string(kKindField)] = std::string(kind);
  element["position"] =
      Json::array({LevelFields::NumberValue(start ? start->x : 0),
                   LevelFields::NumberValue(start ? start->y : 0), LevelFields::NumberValue(z)});
  const Json given = start ? Json::parse(start->values) : Json::object();
  for (const auto& [key, value] : given.items()) element[key] = value;
  const ElementKind* k = ElementKindNamed(kind);
  // Without a declared kind there are no required fields to look up, so the element goes back with
  // what it has.
  if (!k) return element;
  const Json required = Generic(LevelFields::ElementRows(kind));
  for (const auto& [key, value] : required.items())
    if (!element.contains(key)) element[key] = value;
  return element;
}

}  // namespace sr
