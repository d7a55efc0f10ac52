// The tween engine's makers, its update pass and the operations behind the handles.
#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_engine_records.h"
#include "platform/ui/image.h"

namespace sr {

using namespace tween_detail;

// Finish and stop calls nest this deep in completion steps without making room in play.
constexpr std::size_t kSnapshotLevels = 8;
// Room for pairs of 32-bit numbers, 8 bytes each, so all levels together take 8 x 64 x 8 = 4096
// bytes up front.
constexpr std::size_t kSnapshotRoom = 64;

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {
  for (std::size_t i = 0; i < kSnapshotLevels; ++i)
    snapshots_.emplace_back().reserve(kSnapshotRoom);
}

TweenEngine::~TweenEngine() = default;

// The target is woken before the record is made, because Make leaves `asleep` false and the update
// would otherwise write into a sleeping part. The lifetime is the game object, while the key is
// the transform, which is what the lookups by target go by.
Tween TweenEngine::MakeTransform(Kind kind, Transform& t, Vec4 to, float seconds) {
  TouchTarget(t.gameObject());
  Tween tween = Make(kind, &t.gameObject(), &t, &t, seconds);
  // Set after Make, which resets the whole record except its generation.
  H(tween.slot_).to = to;
  return tween;
}

Tween TweenEngine::Move(Transform& t, Vec3 to, float seconds) {
  return MakeTransform(Kind::Position, t, Vec4(to, 0), seconds);
}

Tween TweenEngine::MoveLocal(Transform& t, Vec3 to, float seconds) {
  return MakeTransform(Kind::LocalPosition, t, Vec4(to, 0), seconds);
}

Tween TweenEngine::MoveAxis(Transform& t, Axis axis, float to, float seconds) {
  Tween tween = MakeTransform(Kind::Axis, t, Vec4(to, 0, 0, 0), seconds);
  H(tween.slot_).index = static_cast<std::int32_t>(axis);
  return tween;
}

Tween TweenEngine::MoveLocalAxis(Transform& t, Axis axis, float to, float seconds) {
  Tween tween = MakeTransform(Kind::LocalAxis, t, Vec4(to, 0, 0, 0), seconds);
  H(tween.slot_).index = static_cast<std::int32_t>(axis);
  return tween;
}

Tween TweenEngine::TurnTo(Transform& t, Vec3 degrees, float seconds) {
  // As a quaternion the target keeps no whole turns: 360 degrees ends in the same rotation as 0.
  return MakeTransform(Kind::TurnTo, t, Pack(EulerToQuat(degrees)), seconds);
}

Tween TweenEngine::TurnLocalTo(Transform& t, Vec3 degrees, float seconds) {
  return MakeTransform(Kind::TurnLocalTo, t, Pack(EulerToQuat(degrees)), seconds);
}

Tween TweenEngine::TurnBy(Transform& t, Vec3 degrees, float seconds, Axes axes) {
  // The degrees are stored as they are, not as a quaternion, so a turn of 360 or 720 is still told
  // from none.
  return MakeTransform(axes == Axes::Local ? Kind::TurnByLocal : Kind::TurnByWorld, t,
                       Vec4(degrees, 0), seconds);
}

Tween TweenEngine::ScaleTo(Transform& t, Vec3 to, float seconds) {
  return MakeTransform(Kind::Scale, t, Vec4(to, 0), seconds);
}

Tween TweenEngine::ScaleAxis(Transform& t, Axis axis, float to, float seconds) {
  Tween tween = MakeTransform(Kind::ScaleAxis, t, Vec4(to, 0, 0, 0), seconds);
  H(tween.slot_).index = static_cast<std::int32_t>(axis);
  return tween;
}

Tween TweenEngine::JumpTo(Transform& t, Vec3 to, float power, int jumps, float seconds) {
  Tween tween = MakeTransform(Kind::Jump, t, Vec4(to, 0), seconds);
  C(tween.slot_).power = power;
  C(tween.slot_).jumps = std::max(0, jumps);
  return tween;
}

Tween TweenEngine::JumpLocalTo(Transform& t, Vec3 to, float power, int jumps, float seconds) {
  Tween tween = MakeTransform(Kind::LocalJump, t, Vec4(to, 0), seconds);
  C(tween.slot_).power = power;
  C(tween.slot_).jumps = std::max(0, jumps);
  return tween;
}

Tween TweenEngine::ShakeLocalPosition(Transform& t, float seconds, Vec3 strength, int vibrato,
                                      float randomness, bool fadeOut) {
  Tween tween = MakeTransform(Kind::ShakePosition, t, Vec4(0.0f), seconds);
  Cold& c = C(tween.slot_);
  c.strength = strength;
  // Vibrato 10 over 0.5 s gives 5 segments; vibrato 3 over 0.25 s rounds 0.75 to 1 and is raised
  // to 2. Seconds turns an infinite or NaN length into 0 before it can reach lround.
  c.segments = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * Seconds(seconds))));
  c.randomness = std::clamp(randomness, 0.0f, 180.0f);
  c.fadeOut = fadeOut;
  return tween;
}

Tween TweenEngine::ShakeLocalRotation(Transform& t, float seconds, Vec3 strength, int vibrato,
                                      float randomness, bool fadeOut) {
  Tween tween = ShakeLocalPosition(t, seconds, strength, vibrato, randomness, fadeOut);
  // Both shakes fill the same fields, so changing the kind is enough, as long as it happens before
  // the tween starts.
  H(tween.slot_).kind = Kind::ShakeRotation;
  return tween;
}

Tween TweenEngine::ColorTo(Renderer& r, int material, Color to, float seconds) {
  // The sign is tested before the cast, which would turn -1 into a huge index. A bad index leaves
  // here before anything is woken or a slot is taken.
  if (material < 0 || static_cast<std::size_t>(material) >= r.materials.size()) {
    LogError("Colour tween on '" + r.gameObject().name() + "': the renderer has no material " +
             std::to_string(material));
    return {};
  }
  TouchTarget(r.gameObject());
  // The renderer itself is the lifetime here, not its game object, so the tween ends with the
  // component.
  Tween tween = Make(Kind::MaterialColor, &r, &r, &r, seconds);
  H(tween.slot_).to = Pack(to);
  H(tween.slot_).index = material;
  return tween;
}

Tween TweenEngine::ColorTo(Image& image, Color to, float seconds) {
  TouchTarget(image.gameObject());
  Tween tween = Make(Kind::ImageColor, &image, &image, &image, seconds);
  H(tween.slot_).to = Pack(to);
  return tween;
}

Tween TweenEngine::FillTo(Image& image, float to, float seconds) {
  TouchTarget(image.gameObject());
  Tween tween = Make(Kind::ImageFill, &image, &image, &image, seconds);
  H(tween.slot_).to = Vec4(to, 0, 0, 0);
  return tween;
}

Tween TweenEngine::Value(Object& owner, SmallFunction<float()> get, SmallFunction<void(float)> set,
                         float to, float seconds) {
  // Without a key this tween can't be found by target, only through its handle or an id.
  Tween tween = Make(Kind::Value, &owner, nullptr, nullptr, seconds);
  H(tween.slot_).to = Vec4(to, 0, 0, 0);
  C(tween.slot_).get = std::move(get);
  C(tween.slot_).set = std::move(set);
  return tween;
}

Tween TweenEngine::Delay(Transform& carrier, float seconds, SmallFunction<void()> step,
                         TweenId id) {
  // The wait is an ordinary tween keyed to the carrier's transform: stopping the carrier's tweens
  // cancels it, and if the carrier is destroyed `step` never runs.
  Tween tween = MoveX(carrier, 0, seconds).OnDone(std::move(step));
  if (!id.empty()) tween.WithId(std::move(id));
  return tween;
}

void TweenEngine::AfterFrameSteps(float dt) {
  // With no time passed nothing advances, but the compaction below still frees the slots of tweens
  // stopped or finished since the last pass.
  if (dt > 0) {
    const long frame = engine_.time().frameCount;
    // Tweens made during this pass sit beyond `count` and start counting next frame.
    const std::size_t count = active_.size();
    // Walked by index because steps may make tweens and so grow the list. Entries are removed only
    // by Compact, so positions below `count` stay valid throughout.
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t slot = active_[i];
      const Hot& h = H(slot);
      // Sequence steps are skipped because their sequence advances them; stepping them here too
      // would count the frame twice.
      if (h.state == State::Dead || h.parent != kNone || h.createdFrame == frame) continue;
      // When Tick returns false it has not added the frame's time, so Advance can add it in full.
      if (h.asleep && Tick(slot, dt)) continue;
      Advance(slot, dt);
    }
  }
  Compact();
}

void TweenEngine::Advance(std::uint32_t slot, double dt) {
  // This reference survives tweens being made in steps: records live in chunks that stay put when
  // more are added.
  Hot& h = H(slot);
  if (!TargetAlive(h)) {
    End(slot);
    return;
  }
  if (h.state == State::Waiting) {
    if (h.delay - dt > kTimeEpsilon) {
      h.delay -= dt;
      return;
    }
    // What the delay leaves of the frame goes to the tween. With a delay of 0.05 and frames of
    // 0.02, the third frame has 0.01 left to wait and passes on the other 0.01.
    dt = std::max(0.0, dt - h.delay);
    h.delay = 0;
    Start(slot);
    if (h.state != State::Running) return;
  }
  if (h.kind == Kind::Sequence) {
    // End raises the generation, and no slot is reused before Compact, so a changed number means
    // that the sequence ended during a step.
    const std::uint32_t generation = h.generation;
    for (std::uint32_t child = C(slot).firstChild; child != kNone; child = C(child).nextSibling) {
      const State s = H(child).state;
      // Every step gets the same frame time and waits out its own delay, so delays count from the
      // start of the sequence, not from the step before.
      if (s == State::Waiting || s == State::Running) Advance(child, dt);
      if (h.generation != generation) return;  // a step stopped or finished the sequence
    }
    h.elapsed += dt;
    if (h.elapsed >= h.duration - kTimeEpsilon) {
      // Steps due now but a rounding error short of their end finish with the sequence.
      for (std::uint32_t child = C(slot).firstChild; child != kNone; child = C(child).nextSibling) {
        const State s = H(child).state;
        if (s == State::Waiting || s == State::Running) Finish(child, Callbacks::Run);
        if (h.generation != generation) return;
      }
      // Ended before its completion step runs, so that the step finds the tween no longer alive
      // and can't finish it a second time.
      End(slot);
      RunDone(slot);
    }
    return;
  }
  h.elapsed += dt;
  // Apply gets no frame time, only the slot; that lets Woke call it alone to write the value after
  // a sleep.
  Apply(slot);
}

void TweenEngine::Finish(std::uint32_t slot, Callbacks callbacks) {
  Hot& h = H(slot);
  // Makes finishing an ended tween a no-op, also for steps that a sequence has already played.
  if (h.state != State::Waiting && h.state != State::Running) return;
  const std::uint32_t generation = h.generation;
  if (h.kind == Kind::Sequence) {
    // A sequence has no start value to read, so one still waiting skips Start and the rest of its
    // delay.
    h.state = State::Running;
    // List order matters: when two steps drive the same property, the later one has to write last.
    for (std::uint32_t child = C(slot).firstChild; child != kNone; child = C(child).nextSibling) {
      Finish(child, callbacks);
      if (h.generation != generation) return;
    }
    End(slot);
    if (callbacks == Callbacks::Run) RunDone(slot);
    return;
  }
  if (!TargetAlive(h)) {
    End(slot);
    return;
  }
  if (h.state == State::Waiting) {
    // The start value is needed even when jumping to the end: a relative end is added to it, and a
    // yoyo with an even number of loops lands on it.
    Start(slot);
    if (h.generation != generation) return;
  }
  WriteFinal(slot);
  // Writing may call a Value tween's setter, which can stop or finish this very tween; going on
  // would then run completion twice.
  if (h.generation != generation) return;
  End(slot);
  if (callbacks == Callbacks::Run) RunDone(slot);
}

void TweenEngine::RunDone(std::uint32_t slot) {
  // Moved out first: the step may make tweens, and this slot's record must not run it twice.
  SmallFunction<void()> step = std::move(C(slot).done);
  C(slot).done = nullptr;
  // The step now lives on the stack, so it outlasts whatever happens to the record while it runs.
  if (step) step();
}

void TweenEngine::SetEase(const Tween& t, Ease ease) {
  if (Hot* h = Live(t)) h->ease = ease;
}

void TweenEngine::SetDelay(const Tween& t, float seconds) {
  Hot* h = Live(t);
  if (!h || h->state != State::Waiting) return;
  // A step's delay is its place on the sequence's timeline, so it is fixed once added. Stale
  // handles and started steps have already returned without a log.
  if (h->parent != kNone) {
    LogError("Tween: give a sequence step its delay before adding it to the sequence");
    return;
  }
  h->delay = Seconds(seconds);
}

void TweenEngine::SetLoops(const Tween& t, int loops, LoopMode mode) {
  Hot* h = Live(t);
  if (!h) return;
  if (h->parent != kNone) {
    LogError("Tween: give a sequence step its loops before adding it to the sequence");
    return;
  }
  // Any negative count means endless and is stored as -1, so -3 becomes -1, while 0 becomes 1 and
  // plays once.
  h->loops = loops < 0 ? -1 : std::max(1, loops);
  h->yoyo = mode == LoopMode::Yoyo;
}

void TweenEngine::SetRelative(const Tween& t) {
  // Ignored once running, because the end value is settled when the tween starts.
  if (Hot* h = Live(t); h && h->state == State::Waiting) h->relative = true;
}

void TweenEngine::SetId(const Tween& t, TweenId id) {
  if (Live(t)) LinkId(t.slot_, std::move(id));
}

void TweenEngine::SetDone(const Tween& t, SmallFunction<void()> step) {
  if (Live(t)) C(t.slot_).done = std::move(step);
}

void TweenEngine::FinishOne(const Tween& t, Callbacks callbacks) {
  if (Live(t)) Finish(t.slot_, callbacks);
}

void TweenEngine::StopOne(const Tween& t) {
  // End alone neither writes a value nor runs the completion step; on a sequence it ends the
  // remaining steps as well. Handles go stale at once, while the slot waits for the next Compact.
  if (Live(t)) End(t.slot_);
}

}  // namespace sr
