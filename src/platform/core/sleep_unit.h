// One part of the scene that sleeps and wakes as a whole (a placed track element, a piece of the
// level-end road): an object and its descendants, apart from the units of their own inside it.
// The scene's SleepIndex decides when; see sleep_index.h for what sleeping means.
#pragma once

#include <cstdint>

#include "platform/core/game_object.h"

namespace sr {

class SleepUnit {
 public:
  SleepUnit() = default;
  SleepUnit(const SleepUnit&) = delete;
  SleepUnit& operator=(const SleepUnit&) = delete;

  // Null once the root has been destroyed.
  [[nodiscard]] GameObject* root() const { return root_; }
  [[nodiscard]] bool asleep() const { return asleep_; }
  // World z span of its objects (and their colliders) as last measured.
  [[nodiscard]] float minZ() const { return minZ_; }
  [[nodiscard]] float maxZ() const { return maxZ_; }

  // Calls `f(GameObject&)` for each object of the unit, the root first, depth first.
  template <class F>
  void ForEachMember(F&& f) const {
    if (root_) Visit(*root_, f);
  }

 private:
  friend class SleepIndex;
  template <class F>
  void Visit(GameObject& o, F& f) const {
    f(o);
    for (Transform* c : o.transform().children())
      if (c->gameObject().sleepUnit() == this) Visit(c->gameObject(), f);
  }

  GameObject* root_ = nullptr;
  float minZ_ = 0, maxZ_ = 0;
  double passedAt_ = -1;       // game time the follow window first left it behind; -1 while not
  double measuredAt_ = -1e30;  // game time of the last measure of the span
  long madeFrame_ = 0;         // the frame count when it was made
  std::uint32_t slot_ = 0;     // its place in the index's list of awake or sleeping units
  std::uint8_t list_ = 0;      // which list that is
  bool asleep_ = false;
};

}  // namespace sr
