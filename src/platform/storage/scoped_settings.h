// Makes a store current for the lifetime of a scope (a test, a run of the app) and restores the
// one before on exit.
#pragma once

#include "platform/storage/settings_store.h"

namespace sr {

class ScopedSettings {
 public:
  explicit ScopedSettings(SettingsStore& store) : before_(SetCurrentSettings(&store)) {}
  ~ScopedSettings() { SetCurrentSettings(before_); }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;

 private:
  SettingsStore* before_;
};

}  // namespace sr
