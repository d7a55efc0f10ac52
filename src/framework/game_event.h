// A parameterless multicast event. Handlers run in subscription order; a raise calls the list as it
// stood when the raise began, so handlers may subscribe or unsubscribe others safely meanwhile.
#pragma once

#include <memory>
#include <vector>

namespace sr {

class GameEvent {
 public:
  // Subscribe a member function: event.Add<&Character::OnGameStart>(this).
  template <auto Method, class C>
  void Add(C* target) {
    Append({target, &Thunk<Method, C>});
  }
  // Removes the last matching subscription, if any.
  template <auto Method, class C>
  void Remove(C* target) {
    Erase({target, &Thunk<Method, C>});
  }
  void Add(void (*fn)()) { Append({reinterpret_cast<void*>(fn), &FreeThunk}); }
  void Remove(void (*fn)()) { Erase({reinterpret_cast<void*>(fn), &FreeThunk}); }

  [[nodiscard]] bool empty() const { return !handlers_ || handlers_->empty(); }
  [[nodiscard]] int count() const { return handlers_ ? static_cast<int>(handlers_->size()) : 0; }
  void Raise() const;
  void Clear() { handlers_.reset(); }

 private:
  struct Handler {
    void* target;
    void (*call)(void*);
    friend bool operator==(const Handler&, const Handler&) = default;
  };
  template <auto Method, class C>
  static void Thunk(void* target) {
    (static_cast<C*>(target)->*Method)();
  }
  static void FreeThunk(void* fn) { reinterpret_cast<void (*)()>(fn)(); }
  void Append(Handler h);
  void Erase(Handler h);

  // Copy on write: a raise holds its own reference to the list it started with.
  std::shared_ptr<const std::vector<Handler>> handlers_;
};

}  // namespace sr
