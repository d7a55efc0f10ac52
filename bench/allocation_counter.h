// Counts every heap allocation of a program (new and aligned new, malloc, calloc, realloc and the
// aligned C allocators, from our code and from every library), so a benchmark or a test can show
// that frames allocate nothing. Include in exactly one file of a program. It replaces the C
// allocator's entry points, forwarding to glibc's own; under AddressSanitizer, whose allocator
// those are, it counts through the sanitizer's allocation hook instead.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>

namespace bench {
inline std::atomic<long> allocations{0};
inline long AllocationCount() {
  return allocations.load(std::memory_order_relaxed);
}
}  // namespace bench

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's hook (declared here: GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

namespace bench::detail {
inline void CountedByHook(const volatile void*, std::size_t) {
  allocations.fetch_add(1, std::memory_order_relaxed);
}
inline void FreedByHook(const volatile void*) {}
inline const int hooked = __sanitizer_install_malloc_and_free_hooks(CountedByHook, FreedByHook);
}  // namespace bench::detail
#else

// glibc's allocator under its exported internal names; operator new and every library call
// reach it through the definitions below.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

namespace {
inline void Counted() {
  bench::allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

void* malloc(std::size_t size) noexcept {
  Counted();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
  Counted();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) noexcept {
  Counted();
  return __libc_realloc(p, size);
}
void free(void* p) noexcept {
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Counted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  Counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  Counted();
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(std::size_t size) noexcept {
  Counted();
  return __libc_memalign(static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)), size);
}
}
#endif
