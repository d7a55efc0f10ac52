// Base of everything the scene owns (objects and their behaviours): a unique instance id and the
// anchor that weak handles (`Ref<T>`) read, so a destroyed target reads as null instead of
// dangling.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/core/recycled_memory.h"

namespace sr {

namespace detail {
// Shared between an object and the handles to it; outlives the object while handles remain.
struct Anchor {
  void* target = nullptr;
  std::int32_t refs = 0;
};
// Anchors come from a pool that grows in blocks and takes freed ones back, so making handles in
// steady play allocates nothing.
Anchor* NewAnchor(void* target);
void FreeAnchor(Anchor* anchor) noexcept;
// Makes sure `count` anchors are free, so that as many new handles take no memory.
void KeepSpareAnchors(std::size_t count);
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects live in recycled memory (see RecycledMemory); over-aligned ones in plain memory.
  static void* operator new(std::size_t size) { return RecycledMemory::Allocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { RecycledMemory::Free(p, size); }
  static void* operator new(std::size_t size, std::align_val_t alignment) {
    return ::operator new(size, alignment);
  }
  static void operator delete(void* p, std::size_t size, std::align_val_t alignment) noexcept {
    (void)size;  // clang declares no sized deallocation unless asked to
    ::operator delete(p, alignment);
  }

  // Unique among all objects made in this process.
  [[nodiscard]] int instanceId() const noexcept { return id_; }

  // The anchor handles share; made on first use.
  detail::Anchor* AnchorForRefs();

 private:
  detail::Anchor* anchor_ = nullptr;
  int id_;
};

// The anchor a handle to `target` shares. Types that are not objects themselves (a transform
// lives and dies with its game object) provide an overload found by argument lookup.
inline detail::Anchor* AnchorOf(Object* target) {
  return target->AnchorForRefs();
}

// Weak handle to an object or behaviour. Reads null once the target has been destroyed. Single
// game thread only (plain reference counts).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  Ref(T& target) { Reset(&target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.get());
  }
  // Copies never allocate, so a step capturing a handle stays in a SmallFunction's own room.
  Ref(const Ref& other) noexcept { Attach(other.anchor_, other.ptr_); }
  Ref(Ref&& other) noexcept : anchor_(other.anchor_), ptr_(other.ptr_) {
    other.anchor_ = nullptr;
    other.ptr_ = nullptr;
  }
  // Takes the new reference before dropping the old one, so self-assignment is harmless.
  Ref& operator=(const Ref& other) noexcept {
    detail::Anchor* old = anchor_;
    Attach(other.anchor_, other.ptr_);
    Drop(old);
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Drop(anchor_);
      anchor_ = other.anchor_;
      ptr_ = other.ptr_;
      other.anchor_ = nullptr;
      other.ptr_ = nullptr;
    }
    return *this;
  }
  Ref& operator=(T* target) {
    Reset(target);
    return *this;
  }
  ~Ref() { Release(); }

  [[nodiscard]] T* get() const noexcept { return anchor_ && anchor_->target ? ptr_ : nullptr; }
  // Reaching through a handle whose target is gone is a fault in the caller: check it first.
  T* operator->() const noexcept {
    assert(get() && "Ref: the target is gone");
    return get();
  }
  T& operator*() const noexcept {
    assert(get() && "Ref: the target is gone");
    return *get();
  }
  explicit operator bool() const noexcept { return get() != nullptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  void Reset(T* target) {
    detail::Anchor* old = anchor_;
    anchor_ = nullptr;
    ptr_ = nullptr;
    if (target) Attach(AnchorOf(const_cast<std::remove_const_t<T>*>(target)), target);
    Drop(old);
  }
  void Attach(detail::Anchor* anchor, T* ptr) noexcept {
    anchor_ = anchor;
    ptr_ = ptr;
    if (anchor_) ++anchor_->refs;
  }
  // GCC 12 cannot see that a second handle keeps the count above zero, and warns that a later
  // handle's drop reads a deleted anchor; it never does.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuse-after-free"
#endif
  static void Drop(detail::Anchor* anchor) noexcept {
    if (anchor && --anchor->refs == 0 && anchor->target == nullptr) detail::FreeAnchor(anchor);
  }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  void Release() noexcept {
    Drop(anchor_);
    anchor_ = nullptr;
    ptr_ = nullptr;
  }

  detail::Anchor* anchor_ = nullptr;
  T* ptr_ = nullptr;
};

}  // namespace sr
