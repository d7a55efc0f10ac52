#include "platform/core/recycled_memory.h"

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

// One queue of free blocks per size: a freed block is handed out again only after every block
// freed before it, so a new object rarely lands where one just died (as with the plain
// allocator). Chunks are never given back: objects held by statics may still be freed while the
// program exits.
struct FreeQueue {
  FreeBlock* head = nullptr;
  FreeBlock* tail = nullptr;

  void Push(void* p) {
    auto* block = static_cast<FreeBlock*>(p);
    block->next = nullptr;
    if (tail)
      tail->next = block;
    else
      head = block;
    tail = block;
  }
  void* Pop() {
    FreeBlock* block = head;
    head = block->next;
    if (!head) tail = nullptr;
    return block;
  }
};

std::array<FreeQueue, kClasses>& Queues() {
  static std::array<FreeQueue, kClasses> queues{};
  return queues;
}

std::size_t ClassOf(std::size_t bytes) {
  return bytes == 0 ? 0 : (bytes - 1) / kGrain;
}

void Refill(FreeQueue& queue, std::size_t cls) {
  const std::size_t size = (cls + 1) * kGrain;
  auto* chunk = static_cast<unsigned char*>(::operator new(kChunkBytes));
  for (std::size_t at = 0; at + size <= kChunkBytes; at += size) queue.Push(chunk + at);
}

}  // namespace

void* RecycledMemory::Allocate(std::size_t bytes) {
  if (!kRecycle || bytes > kLargest) return ::operator new(bytes);
  const std::size_t cls = ClassOf(bytes);
  FreeQueue& queue = Queues()[cls];
  if (!queue.head) Refill(queue, cls);
  return queue.Pop();
}

void RecycledMemory::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!kRecycle || bytes > kLargest) {
    ::operator delete(block, bytes);
    return;
  }
  Queues()[ClassOf(bytes)].Push(block);
}

}  // namespace sr
