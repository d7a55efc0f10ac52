// One JSON object of a content file, for the reads of its fields. Content loaders declare their
// fields in a FieldTable (field_table.h), which reads through this; the typed reads below carry no
// declared range and serve tests and tools. A missing optional field keeps the given default; a
// wrong type records a problem (naming file and JSON pointer) and keeps the default.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/fields/content_file.h"
#include "platform/core/math.h"

namespace sr {

class Fields {
 public:
  Fields(ContentFile& file, const nlohmann::json& object, std::string pointer);

  [[nodiscard]] bool Has(std::string_view key) const;
  // The JSON value of `key`, or null when the object lacks it.
  [[nodiscard]] const nlohmann::json* Value(std::string_view key) const;
  // The JSON pointer of `key` in this object, as problems name it.
  [[nodiscard]] std::string Where(std::string_view key) const;
  [[nodiscard]] const std::string& pointer() const { return pointer_; }
  [[nodiscard]] ContentFile& file() const { return file_; }

  void Read(std::string_view key, float& out) const;
  void Read(std::string_view key, int& out) const;
  void Read(std::string_view key, bool& out) const;
  void Read(std::string_view key, std::string& out) const;
  void Read(std::string_view key, Vec3& out) const;   // [x, y, z]
  void Read(std::string_view key, Vec2& out) const;   // [x, y]
  void Read(std::string_view key, Color& out) const;  // [r, g, b] or [r, g, b, a], 0..1
  void Read(std::string_view key, std::vector<int>& out) const;
  void Read(std::string_view key, std::vector<float>& out) const;
  void Read(std::string_view key, std::vector<std::string>& out) const;
  void Read(std::string_view key, std::vector<Color>& out) const;

  // A required string; records "missing required field" when absent.
  [[nodiscard]] std::string RequiredString(std::string_view key) const;
  // A required name out of `choices`, stored as its value in `out`; "missing required field" when
  // absent and "expected "a", "b" or "c"" for any other name (`out` is then left as it was).
  template <class E>
  void RequiredChoice(std::string_view key, E& out,
                      std::initializer_list<std::pair<std::string_view, E>> choices) const {
    const std::string name = RequiredString(key);
    for (const auto& [text, value] : choices)
      if (name == text) {
        out = value;
        return;
      }
    if (name.empty()) return;
    std::string expected = "expected ";
    std::size_t i = 0;
    for (const auto& choice : choices) {
      if (i > 0) expected += i + 1 == choices.size() ? " or " : ", ";
      expected += "\"" + std::string(choice.first) + "\"";
      ++i;
    }
    Problem(key, expected);
  }
  // A nested object (an empty one when missing; a problem when not an object).
  [[nodiscard]] Fields Object(std::string_view key) const;
  // The elements of an array of objects (none when missing; a problem when not an array).
  [[nodiscard]] std::vector<Fields> Array(std::string_view key) const;
  // Problems for keys of this object that `known` does not list (catches typos in content).
  void RejectUnknown(std::initializer_list<std::string_view> known) const;
  void RejectUnknown(const std::function<bool(std::string_view key)>& known) const;

  void Problem(std::string_view key, const std::string& message) const;

 private:
  template <class T>
  void ReadUnlimited(std::string_view key, T& out) const;

  ContentFile& file_;
  const nlohmann::json& object_;
  std::string pointer_;
};

}  // namespace sr
