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

  void Push(void* p) {
    auto* block = static_cast<FreeBlock*>(p);
    block->next = nullptr;
    if (tail)
      tail->next = block;
    else
      head = block;
    tail = block;
  }
  void* Pop(std::size_t size) {
    if (static_cast<std::size_t>(end - fresh) < size) {
      if (FreeBlock* block = head) {
        head = block->next;
        if (!head) tail = nullptr;
        return block;
      }
      fresh = static_cast<unsigned char*>(::operator new(kChunkBytes));
      end = fresh + kChunkBytes;
    }
    void* block = fresh;
    fresh += size;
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

}  // namespace

void* RecycledMemory::Allocate(std::size_t bytes) {
  if (!kRecycle || bytes > kLargest) return ::operator new(bytes);
  const std::size_t cls = ClassOf(bytes);
  return Queues()[cls].Pop((cls + 1) * kGrain);
}

void RecycledMemory::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!kRecycle || bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  Queues()[ClassOf(bytes)].Push(block);
}

}  // namespace sr
