// Keeps the cost of a frame with what is near the runner: parts of the scene registered as units
// (each placed track element, each road piece) sleep while they lie far along z from the object
// the index follows, and wake as the follow window reaches them. One per scene.
//
// While a unit sleeps, its behaviours leave the frame, after-frame and physics-step passes, the
// engine's systems set its work aside (tweens are only timed, colliders leave the broadphase, draw
// records leave the draw list), and nothing else of it changes. Its first-frame, enable, disable,
// trigger and destroy hooks run as ever. What a sleeping part would have done by itself is idle
// work nobody meets: scrolling and spinning, motion recomputed from the clock when it wakes.
//
// A unit wakes
//  - when the window [z - behind, z + ahead] around the followed object, widened by the systems
//    (moving bodies), reaches its span;
//  - at once when anything touches it: a write to one of its transforms, a new child, behaviour
//    or tween, an activation or enable change, a tween of it that starts or ends;
//  - all of them, for a frame in which a key is pressed (keys reach every frame step).
// A unit falls asleep, checked at the start of frames,
//  - ahead: once its span lies beyond the window's front;
//  - behind: once its span has lain behind the window's back for `settleSeconds` of game time;
// never while a system holds it awake (a trigger pair with it), nor in the first frames after it
// was made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/sleep_unit.h"
#include "platform/core/transform.h"

namespace sr {

class Engine;
class Scene;

class SleepIndex {
 public:
  struct Reach {
    float ahead = 300;         // beyond the far end of the fog
    float behind = 40;         // behind the camera
    float settleSeconds = 20;  // what an element does by itself once passed has ended by then
  };

  explicit SleepIndex(Scene& scene);
  ~SleepIndex();
  SleepIndex(const SleepIndex&) = delete;
  SleepIndex& operator=(const SleepIndex&) = delete;

  Reach reach;

  // Makes `root` and its descendants (apart from units inside it) one unit, awake. A root that is
  // a unit already stays as it is.
  SleepUnit& Add(GameObject& root);
  // Room for `count` more units, so that adding them (in a level's first frame) makes none.
  void Reserve(std::size_t count);
  // The object whose world z the window follows; null: nothing sleeps.
  void Follow(Transform* focus);
  // Off: everything wakes and stays awake (results are the same either way).
  void enabled(bool on);
  [[nodiscard]] bool enabled() const { return enabled_; }

  // At the start of a frame: wakes what the window reaches and puts far units to sleep.
  void Update(double gameTime, long frame, bool keyPressed);
  // Wakes the unit at once (a touch).
  void Wake(SleepUnit& unit);
  void WakeAll();

  [[nodiscard]] std::size_t unitCount() const { return used_; }
  [[nodiscard]] std::size_t asleepCount() const { return ahead_.size() + behind_.size(); }
  // Times a unit fell asleep since the engine started.
  [[nodiscard]] std::uint64_t sleeps() const { return sleeps_; }

  // Bookkeeping for the scene: a unit's root is being destroyed; the scene is being cleared.
  void RootDestroyed(GameObject& root);
  void Clear();

 private:
  enum List : std::uint8_t { kAwake, kAhead, kBehind };

  void Check(SleepUnit& unit, float lo, float hi, double time);
  void Measure(SleepUnit& unit, double time);
  void Sleep(SleepUnit& unit, List list);
  void Unlist(SleepUnit& unit);
  void Window(float& lo, float& hi) const;

  static constexpr std::size_t kChunk = 128;

  Scene& scene_;
  // Units in chunks that stay put: objects point at their unit. Kept across scene loads.
  std::vector<std::unique_ptr<SleepUnit[]>> chunks_;
  std::size_t used_ = 0;
  std::vector<SleepUnit*> awake_;
  std::vector<SleepUnit*> ahead_;   // asleep ahead, nearest (least minZ) last
  std::vector<SleepUnit*> behind_;  // asleep behind, nearest (greatest maxZ) last
  Ref<Transform> focus_;
  std::size_t cursor_ = 0;  // the next awake unit to check
  long frame_ = 0;
  std::uint64_t sleeps_ = 0;
  bool enabled_ = true;
};

}  // namespace sr
