// The persistent key-value store that holds the player's progress: ints, floats and strings by key.
// Game code reads and writes the current store through Settings(); backends derive from
// SettingsStore.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sr {

class SettingsStore {
 public:
  // One stored value; the alternative is the key's type.
  using Value = std::variant<std::int32_t, float, std::string>;

  // Makes the writes of its scope one commit: they reach the backend together when the outermost
  // batch ends (a purchase takes the money, raises the level and sets the next cost at once).
  // Reads inside the batch see the writes already.
  class Batch {
   public:
    explicit Batch(SettingsStore& store) : store_(store) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore& store_;
  };

  SettingsStore() = default;
  virtual ~SettingsStore() = default;
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A missing key, or one stored as another type, reads as `def`.
  [[nodiscard]] int GetInt(std::string_view key, int def = 0) const;
  [[nodiscard]] float GetFloat(std::string_view key, float def = 0) const;
  [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = "") const;
  [[nodiscard]] bool HasKey(std::string_view key) const { return Find(key) != nullptr; }

  // Setting a key stored as another type replaces it (value and type).
  void SetInt(std::string_view key, int value) { Set(key, Value(std::int32_t{value})); }
  void SetFloat(std::string_view key, float value) { Set(key, Value(value)); }
  void SetString(std::string_view key, std::string_view value) {
    Set(key, Value(std::string(value)));
  }

  // The stored value of `key`, or null. Valid until the next write to the store.
  [[nodiscard]] virtual const Value* Find(std::string_view key) const = 0;
  virtual void Set(std::string_view key, Value value) = 0;
  // Deleting a missing key does nothing.
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;

  // True the first time `key` is passed here, false after: a stored value that is out of range is
  // logged once per store, however often it is read.
  [[nodiscard]] bool FirstReport(std::string_view key) const;

 protected:
  // A backend that commits writes groups those between the calls (nested, counted) into one
  // commit; one that keeps values in memory only has nothing to group.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

 private:
  mutable std::vector<std::string> reported_;
};

static_assert(sizeof(int) == sizeof(std::int32_t), "settings ints are 32-bit");

// The store game code uses: the one last given to SetCurrentSettings, else a process-wide
// in-memory store. Game thread only.
[[nodiscard]] SettingsStore& Settings();

// Makes `store` current (null: back to the process-wide in-memory store) and returns the store set
// before (null if none was). The caller keeps `store` alive while it is current.
SettingsStore* SetCurrentSettings(SettingsStore* store);

}  // namespace sr
