#include "web/browser_settings_store.h"

#include <utility>

#include "web/browser_storage.h"

namespace sr {

BrowserSettingsStore::BrowserSettingsStore(MemorySettingsStore& stored) {
  values_.Take(stored);
}

void BrowserSettingsStore::Set(std::string_view key, Value value) {
  // Writing what is stored already (the money counter does on every scene load) commits nothing.
  if (values_.Holds(key, value)) return;
  BrowserStorage::Put(key, value);
  values_.Set(key, std::move(value));
  Commit();
}

void BrowserSettingsStore::DeleteKey(std::string_view key) {
  BrowserStorage::Remove(key);
  values_.DeleteKey(key);
  Commit();
}

void BrowserSettingsStore::DeleteAll() {
  BrowserStorage::Clear();
  values_.DeleteAll();
  Commit();
}

void BrowserSettingsStore::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  Commit();
}

void BrowserSettingsStore::Commit() {
  if (batchDepth_ == 0) BrowserStorage::Commit();
}

}  // namespace sr
