// Allocator for the small lists of the scene (a game object's behaviours, a transform's children,
// a renderer's materials, scratch lists of a step) that draws on RecycledMemory.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

#include "platform/core/recycled_memory.h"

namespace sr {

template <class T>
class RecycledAllocator {
 public:
  using value_type = T;

  RecycledAllocator() noexcept = default;
  template <class U>
  RecycledAllocator(const RecycledAllocator<U>&) noexcept {}

  [[nodiscard]] T* allocate(std::size_t n) {
    if constexpr (alignof(T) > alignof(std::max_align_t))
      return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    else
      return static_cast<T*>(RecycledMemory::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if constexpr (alignof(T) > alignof(std::max_align_t))
      ::operator delete(p, std::align_val_t(alignof(T)));
    else
      RecycledMemory::Free(p, n * sizeof(T));
  }

  template <class U>
  friend bool operator==(const RecycledAllocator&, const RecycledAllocator<U>&) noexcept {
    return true;
  }
};

template <class T>
using RecycledVector = std::vector<T, RecycledAllocator<T>>;

}  // namespace sr
