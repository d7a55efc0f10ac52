// Checked reads of designer content. Content may leave an array short or a reference empty; the
// step then logs one content error naming the owner and the field and goes on with a neutral value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"

namespace sr {

// "<object name> (<ClassName>)", for content messages.
[[nodiscard]] std::string OwnerLabel(const Behaviour& owner);

// Logs "content error: <owner>: <detail>" once per owner and field.
void ReportContentError(const Behaviour& owner, std::string_view field, std::string_view detail);

// The entry at `index`; out of range: one content error, then the nearest entry (or a
// default-constructed value for an empty array).
template <class T, class A>
[[nodiscard]] const T& At(const std::vector<T, A>& items, long long index, const Behaviour& owner,
                          std::string_view field) {
  if (index >= 0 && index < static_cast<long long>(items.size()))
    return items[static_cast<std::size_t>(index)];
  ReportContentError(owner, field,
                     std::string(field) + "[" + std::to_string(index) + "] is out of range (size " +
                         std::to_string(items.size()) + ")");
  if (items.empty()) {
    static const T neutral{};
    return neutral;
  }
  return items[index < 0 ? 0 : items.size() - 1];
}

// The entry at `index`, or null (with one content error) when out of range: the step is skipped.
template <class T, class A>
[[nodiscard]] T* AtOrNull(std::vector<T, A>& items, long long index, const Behaviour& owner,
                          std::string_view field) {
  if (index >= 0 && index < static_cast<long long>(items.size()))
    return &items[static_cast<std::size_t>(index)];
  ReportContentError(owner, field,
                     std::string(field) + "[" + std::to_string(index) + "] is out of range (size " +
                         std::to_string(items.size()) + ")");
  return nullptr;
}

// True when the designer reference is set; otherwise one content error per owner and field.
template <class R>
bool Require(const R& reference, const Behaviour& owner, std::string_view field) {
  if (static_cast<bool>(reference)) return true;
  ReportContentError(owner, field, std::string(field) + " is not set");
  return false;
}

}  // namespace sr
