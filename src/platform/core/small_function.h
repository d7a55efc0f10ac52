// A callable kept in place, like std::function but with room for kInlineBytes of captures inside
// the object, so that storing a completion step or a routine in steady play allocates nothing.
// Larger callables still work; they are kept on the heap.
#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace sr {

template <class Signature>
class SmallFunction;

template <class R, class... Args>
class SmallFunction<R(Args...)> {
 public:
  static constexpr std::size_t kInlineBytes = 48;

  SmallFunction() noexcept = default;
  SmallFunction(std::nullptr_t) noexcept {}
  // Excluding SmallFunction itself lets a non-const lvalue reach the copy constructor instead of
  // being wrapped inside a new function.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, SmallFunction> &&
                                     std::is_invocable_r_v<R, D&, Args...>>>
  SmallFunction(F&& f) {
    // A null pointer or an empty std::function leaves ops_ null, so the result tests false instead
    // of holding a target that cannot be called.
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                  std::is_same_v<D, std::function<R(Args...)>>) {
      if (!f) return;
    }
    if constexpr (kInPlace<D>) {
      ::new (static_cast<void*>(store_)) D(std::forward<F>(f));
    } else {
      *reinterpret_cast<D**>(store_) = new D(std::forward<F>(f));
    }
    ops_ = &kOps<D>;
  }
  SmallFunction(const SmallFunction& other) : ops_(other.ops_) {
    if (ops_) ops_->copy(store_, other.store_);
  }
  SmallFunction(SmallFunction&& other) noexcept : ops_(other.ops_) {
    if (ops_) ops_->move(store_, other.store_);
    other.ops_ = nullptr;
  }
  SmallFunction& operator=(const SmallFunction& other) {
    // Copying into a temporary first means that a throwing copy leaves the current callable in
    // place; the move that follows cannot throw.
    if (this != &other) *this = SmallFunction(other);
    return *this;
  }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    // On self-move, Reset would destroy the very callable about to be moved.
    if (this != &other) {
      Reset();
      ops_ = other.ops_;
      if (ops_) ops_->move(store_, other.store_);
      other.ops_ = nullptr;
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~SmallFunction() { Reset(); }

  explicit operator bool() const noexcept { return ops_ != nullptr; }
  // Calling an empty function throws std::bad_function_call, as std::function does.
  R operator()(Args... args) const {
    if (!ops_) throw std::bad_function_call();
    return ops_->call(store_, std::forward<Args>(args)...);
  }

 private:
  struct Ops {
    R (*call)(void* store, Args&&... args);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from);  // leaves `from` empty
    void (*destroy)(void* store);
  };

  // A type whose move may throw goes to the heap whatever its size, because the moves of
  // SmallFunction are noexcept. With ordinary alignment and a nothrow move, 48 bytes of captures
  // stay in place and 56 do not.
  template <class D>
  static constexpr bool kInPlace =
      sizeof(D) <= kInlineBytes &&
      alignof(D) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<D>;

  template <class D>
  static D& Held(void* store) {
    if constexpr (kInPlace<D>)
      return *std::launder(reinterpret_cast<D*>(store));
    else
      return **reinterpret_cast<D**>(store);
  }

  // One table per stored type. ops_ is the only record of that type, so the entries must assume
  // the storage form the constructor chose, D itself or a D*.
  template <class D>
  static constexpr Ops kOps{
      [](void* store, Args&&... args) -> R {
        return std::invoke(Held<D>(store), std::forward<Args>(args)...);
      },
      [](void* to, const void* from) {
        const D& source = Held<D>(const_cast<void*>(from));
        if constexpr (kInPlace<D>)
          ::new (to) D(source);
        else
          *reinterpret_cast<D**>(to) = new D(source);
      },
      [](void* to, void* from) {
        if constexpr (kInPlace<D>) {
          ::new (to) D(std::move(Held<D>(from)));
          // Callers null the source's ops_ without calling destroy, so the moved-from object has
          // to end here; a heap callable just changes owner.
          Held<D>(from).~D();
        } else {
          *reinterpret_cast<D**>(to) = *reinterpret_cast<D**>(from);
        }
      },
      [](void* store) {
        if constexpr (kInPlace<D>)
          Held<D>(store).~D();
        else
          delete *reinterpret_cast<D**>(store);
      },
  };

  void Reset() noexcept {
    if (ops_) ops_->destroy(store_);
    ops_ = nullptr;
  }

  const Ops* ops_ = nullptr;
  // Mutable so that the const call operator can run callables that change their own captures.
  // Holds nothing readable while ops_ is null.
  alignas(std::max_align_t) mutable unsigned char store_[kInlineBytes];
};

}  // namespace sr
