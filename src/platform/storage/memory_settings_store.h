// Settings kept in memory only: the store for tests, the fallback when the profile file cannot be
// used, and the read cache of the SQLite backend.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/storage/settings_store.h"

namespace sr {

class MemorySettingsStore final : public SettingsStore {
 public:
  [[nodiscard]] const Value* Find(std::string_view key) const override;
  void Set(std::string_view key, Value value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override { values_.clear(); }

  [[nodiscard]] std::size_t size() const { return values_.size(); }
  // True when `key` holds `value` already: the same type and, for a float, the same bits.
  [[nodiscard]] bool Holds(std::string_view key, const Value& value) const;
  // Calls `f(key, value)` for every value, in no fixed order.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [key, value] : values_) f(std::string_view(key), value);
  }
  // Replaces the values with those of `from`, which is left empty.
  void Take(MemorySettingsStore& from) {
    values_ = std::move(from.values_);
    from.values_.clear();
  }

 private:
  // Lets reads look up a string_view key without building a std::string.
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values_;
};

}  // namespace sr
