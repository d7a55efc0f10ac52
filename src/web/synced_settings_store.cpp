/*
 * Forwards each write to the inner store and then raises a flag, which TakeWrites returns and
 * clears in one step.
 */
#include "web/synced_settings_store.h"

#include <utility>

namespace sr {

void SyncedSettingsStore::Set(std::string_view key, Value value) {
  inner_.Set(key, std::move(value));
  written_ = true;
}

void SyncedSettingsStore::DeleteKey(std::string_view key) {
  inner_.DeleteKey(key);
  written_ = true;
}

void SyncedSettingsStore::DeleteAll() {
  inner_.DeleteAll();
  written_ = true;
}

bool SyncedSettingsStore::TakeWrites() {
  return std::exchange(written_, false);
}

}  // namespace sr
