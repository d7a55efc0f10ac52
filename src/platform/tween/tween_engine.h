// The engine's tween system: animates transforms, material and image colours, image fills and
// plain values on game time, after the behaviours' frame steps (time scale 0 freezes it), and
// runs completion steps there. Reach it through Tweens(); every maker returns a Tween handle.
//
// Rules every tween follows:
//  - It reads its start value when it starts (after its delay), not when it is made.
//  - A tween made during a frame starts counting time on the next frame, so a 1 s tween ends
//    1 s of game time after it was made. A zero-duration tween ends on its first update.
//  - Its last update writes the end value exactly (the start value for a yoyo with an even
//    number of loops, the start pose for a shake).
//  - It dies quietly, without completion steps, once its target is destroyed.
//  - Completion steps may make, finish or stop any tweens; tweens they make are reachable at
//    once by target and id.
//  - Several tweens may drive the same property; each ends on its own time.
//  - While its target's part of the scene sleeps (see SleepIndex) a tween is only timed: it writes
//    nothing until the part wakes, then the value it would have written last. One that starts or
//    ends wakes the part first; so does a new tween on a sleeping target.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/engine_system.h"
#include "platform/core/flat_index.h"
#include "platform/core/math.h"
#include "platform/core/small_function.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_id.h"
#include "platform/tween/tween_sequence.h"

namespace sr {

class Image;
class Renderer;

enum class Axis : std::int32_t { X, Y, Z };
// Axes a relative rotation is added about.
enum class Axes : std::int32_t { Local, World };

class TweenEngine final : public EngineSystem {
 public:
  // Advances after the timed routines (RoutineRunner::kOrder).
  static constexpr int kOrder = 110;

  explicit TweenEngine(Engine& engine);
  ~TweenEngine() override;
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  // Position.
  Tween Move(Transform& t, Vec3 to, float seconds);
  Tween MoveLocal(Transform& t, Vec3 to, float seconds);
  // One axis of the world or local position; the other axes stay free for other writers.
  Tween MoveAxis(Transform& t, Axis axis, float to, float seconds);
  Tween MoveLocalAxis(Transform& t, Axis axis, float to, float seconds);
  Tween MoveX(Transform& t, float to, float s) { return MoveAxis(t, Axis::X, to, s); }
  Tween MoveY(Transform& t, float to, float s) { return MoveAxis(t, Axis::Y, to, s); }
  Tween MoveZ(Transform& t, float to, float s) { return MoveAxis(t, Axis::Z, to, s); }
  Tween MoveLocalX(Transform& t, float to, float s) { return MoveLocalAxis(t, Axis::X, to, s); }
  Tween MoveLocalY(Transform& t, float to, float s) { return MoveLocalAxis(t, Axis::Y, to, s); }
  Tween MoveLocalZ(Transform& t, float to, float s) { return MoveLocalAxis(t, Axis::Z, to, s); }

  // Rotation to euler angles (degrees) the shortest way, of the world or the local rotation.
  Tween TurnTo(Transform& t, Vec3 degrees, float seconds);
  Tween TurnLocalTo(Transform& t, Vec3 degrees, float seconds);
  // Adds euler angles (degrees) to the rotation, about the object's own axes or the world axes.
  // Whole turns count: (0, 0, 360) spins once.
  Tween TurnBy(Transform& t, Vec3 degrees, float seconds, Axes axes = Axes::Local);

  // Local scale, per axis or uniform.
  Tween ScaleTo(Transform& t, Vec3 to, float seconds);
  Tween ScaleTo(Transform& t, float to, float seconds) { return ScaleTo(t, Vec3(to), seconds); }
  // One axis of the local scale.
  Tween ScaleAxis(Transform& t, Axis axis, float to, float seconds);

  // Hops along a straight line to `to`: `jumps` arcs of height `power` above the line.
  Tween JumpTo(Transform& t, Vec3 to, float power, int jumps, float seconds);
  Tween JumpLocalTo(Transform& t, Vec3 to, float power, int jumps, float seconds);

  // Shakes the local position (units) or local rotation (degrees per axis) around the pose it
  // starts from. `vibrato` is direction changes per second, `randomness` (0..180 degrees) how far
  // each new direction may stray from the reverse of the last; `fadeOut` shrinks the swing to
  // zero at the end. Ends exactly at the start pose; ignores ease and loops.
  Tween ShakeLocalPosition(Transform& t, float seconds, Vec3 strength, int vibrato,
                           float randomness, bool fadeOut = true);
  Tween ShakeLocalRotation(Transform& t, float seconds, Vec3 strength, int vibrato,
                           float randomness, bool fadeOut = true);
  // The same strength on every axis.
  Tween ShakeLocalPosition(Transform& t, float seconds, float strength, int vibrato,
                           float randomness, bool fadeOut = true) {
    return ShakeLocalPosition(t, seconds, Vec3(strength), vibrato, randomness, fadeOut);
  }
  Tween ShakeLocalRotation(Transform& t, float seconds, float strength, int vibrato,
                           float randomness, bool fadeOut = true) {
    return ShakeLocalRotation(t, seconds, Vec3(strength), vibrato, randomness, fadeOut);
  }

  // Colour of materials[material] of `r` (an index out of range is a content error: logged, and
  // the handle is empty); the image's colour and fill amount.
  Tween ColorTo(Renderer& r, int material, Color to, float seconds);
  Tween ColorTo(Renderer& r, Color to, float seconds) { return ColorTo(r, 0, to, seconds); }
  Tween ColorTo(Image& image, Color to, float seconds);
  Tween FillTo(Image& image, float to, float seconds);

  // A plain number read by `get` at start and written by `set` every update; dies with `owner`.
  Tween Value(Object& owner, SmallFunction<float()> get, SmallFunction<void(float)> set, float to,
              float seconds);

  // The game's delay: tweens the carrier's world x to 0 over `seconds`; its end runs `step`.
  Tween Delay(Transform& carrier, float seconds, SmallFunction<void()> step, TweenId id = {});

  // An empty sequence. It dies with `owner` when one is given; an ownerless sequence dies with
  // the scene (on load or reload) unless it has ended before.
  TweenSequence Sequence(Object* owner = nullptr);

  // Finishing jumps to the end value at once: a tween still waiting out its delay reads its start
  // value first; a yoyo with an even loop count lands on its start value, an endless tween on the
  // end of its current direction's cycle, a shake on its start pose; a sequence finishes its
  // steps in timeline order. Each returns how many tweens it ended.
  int FinishTweens(const TweenId& id, Callbacks callbacks = Callbacks::Run);
  int FinishTweensOf(const Transform& t, Callbacks callbacks = Callbacks::Run);
  int FinishTweensOf(const Renderer& r, Callbacks callbacks = Callbacks::Run);
  int FinishTweensOf(const Image& image, Callbacks callbacks = Callbacks::Run);
  // Stopping ends tweens where they are, without completion steps.
  int StopTweens(const TweenId& id);
  int StopTweensOf(const Transform& t);
  int StopTweensOf(const Renderer& r);
  int StopTweensOf(const Image& image);
  // Whether a tween with this id is alive (waiting out its delay or running).
  [[nodiscard]] bool IsRunning(const TweenId& id) const;
  // Tweens alive on this transform.
  [[nodiscard]] int CountOf(const Transform& t) const;
  // Tweens alive, sequence steps included.
  [[nodiscard]] int activeCount() const { return alive_; }

  void AfterFrameSteps(float dt) override;
  void SceneCleared() override;
  void Slept(SleepUnit& unit) override;
  void Woke(SleepUnit& unit) override;

 private:
  friend class Tween;
  friend class TweenSequence;
  struct Hot;
  struct Cold;
  enum class Kind : std::uint8_t;
  struct Chain {
    std::uint32_t head;
    std::uint32_t tail;
  };
  static constexpr std::uint32_t kNone = 0xffffffffu;
  // 256 records per chunk: small enough that a short run touches little memory it never uses.
  static constexpr std::uint32_t kChunkBits = 8;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

  // Operations behind the Tween and TweenSequence handles; a stale handle changes nothing.
  void SetEase(const Tween& t, Ease ease);
  void SetDelay(const Tween& t, float seconds);
  void SetLoops(const Tween& t, int loops, LoopMode mode);
  void SetRelative(const Tween& t);
  void SetId(const Tween& t, TweenId id);
  void SetDone(const Tween& t, SmallFunction<void()> step);
  [[nodiscard]] bool IsAlive(const Tween& t) const { return Live(t) != nullptr; }
  void FinishOne(const Tween& t, Callbacks callbacks);
  void StopOne(const Tween& t);
  void SequenceAdd(const Tween& sequence, const Tween& step, bool withLast);
  void SequenceCall(const Tween& sequence, SmallFunction<void()> step);
  void SequenceWait(const Tween& sequence, float seconds);

  Hot& H(std::uint32_t slot) const;
  Cold& C(std::uint32_t slot) const;
  // Live record behind a handle, or null.
  Hot* Live(const Tween& t) const;

  std::uint32_t Allocate();
  Tween Make(Kind kind, Object* lifetime, void* target, const void* key, float seconds);
  Tween MakeTransform(Kind kind, Transform& t, Vec4 to, float seconds);
  void Advance(std::uint32_t slot, double dt);
  void Start(std::uint32_t slot);
  void Apply(std::uint32_t slot);
  void Write(std::uint32_t slot, float eased);
  void WriteFinal(std::uint32_t slot);
  void Shake(std::uint32_t slot, double ratio);
  Vec3 NextShakePoint(std::uint32_t slot);
  void Finish(std::uint32_t slot, Callbacks callbacks);
  void End(std::uint32_t slot);
  void RunDone(std::uint32_t slot);
  bool TargetAlive(const Hot& h) const;
  void Compact();
  // Sleeping targets: a tween that only needs timing this frame, and waking a target's part.
  static bool WritesFromTimeAlone(Kind kind);
  bool Tick(std::uint32_t slot, double dt);
  void WakeTarget(std::uint32_t slot);
  void TouchTarget(const GameObject& object);
  template <class F>
  void ForEachTweenOf(SleepUnit& unit, F&& f);

  Chain* FindId(const TweenId& id) const;
  void LinkId(std::uint32_t slot, TweenId id);
  void UnlinkId(std::uint32_t slot);
  void LinkKey(std::uint32_t slot, const void* key);
  void UnlinkKey(std::uint32_t slot);
  // Finishes (or stops) every tween of a chain alive when the call began.
  int FinishChain(std::uint32_t head, bool byId, Callbacks callbacks, bool stop);
  int FinishKey(const void* key, Callbacks callbacks, bool stop);

  // Whether the sequence behind the handle still takes steps; logs when not.
  Hot* OpenSequence(const Tween& sequence);

  Engine& engine_;
  std::vector<std::unique_ptr<Hot[]>> hot_;
  std::vector<std::unique_ptr<Cold[]>> cold_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> active_;  // creation order: the later tween on a property wins
  // Alive tweens by id (keyed by its hash) and by target, as chains through the records in
  // creation order.
  mutable FlatIndex<Chain> byId_{1024};
  FlatIndex<Chain> byKey_{1024};
  // One snapshot per nesting level of finish/stop calls (completion steps may nest them); a deque
  // so that a nested level never moves the outer ones.
  std::deque<std::vector<std::pair<std::uint32_t, std::uint32_t>>> snapshots_;
  std::size_t snapshotDepth_ = 0;
  int alive_ = 0;
  bool anyDead_ = false;
};

// The current engine's tween system.
inline TweenEngine& Tweens() {
  return Engine::Current().System<TweenEngine>();
}

// A delay of `seconds` of game time on the carrier (the time manager's transform): see
// TweenEngine::Delay.
inline Tween Delay(Transform& carrier, float seconds, SmallFunction<void()> step, TweenId id = {}) {
  return Tweens().Delay(carrier, seconds, std::move(step), std::move(id));
}

}  // namespace sr
