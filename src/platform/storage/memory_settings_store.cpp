/*
 * Keeps settings in memory as entries in fixed-size chunks, with a hash index from key to slot
 * number. A new key takes a freed slot first, then the next unused one, and adds a chunk when all
 * are taken. Growth never moves existing entries.
 */
#include "platform/storage/memory_settings_store.h"

#include <cstring>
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
  // Room for every slot is reserved here and at each growth, so freeing one in DeleteKey does not
  // allocate.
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
  e.live = true;
  index_.Insert(Hash(key), slot);
}

bool MemorySettingsStore::Holds(std::string_view key, const Value& value) const {
  const Value* held = Find(key);
  if (!held || held->index() != value.index()) return false;
  // Floats compare by their bits: a NaN matches an identical NaN, while 0.0 and -0.0 differ.
  if (const auto* f = std::get_if<float>(held))
    return std::memcmp(f, &std::get<float>(value), sizeof *f) == 0;
  return *held == value;
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
  std::uint32_t* slot = Slot(key);
  if (!slot) return;
  Entry& e = At(*slot);
  e.key.clear();
  e.value = Value{};
  e.live = false;
  free_.push_back(*slot);
  // Comes last because `slot` points into the index and is still read above.
  index_.Erase(slot);
}

void MemorySettingsStore::DeleteAll() {
  // Slots from used_ up were never handed out since the last clear; the chunks stay for reuse.
  for (std::uint32_t slot = 0; slot < used_; ++slot) {
    At(slot).key.clear();
    At(slot).value = Value{};
    At(slot).live = false;
  }
  used_ = 0;
  free_.clear();
  index_.Clear();
}

// Swaps instead of copying, so `from` ends up empty, holding this store's cleared chunks.
void MemorySettingsStore::Take(MemorySettingsStore& from) {
  DeleteAll();
  std::swap(chunks_, from.chunks_);
  std::swap(free_, from.free_);
  std::swap(used_, from.used_);
  std::swap(index_, from.index_);
}

}  // namespace sr
