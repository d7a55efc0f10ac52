// Settings kept in memory only: the store for tests, the fallback when the profile file cannot be
// used, and the read cache of the SQLite backend.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/flat_index.h"
#include "platform/storage/settings_store.h"

namespace sr {

// Values stay where they are until their key is deleted, and room for a good many keys is made
// up front: writing a new key (a first high score, a first win) takes no memory when the key is
// short.
class MemorySettingsStore final : public SettingsStore {
 public:
  MemorySettingsStore();

  [[nodiscard]] const Value* Find(std::string_view key) const override;
  void Set(std::string_view key, Value value) override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;

  [[nodiscard]] std::size_t size() const { return index_.size(); }
  // True when `key` holds `value` already: the same type and, for a float, the same bits.
  [[nodiscard]] bool Holds(std::string_view key, const Value& value) const;
  // Calls `f(key, value)` for every value, in no fixed order.
  template <class F>
  void ForEach(F&& f) const {
    for (std::uint32_t slot = 0; slot < used_; ++slot)
      if (const Entry& e = At(slot); e.live) f(std::string_view(e.key), e.value);
  }
  // Replaces the values with those of `from`, which is left empty.
  void Take(MemorySettingsStore& from);

 private:
  struct Entry {
    std::string key;
    Value value;
    bool live = false;  // false for a slot that was never used or whose key was deleted
  };
  static constexpr std::size_t kChunk = 64;

  [[nodiscard]] Entry& At(std::uint32_t slot) const {
    return chunks_[slot / kChunk][slot % kChunk];
  }
  [[nodiscard]] std::uint32_t* Slot(std::string_view key) const;

  std::vector<std::unique_ptr<Entry[]>> chunks_;
  std::vector<std::uint32_t> free_;              // slots of deleted keys
  std::uint32_t used_ = 0;                       // slots handed out so far
  mutable FlatIndex<std::uint32_t> index_{256};  // slot by the key's hash
};

}  // namespace sr
