// Writes a level file in the layout the shipped levels have: the top-level keys one to a line,
// each list of placed elements with one element to a line, everything else on its key's line;
// ", " and ": " between items, two spaces of indent, numbers as they were read (a whole number
// without a point, "65.0" with one, others in their shortest exact form). Key order is kept, so a
// level read and written unchanged comes out byte for byte, and an edit shows in a diff as the
// lines it touched.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace sr {

class LevelWriter {
 public:
  [[nodiscard]] static std::string Write(const nlohmann::ordered_json& level);
  // One value on one line, as the layout writes values within a line.
  [[nodiscard]] static std::string Inline(const nlohmann::ordered_json& value);
};

}  // namespace sr
