// Operations that content may call by name on a behaviour (animation events, button clicks),
// with an optional int, float or string argument. A behaviour lists them by overriding
// Behaviour::CallOperation with a static table:
//
//   bool CharacterController::CallOperation(std::string_view name, const OpArg& arg) {
//     static const OperationTable<CharacterController> table{
//         {"Fire", &CharacterController::Fire}, {"ChangeDress",
//         &CharacterController::ChangeDress}};
//     return table.Call(*this, name, arg);
//   }
#pragma once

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

template <class T>
class OperationTable {
 public:
  struct Entry {
    std::string name;
    std::function<void(T&, const OpArg&)> call;

    Entry(std::string n, void (T::*m)())
        : name(std::move(n)), call([m](T& t, const OpArg&) { (t.*m)(); }) {}
    Entry(std::string n, void (T::*m)(int))
        : name(std::move(n)), call([m](T& t, const OpArg& a) { (t.*m)(AsInt(a)); }) {}
    Entry(std::string n, void (T::*m)(float))
        : name(std::move(n)), call([m](T& t, const OpArg& a) { (t.*m)(AsFloat(a)); }) {}
    Entry(std::string n, void (T::*m)(const std::string&))
        : name(std::move(n)), call([m](T& t, const OpArg& a) { (t.*m)(AsString(a)); }) {}
  };

  OperationTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  // True when `name` is listed (and was called).
  bool Call(T& target, std::string_view name, const OpArg& arg) const {
    for (const Entry& e : entries_)
      if (e.name == name) {
        e.call(target, arg);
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
  std::vector<Entry> entries_;
};

// Calls `name` on every behaviour of `target` that lists it (live or not, as content events
// reach disabled behaviours too). Returns how many were called.
int SendOperation(GameObject& target, std::string_view name, const OpArg& arg = {});
// Calls `name` on the first behaviour of `target` that lists it; "SetActive" (int argument,
// non-zero for active) is the object's own when no behaviour lists it. False when none does.
bool CallOperation(GameObject& target, std::string_view name, const OpArg& arg = {});

}  // namespace sr
