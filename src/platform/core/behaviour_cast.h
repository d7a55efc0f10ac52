// BehaviourCast<T>: dynamic_cast for the lookups of behaviours by type on hot paths. What a cast
// from a class to T gives is learnt once per class and kept in a small table, since a failing
// dynamic_cast compares type names all the way up the class tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/core/behaviour.h"

namespace sr {

template <class T>
T* BehaviourCast(Behaviour* b) {
  if (!b) return nullptr;
  // The offset from a behaviour to its T part is the same for every object of its class.
  struct Known {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
  };
  constexpr std::size_t kSize = 64;
  thread_local Known known[kSize];
  const std::type_info& type = typeid(*b);
  const auto slot = (reinterpret_cast<std::uintptr_t>(&type) >> 4) % kSize;
  Known& k = known[slot];
  char* const base = reinterpret_cast<char*>(b);
  if (k.type != &type) {
    T* cast = dynamic_cast<T*>(b);
    k.type = &type;
    k.is = cast != nullptr;
    k.offset = cast ? reinterpret_cast<char*>(cast) - base : 0;
    return cast;
  }
  return k.is ? reinterpret_cast<T*>(base + k.offset) : nullptr;
}

}  // namespace sr
