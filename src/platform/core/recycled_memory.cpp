#include "platform/core/recycled_memory.h"

#include <algorithm>
#include <array>
#include <new>

namespace sr {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = RecycledMemory::kLargest / kGrain;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

long standInCount = 0, shadowChunkCount = 0;

// Where blocks come from the plain allocator, what recycling would have done: how many blocks of
// each size are free, and how many bytes of the current chunk are still uncut.
struct Shadow {
  long free = 0;
  std::size_t fresh = 0;  // bytes
  std::size_t spares = 0;
  std::size_t out = 0;
};

// One queue of free blocks per size, behind the uncut rest of the size's current chunk: blocks
// are cut from the chunk as they are needed (a short run touches no more memory than it uses),
// and a freed block is handed out again only once the chunk is used up and every block freed
// before it is back in use, so a new object rarely lands where one just died. Chunks are never
// given back: objects held by statics may still be freed while the program exits.
struct FreeQueue {
  FreeBlock* head = nullptr;
  FreeBlock* tail = nullptr;
  unsigned char* fresh = nullptr;  // the uncut rest of the current chunk
  unsigned char* end = nullptr;
  unsigned char* spare = nullptr;  // whole chunks kept ready, chained through their first bytes
  std::size_t spares = 0;
  std::size_t freeBlocks = 0;
  std::size_t out = 0;  // blocks handed out and not given back

  void Push(void* p) {
    auto* block = static_cast<FreeBlock*>(p);
    block->next = nullptr;
    if (tail)
      tail->next = block;
    else
      head = block;
    tail = block;
    ++freeBlocks;
    --out;
  }
  void* Pop(std::size_t size) {
    ++out;
    if (static_cast<std::size_t>(end - fresh) < size) {
      if (FreeBlock* block = head) {
        head = block->next;
        if (!head) tail = nullptr;
        --freeBlocks;
        return block;
      }
      if (spare) {
        fresh = spare;
        spare = *reinterpret_cast<unsigned char**>(spare);
        --spares;
      } else {
        fresh = static_cast<unsigned char*>(::operator new(kChunkBytes));
      }
      end = fresh + kChunkBytes;
    }
    void* block = fresh;
    fresh += size;
    return block;
  }
  // Blocks it can hand out without taking memory.
  [[nodiscard]] std::size_t Ready(std::size_t size) const {
    return static_cast<std::size_t>(end - fresh) / size + freeBlocks +
           spares * (kChunkBytes / size);
  }
  void AddSpare() {
    auto* chunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
    *reinterpret_cast<unsigned char**>(chunk) = spare;
    spare = chunk;
    ++spares;
  }
};

std::array<FreeQueue, kClasses>& Queues() {
  static std::array<FreeQueue, kClasses> queues{};
  return queues;
}

std::array<Shadow, kClasses>& Shadows() {
  static std::array<Shadow, kClasses> shadows{};
  return shadows;
}

std::size_t ClassOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}

void ShadowAllocate(std::size_t cls) {
  Shadow& s = Shadows()[cls];
  const std::size_t size = (cls + 1) * kGrain;
  ++standInCount;
  ++s.out;
  if (s.fresh >= size) {
    s.fresh -= size;
  } else if (s.free > 0) {
    --s.free;
  } else {
    if (s.spares > 0)
      --s.spares;
    else
      ++shadowChunkCount;
    s.fresh = kChunkBytes - size;
  }
}

}  // namespace

void* RecycledMemory::Allocate(std::size_t bytes) {
  if (bytes > kLargest) return ::operator new(bytes);
  if (!kRecycle) {
    ShadowAllocate(ClassOf(bytes));
    return ::operator new(bytes);
  }
  const std::size_t cls = ClassOf(bytes);
  return Queues()[cls].Pop((cls + 1) * kGrain);
}

void RecycledMemory::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  if (!kRecycle) {
    Shadow& s = Shadows()[ClassOf(bytes)];
    ++s.free;
    --s.out;
    ::operator delete(block);
    return;
  }
  Queues()[ClassOf(bytes)].Push(block);
}

// Small blocks (lists of a few entries) each size keeps ready even when none is out yet; sizes in
// use keep a few more than a share of what is out.
constexpr std::size_t kFewest = 8;
constexpr std::size_t kFewestUpTo = 512;
constexpr std::size_t kMargin = 64;

std::size_t Wanted(double share, std::size_t out, std::size_t size) {
  const std::size_t fewest = size <= kFewestUpTo ? kFewest : 0;
  if (out == 0) return fewest;
  return std::max(fewest, static_cast<std::size_t>(share * static_cast<double>(out)) + kMargin);
}

void RecycledMemory::KeepSpare(double share) {
  for (std::size_t cls = 0; cls < kClasses; ++cls) {
    const std::size_t size = (cls + 1) * kGrain;
    if (kRecycle) {
      FreeQueue& q = Queues()[cls];
      const std::size_t wanted = Wanted(share, q.out, size);
      while (q.Ready(size) < wanted) q.AddSpare();
    } else {
      Shadow& s = Shadows()[cls];
      const std::size_t wanted = Wanted(share, s.out, size);
      while (s.fresh / size + static_cast<std::size_t>(s.free) + s.spares * (kChunkBytes / size) <
             wanted) {
        ++s.spares;
        ++shadowChunkCount;
      }
    }
  }
}

long RecycledMemory::standIns() {
  return standInCount;
}

long RecycledMemory::shadowChunks() {
  return shadowChunkCount;
}

}  // namespace sr
