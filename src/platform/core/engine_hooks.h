// What would otherwise be process-wide state (the current services, the level loader, the data
// folder, managers' caches), held by one engine: one object of each type asked for, made on first
// use and dropped with the engine, so the next engine starts afresh.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace sr {

class EngineHooks {
 public:
  EngineHooks();
  ~EngineHooks() { Clear(); }
  EngineHooks(const EngineHooks&) = delete;
  EngineHooks& operator=(const EngineHooks&) = delete;

  // This engine's T, value-initialised on first use. Later calls only read a slot.
  template <class T>
  T& Get() {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    const std::size_t slot = SlotOf<T>();
    if (slot < slots_.size() && slots_[slot].object) return *static_cast<T*>(slots_[slot].object);
    T* made = new (Room(sizeof(T))) T();
    Keep(slot, made, [](void* object) { static_cast<T*>(object)->~T(); });
    return *made;
  }

  // Drops every hook, the last made first.
  void Clear();

 private:
  struct Slot {
    void* object = nullptr;
    void (*drop)(void*) = nullptr;
  };
  // Each type's slot number, the same in every engine of the process.
  static std::size_t NewSlot();
  template <class T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NewSlot();
    return slot;
  }
  // Memory for a hook: from room made with the engine, so that a first use inside a frame takes
  // none from the system; from the heap once that is full.
  void* Room(std::size_t size);
  void Keep(std::size_t slot, void* object, void (*drop)(void*));

  std::unique_ptr<std::max_align_t[]> room_;
  std::size_t roomUsed_ = 0;  // in units of max_align_t
  std::vector<Slot> slots_;
  std::vector<std::size_t> made_;  // slots in the order their objects were made
  std::vector<void*> heap_;        // hooks that did not fit in room_
};

}  // namespace sr
