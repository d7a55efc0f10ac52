// The settings store of the browser build: values in memory, each write handed to BrowserStorage
// as a row, which the tab that owns the profile commits to the browser's database. A write
// outside a batch is one commit; a batch (a purchase) is one.
#pragma once

#include "platform/storage/memory_settings_store.h"
#include "platform/storage/settings_store.h"

namespace sr {

class BrowserSettingsStore final : public SettingsStore {
 public:
  // Takes the values in `stored`.
  explicit BrowserSettingsStore(MemorySettingsStore& stored);

  [[nodiscard]] const Value* Find(std::string_view key) const override { return values_.Find(key); }
  void Set(std::string_view key, Value value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

 protected:
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;

 private:
  void Commit();

  MemorySettingsStore values_;
  int batchDepth_ = 0;
};

}  // namespace sr
