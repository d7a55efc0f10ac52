#include "platform/storage/memory_settings_store.h"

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

void MemorySettingsStore::DeleteKey(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

}  // namespace sr
