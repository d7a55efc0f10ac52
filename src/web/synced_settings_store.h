// A settings store that hands every call to another and notes that something was written, so the
// web host can copy the profile into the browser's storage once per batch of writes.
#pragma once

#include "platform/storage/settings_store.h"

namespace sr {

class SyncedSettingsStore final : public SettingsStore {
 public:
  explicit SyncedSettingsStore(SettingsStore& inner) : inner_(inner) {}

  [[nodiscard]] const Value* Find(std::string_view key) const override { return inner_.Find(key); }
  void Set(std::string_view key, Value value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  // True when a write reached the store since the last call.
  [[nodiscard]] bool TakeWrites();

 private:
  SettingsStore& inner_;
  bool written_ = false;
};

}  // namespace sr
