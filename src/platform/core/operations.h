// Operations that content may call by name on a behaviour (animation events, button clicks),
// with an optional int, float or string argument. A behaviour lists them by overriding
// Behaviour::CallOperation with a table made before the program starts (one made at its first
// use would take memory inside a frame, registering its destructor):
//
//   const OperationTable<CharacterController> kCharacterControllerOperations{
//       {"Fire", &CharacterController::Fire}, {"ChangeDress", &CharacterController::ChangeDress}};
//
//   bool CharacterController::CallOperation(std::string_view name, const OpArg& arg) {
//     return kCharacterControllerOperations.Call(*this, name, arg);
//   }
#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/math.h"

namespace sr {

class GameObject;

using OpArg = std::variant<std::monostate, int, float, std::string>;

// Made without allocating (names are the literals given, calls are member pointers kept in
// place), so a table first reached inside a frame costs that frame nothing.
template <class T>
class OperationTable {
 public:
  static constexpr std::size_t kMostEntries = 32;

  struct Entry {
    std::string_view name;
    std::function<void(T&, const OpArg&)> call;

    Entry() = default;
    Entry(const char* n, void (T::*m)()) : name(n), call([m](T& t, const OpArg&) { (t.*m)(); }) {}
    Entry(const char* n, void (T::*m)(int))
        : name(n), call([m](T& t, const OpArg& a) { (t.*m)(AsInt(a)); }) {}
    Entry(const char* n, void (T::*m)(float))
        : name(n), call([m](T& t, const OpArg& a) { (t.*m)(AsFloat(a)); }) {}
    Entry(const char* n, void (T::*m)(const std::string&))
        : name(n), call([m](T& t, const OpArg& a) { (t.*m)(AsString(a)); }) {}
  };

  OperationTable(std::initializer_list<Entry> entries) {
    assert(entries.size() <= kMostEntries && "raise OperationTable::kMostEntries");
    for (const Entry& e : entries)
      if (count_ < kMostEntries) entries_[count_++] = e;
  }

  // True when `name` is listed (and was called).
  bool Call(T& target, std::string_view name, const OpArg& arg) const {
    for (std::size_t i = 0; i < count_; ++i)
      if (entries_[i].name == name) {
        entries_[i].call(target, arg);
        return true;
      }
    return false;
  }

  static int AsInt(const OpArg& a) {
    if (const int* i = std::get_if<int>(&a)) return *i;
    if (const float* f = std::get_if<float>(&a)) return SaturatingToInt(*f);  // NaN gives 0
    return 0;
  }
  static float AsFloat(const OpArg& a) {
    if (const float* f = std::get_if<float>(&a)) return *f;
    if (const int* i = std::get_if<int>(&a)) return static_cast<float>(*i);
    return 0;
  }
  static std::string AsString(const OpArg& a) {
    if (const std::string* s = std::get_if<std::string>(&a)) return *s;
    return {};
  }

 private:
  std::array<Entry, kMostEntries> entries_;
  std::size_t count_ = 0;
};

// Calls `name` on every behaviour of `target` that lists it (live or not, as content events
// reach disabled behaviours too). Returns how many were called.
int SendOperation(GameObject& target, std::string_view name, const OpArg& arg = {});
// Calls `name` on the first behaviour of `target` that lists it; "SetActive" (int argument,
// non-zero for active) is the object's own when no behaviour lists it. False when none does.
bool CallOperation(GameObject& target, std::string_view name, const OpArg& arg = {});

}  // namespace sr
