#include "platform/storage/memory_settings_store.h"

#include <functional>
#include <utility>

namespace sr {

namespace {

std::uint64_t Hash(std::string_view key) {
  return std::hash<std::string_view>{}(key);
}

}  // namespace

MemorySettingsStore::MemorySettingsStore() {
  chunks_.push_back(std::make_unique<Entry[]>(kChunk));
  free_.reserve(kChunk);
}

std::uint32_t* MemorySettingsStore::Slot(std::string_view key) const {
  return index_.Find(Hash(key), [&](std::uint32_t slot) { return At(slot).key == key; });
}

const SettingsStore::Value* MemorySettingsStore::Find(std::string_view key) const {
  const std::uint32_t* slot = Slot(key);
  return slot ? &At(*slot).value : nullptr;
}

void MemorySettingsStore::Set(std::string_view key, Value value) {
  // Overwriting an existing key keeps its place: no allocation for ints and floats.
  if (const std::uint32_t* slot = Slot(key)) {
    At(*slot).value = std::move(value);
    return;
  }
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    if (used_ == chunks_.size() * kChunk) {
      chunks_.push_back(std::make_unique<Entry[]>(kChunk));
      free_.reserve(chunks_.size() * kChunk);
    }
    slot = used_++;
  }
  Entry& e = At(slot);
  e.key.assign(key);
  e.value = std::move(value);
  index_.Insert(Hash(key), slot);
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
  std::uint32_t* slot = Slot(key);
  if (!slot) return;
  Entry& e = At(*slot);
  e.key.clear();
  e.value = Value{};
  free_.push_back(*slot);
  index_.Erase(slot);
}

void MemorySettingsStore::DeleteAll() {
  for (std::uint32_t slot = 0; slot < used_; ++slot) {
    At(slot).key.clear();
    At(slot).value = Value{};
  }
  used_ = 0;
  free_.clear();
  index_.Clear();
}

}  // namespace sr
