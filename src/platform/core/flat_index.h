// An open-addressing hash index from 64-bit keys to small values, for lookups on hot paths: it
// allocates only when it grows past half full, never when entries come and go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

namespace sr {

template <class V>
class FlatIndex {
 public:
  explicit FlatIndex(std::size_t capacity = 64) { Rehash(RoundUp(capacity)); }

  [[nodiscard]] std::size_t size() const { return size_; }

  // The value of the first entry with `key` for which `match(value)` holds, or null. Several
  // entries may share a key when the key is itself a hash.
  template <class Match>
  [[nodiscard]] V* Find(std::uint64_t key, Match match) {
    for (std::size_t i = Home(key);; i = (i + 1) & mask_) {
      Entry& e = entries_[i];
      if (!e.used) return nullptr;
      if (e.key == key && match(e.value)) return &e.value;
    }
  }
  [[nodiscard]] V* Find(std::uint64_t key) {
    return Find(key, [](const V&) { return true; });
  }
  template <class Match>
  [[nodiscard]] const V* Find(std::uint64_t key, Match match) const {
    return const_cast<FlatIndex*>(this)->Find(key, match);
  }
  [[nodiscard]] const V* Find(std::uint64_t key) const {
    return const_cast<FlatIndex*>(this)->Find(key);
  }

  // Adds an entry (another one with the same key may exist); returns its value. Pointers from
  // Find stay valid until the next Insert or Erase.
  V& Insert(std::uint64_t key, V value) {
    if ((size_ + 1) * 2 > entries_.size()) Rehash(entries_.size() * 2);
    ++size_;
    return Place(key, std::move(value));
  }

  // Removes the entry whose value `found` points at (from Find).
  void Erase(V* found) {
    static_assert(std::is_standard_layout_v<Entry>);
    std::size_t hole = static_cast<std::size_t>(reinterpret_cast<Entry*>(found) - entries_.data());
    entries_[hole].used = false;
    --size_;
    // Pull later entries of the probe run back so that no lookup stops early at the hole.
    for (std::size_t i = (hole + 1) & mask_; entries_[i].used; i = (i + 1) & mask_) {
      const std::size_t home = Home(entries_[i].key);
      if (((i - home) & mask_) >= ((i - hole) & mask_)) {
        entries_[hole] = std::move(entries_[i]);
        entries_[i].used = false;
        hole = i;
      }
    }
  }

  void Clear() {
    for (Entry& e : entries_) e.used = false;
    size_ = 0;
  }

 private:
  // The value first, so that a pointer to it is a pointer to its entry.
  struct Entry {
    V value{};
    std::uint64_t key = 0;
    bool used = false;
  };

  static std::size_t RoundUp(std::size_t n) {
    std::size_t c = 8;
    while (c < n) c *= 2;
    return c;
  }
  // Keys are often pointers or plain integers: mix every bit into the low ones.
  [[nodiscard]] std::size_t Home(std::uint64_t key) const {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & mask_;
  }
  V& Place(std::uint64_t key, V value) {
    std::size_t i = Home(key);
    while (entries_[i].used) i = (i + 1) & mask_;
    entries_[i].value = std::move(value);
    entries_[i].key = key;
    entries_[i].used = true;
    return entries_[i].value;
  }
  void Rehash(std::size_t capacity) {
    std::vector<Entry> old(capacity);
    old.swap(entries_);
    mask_ = capacity - 1;
    for (Entry& e : old)
      if (e.used) Place(e.key, std::move(e.value));
  }

  std::vector<Entry> entries_;
  std::size_t mask_ = 0;
  std::size_t size_ = 0;
};

}  // namespace sr
