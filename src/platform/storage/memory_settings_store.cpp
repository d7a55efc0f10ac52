#include "platform/storage/memory_settings_store.h"

#include <cstring>
#include <utility>

namespace sr {

const SettingsStore::Value* MemorySettingsStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void MemorySettingsStore::Set(std::string_view key, Value value) {
  // Overwriting an existing key reuses its node: no allocation for ints and floats.
  if (auto it = values_.find(key); it != values_.end()) {
    it->second = std::move(value);
    return;
  }
  values_.emplace(std::string(key), std::move(value));
}

bool MemorySettingsStore::Holds(std::string_view key, const Value& value) const {
  const Value* held = Find(key);
  if (!held || held->index() != value.index()) return false;
  if (const auto* f = std::get_if<float>(held))
    return std::memcmp(f, &std::get<float>(value), sizeof *f) == 0;
  return *held == value;
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

}  // namespace sr
