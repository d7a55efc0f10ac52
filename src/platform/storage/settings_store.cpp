/*
 * Reads typed values on top of the virtual Find and keeps the pointer to the current store.
 * Swapping stores moves only that pointer; no values are copied between them.
 */
#include "platform/storage/settings_store.h"

#include "platform/storage/memory_settings_store.h"

namespace sr {

namespace {
SettingsStore* current = nullptr;
}

int SettingsStore::GetInt(std::string_view key, int def) const {
  const Value* v = Find(key);
  // Null when the key holds another type: a stored float 2.0 is not converted and reads as `def`.
  const std::int32_t* i = v ? std::get_if<std::int32_t>(v) : nullptr;
  return i ? *i : def;
}

float SettingsStore::GetFloat(std::string_view key, float def) const {
  const Value* v = Find(key);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : def;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view def) const {
  const Value* v = Find(key);
  const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
  return s ? *s : std::string(def);
}

bool SettingsStore::FirstReport(std::string_view key) const {
  for (const std::string& k : reported_)
    if (k == key) return false;
  reported_.emplace_back(key);
  return true;
}

SettingsStore& Settings() {
  // Static, so values written while no store is current survive between calls.
  static MemorySettingsStore fallback;
  return current ? *current : fallback;
}

SettingsStore* SetCurrentSettings(SettingsStore* store) {
  SettingsStore* before = current;
  current = store;
  return before;
}

}  // namespace sr
