// Memory for the scene's objects, behaviours and their small lists: blocks of a few sizes that a
// freed object gives back for the next one of its size, so that making objects in steady play
// (a spool handed over, an effect spawned) takes no new memory once a level has run.
// Builds with AddressSanitizer use the plain allocator instead, so its checks still see reuse.
#pragma once

#include <cstddef>

namespace sr {

class RecycledMemory {
 public:
  // Blocks up to this many bytes are recycled; larger ones come from the plain allocator.
  static constexpr std::size_t kLargest = 1024;

  // At least `bytes`, aligned for any fundamental type. Give it back with the same size.
  [[nodiscard]] static void* Allocate(std::size_t bytes);
  static void Free(void* block, std::size_t bytes) noexcept;
  // Makes sure that every size can hand out a few more than `share` times as many blocks as it
  // has out now without taking memory.
  static void KeepSpare(double share);

  // For counting what a frame takes from the system allocator alike in every build: in builds
  // with AddressSanitizer, the blocks the plain allocator handed out in place of recycled ones,
  // and the chunks recycling would have taken for them (elsewhere both stay 0: chunks are real).
  [[nodiscard]] static long standIns();
  [[nodiscard]] static long shadowChunks();
};

}  // namespace sr
