#include "platform/core/engine_hooks.h"

#include <atomic>

namespace sr {

namespace {
// Room for every kind of hook the game has, with some to spare: they are first asked for inside a
// frame too (a manager's cache, a service).
constexpr std::size_t kSlots = 128;
constexpr std::size_t kRoomUnits = 16 * 1024 / sizeof(std::max_align_t);
}  // namespace

EngineHooks::EngineHooks() : room_(std::make_unique<std::max_align_t[]>(kRoomUnits)) {
  slots_.reserve(kSlots);
  made_.reserve(kSlots);
}

std::size_t EngineHooks::NewSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

void* EngineHooks::Room(std::size_t size) {
  const std::size_t units = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
  if (roomUsed_ + units <= kRoomUnits) {
    void* at = &room_[roomUsed_];
    roomUsed_ += units;
    return at;
  }
  heap_.push_back(::operator new(size));
  return heap_.back();
}

void EngineHooks::Keep(std::size_t slot, void* object, void (*drop)(void*)) {
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  slots_[slot] = Slot{object, drop};
  made_.push_back(slot);
}

void EngineHooks::Clear() {
  // A hook's destructor may reach for another (a cache's handle, a service it restores): each is
  // taken out of its slot before it goes.
  while (!made_.empty()) {
    const std::size_t slot = made_.back();
    made_.pop_back();
    const Slot taken = slots_[slot];
    slots_[slot] = Slot{};
    taken.drop(taken.object);
  }
  for (void* block : heap_) ::operator delete(block);
  heap_.clear();
  roomUsed_ = 0;
}

}  // namespace sr
