// Counts every allocation of the benchmark program, so a benchmark can show that its steady loop
// allocates nothing. Include in exactly one file of a program: it replaces the global allocator.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
inline std::atomic<long> allocations{0};
inline long AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}
}  // namespace bench

// The matching delete frees with std::free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
