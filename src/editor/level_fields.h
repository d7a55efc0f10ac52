// The field declarations behind the values of a level file, found by JSON pointer: the level's
// own fields, each placed element's placement fields and those of its kind, and the objects they
// nest. The editor's panel reads types, defaults, ranges and choices here, and the document its
// key order, from the same tables the level loader reads with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/fields/field_table.h"

namespace sr {

class LevelFields {
 public:
  using Json = nlohmann::ordered_json;

  // The rows of the object at `pointer` of `level` ("" the level, "/elements/3" a placed element,
  // "/elements/3/gates/0" one of its gates), in declaration order; empty when no table declares
  // such an object (or the pointer leads nowhere).
  [[nodiscard]] static std::vector<const FieldInfo*> ObjectRows(const Json& level,
                                                                std::string_view pointer);
  // The rows of a placed element of `kind`: the placement fields, then the kind's own.
  [[nodiscard]] static std::vector<const FieldInfo*> ElementRows(std::string_view kind);
  // The rows of `table` (its Describe()), made once.
  [[nodiscard]] static const std::vector<FieldInfo>& Rows(const FieldTableBase& table);
  // The row named `key` among `rows`, or null.
  [[nodiscard]] static const FieldInfo* Find(const std::vector<const FieldInfo*>& rows,
                                             std::string_view key);
  // A row's default as a JSON value, or null when it has none that a file could hold ("none",
  // "required", "the behaviour's own").
  [[nodiscard]] static Json Default(const FieldInfo& row);

  // A number as a level file holds it: a whole number without a point, others as they are.
  [[nodiscard]] static Json NumberValue(double v);

  // The tokens of a JSON pointer, unescaped ("/a~1b/0" is "a/b", "0").
  [[nodiscard]] static std::vector<std::string> Tokens(std::string_view pointer);
  // A pointer from tokens, escaped.
  [[nodiscard]] static std::string Pointer(const std::vector<std::string>& tokens);
};

}  // namespace sr
