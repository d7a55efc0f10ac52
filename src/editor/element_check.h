// One placed element read as the level loader reads it (its placement fields and its kind's,
// with their types, ranges, counts, choices and the checks between fields): the problems of a
// value the editor is about to enter, so that one the loader would refuse is never entered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace sr {

class ElementCheck {
 public:
  struct Problem {
    std::string pointer;  // within the element: "/gates/0/width"; "" for the element itself
    std::string message;
  };

  [[nodiscard]] static std::vector<Problem> Problems(const nlohmann::ordered_json& element);
  // The first problem at `pointer` or inside it, if any ("/position" finds "/position/0").
  [[nodiscard]] static const Problem* At(const std::vector<Problem>& problems,
                                         std::string_view pointer);
};

}  // namespace sr
