/*
 * Words list counts and enum choices for the reference, and matches enum names against those same
 * choices when content is read.
 */
#include "content/fields/field_table.h"

namespace sr::field_detail {

std::string CountText(const FieldCount& count) {
  if (count.min == count.max) return EntriesText(count.min);
  return std::to_string(count.min) + " to " + EntriesText(count.max);
}

std::string ChoicesText(const std::vector<std::pair<std::string_view, long long>>& choices) {
  std::string text;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Three names give "A", "B" or "C"; two give "A" or "B".
    if (i > 0) text += i + 1 == choices.size() ? " or " : ", ";
    text += "\"" + std::string(choices[i].first) + "\"";
  }
  return text;
}

// On failure `out` is untouched and the caller skips its assignment, so the member keeps its
// value.
bool ReadChoice(const FieldValue& v, long long& out) {
  const auto& choices = v.limits().choices;
  if (v.json().is_string()) {
    const auto& name = v.json().get_ref<const std::string&>();
    for (const auto& [text, value] : choices)
      if (name == text) {
        out = value;
        return true;
      }
  }
  v.Problem("expected " + ChoicesText(choices));
  return false;
}

}  // namespace sr::field_detail
