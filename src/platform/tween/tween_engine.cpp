#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/ui/image.h"

namespace sr {

namespace {

// Frame times are floats summed in doubles: 50 frames of 0.02f fall short of 1 s by ~2e-8.
// Anything within this much of an end counts as there, so a tween never waits an extra frame.
constexpr double kTimeEpsilon = 1e-5;

enum class State : std::uint8_t { Free, Waiting, Running, Dead };

// Exact at both ends (a*(1-t) + b*t gives a at 0 and b at 1), unlike a + (b - a) * t.
inline float Mix(float a, float b, float t) {
  return a * (1.0f - t) + b * t;
}
inline Vec3 Mix(Vec3 a, Vec3 b, float t) {
  return a * (1.0f - t) + b * t;
}
inline Vec4 Mix(Vec4 a, Vec4 b, float t) {
  return a * (1.0f - t) + b * t;
}

inline Vec4 Pack(Quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quat AsQuat(Vec4 v) {
  return Quat(v.w, v.x, v.y, v.z);
}
inline Vec4 Pack(Color c) {
  return {c.r, c.g, c.b, c.a};
}
inline Color AsColor(Vec4 v) {
  return {v.x, v.y, v.z, v.w};
}

float Seconds(float s) {
  return std::isfinite(s) && s > 0 ? s : 0.0f;
}

}  // namespace

enum class TweenEngine::Kind : std::uint8_t {
  Position,
  LocalPosition,
  Axis,
  LocalAxis,
  TurnTo,
  TurnLocalTo,
  TurnByLocal,
  TurnByWorld,
  Scale,
  ScaleAxis,
  Jump,
  LocalJump,
  ShakePosition,
  ShakeRotation,
  MaterialColor,
  ImageColor,
  ImageFill,
  Value,
  Call,
  Sequence,
};

// What every update reads, kept together so stepping many tweens touches little memory.
struct TweenEngine::Hot {
  Ref<Object> lifetime;    // the target's object; the tween dies with it
  void* target = nullptr;  // Transform, Renderer or Image, by kind
  double elapsed = 0;      // seconds since the start (after the delay)
  double delay = 0;        // seconds still to wait before starting
  long createdFrame = 0;
  float duration = 0;
  std::int32_t loops = 1;
  std::uint32_t generation = 1;
  std::uint32_t parent = kNone;  // the sequence stepping this tween
  std::int32_t index = 0;        // axis or material slot
  Kind kind = Kind::Call;
  State state = State::Free;
  Ease ease = kDefaultEase;
  bool yoyo = false;
  bool relative = false;
  bool hasLifetime = false;
  Vec4 from{0.0f};  // start value (a quaternion for rotations, rgba for colours)
  Vec4 to{0.0f};    // end value (target quaternion, or euler angles added)
};

// Everything else: callbacks, index links, and the state of the rarer kinds.
struct TweenEngine::Cold {
  SmallFunction<void()> done;
  SmallFunction<float()> get;
  SmallFunction<void(float)> set;
  TweenId id;
  const void* key = nullptr;
  std::uint32_t idPrev = kNone, idNext = kNone;
  std::uint32_t keyPrev = kNone, keyNext = kNone;
  // Sequences: the steps in order of addition, which is timeline order of their starts.
  std::uint32_t firstChild = kNone, lastChild = kNone, nextSibling = kNone;
  double timelineEnd = 0, lastStart = 0;
  // Jumps.
  float power = 0;
  int jumps = 1;
  // Shakes: piecewise-linear path through random points, made one segment ahead.
  Vec3 strength{0.0f}, direction{0.0f}, segmentFrom{0.0f}, segmentTo{0.0f};
  int segment = 0, segments = 2;
  float randomness = 0;
  bool fadeOut = true;
};

TweenEngine::TweenEngine(Engine& engine) : engine_(engine) {}

TweenEngine::~TweenEngine() = default;

TweenEngine::Hot& TweenEngine::H(std::uint32_t slot) const {
  return hot_[slot >> kChunkBits][slot & (kChunkSize - 1)];
}

TweenEngine::Cold& TweenEngine::C(std::uint32_t slot) const {
  return cold_[slot >> kChunkBits][slot & (kChunkSize - 1)];
}

TweenEngine::Hot* TweenEngine::Live(const Tween& t) const {
  if (t.engine_ != this || (t.slot_ >> kChunkBits) >= hot_.size()) return nullptr;
  Hot& h = H(t.slot_);
  if (h.generation != t.generation_) return nullptr;
  return h.state == State::Waiting || h.state == State::Running ? &h : nullptr;
}

std::uint32_t TweenEngine::Allocate() {
  if (free_.empty()) {
    const auto base = static_cast<std::uint32_t>(hot_.size()) * kChunkSize;
    hot_.push_back(std::make_unique<Hot[]>(kChunkSize));
    cold_.push_back(std::make_unique<Cold[]>(kChunkSize));
    // Capacity for every slot up front, so releasing slots never allocates.
    free_.reserve(hot_.size() * kChunkSize);
    active_.reserve(hot_.size() * kChunkSize);
    for (std::uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);
  }
  const std::uint32_t slot = free_.back();
  free_.pop_back();
  return slot;
}

Tween TweenEngine::Make(Kind kind, Object* lifetime, void* target, const void* key, float seconds) {
  const std::uint32_t slot = Allocate();
  Hot& h = H(slot);
  const std::uint32_t generation = h.generation;
  h = Hot{};
  h.generation = generation;
  h.kind = kind;
  h.lifetime = lifetime;
  h.hasLifetime = lifetime != nullptr;
  h.target = target;
  h.duration = Seconds(seconds);
  h.createdFrame = engine_.time().frameCount;
  h.state = State::Waiting;
  Cold& c = C(slot);
  c = Cold{};
  active_.push_back(slot);
  ++alive_;
  if (key) LinkKey(slot, key);
  return Tween(this, slot, generation);
}

Tween TweenEngine::MakeTransform(Kind kind, Transform& t, Vec4 to, float seconds) {
  Tween tween = Make(kind, &t.gameObject(), &t, &t, seconds);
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
  return MakeTransform(Kind::TurnTo, t, Pack(EulerToQuat(degrees)), seconds);
}

Tween TweenEngine::TurnLocalTo(Transform& t, Vec3 degrees, float seconds) {
  return MakeTransform(Kind::TurnLocalTo, t, Pack(EulerToQuat(degrees)), seconds);
}

Tween TweenEngine::TurnBy(Transform& t, Vec3 degrees, float seconds, Axes axes) {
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
  c.segments = std::max(2, static_cast<int>(std::lround(std::max(0, vibrato) * Seconds(seconds))));
  c.randomness = std::clamp(randomness, 0.0f, 180.0f);
  c.fadeOut = fadeOut;
  return tween;
}

Tween TweenEngine::ShakeLocalRotation(Transform& t, float seconds, Vec3 strength, int vibrato,
                                      float randomness, bool fadeOut) {
  Tween tween = ShakeLocalPosition(t, seconds, strength, vibrato, randomness, fadeOut);
  H(tween.slot_).kind = Kind::ShakeRotation;
  return tween;
}

Tween TweenEngine::ColorTo(Renderer& r, int material, Color to, float seconds) {
  if (material < 0 || static_cast<std::size_t>(material) >= r.materials.size()) {
    LogError("Colour tween on '" + r.gameObject().name() + "': the renderer has no material " +
             std::to_string(material));
    return {};
  }
  Tween tween = Make(Kind::MaterialColor, &r, &r, &r, seconds);
  H(tween.slot_).to = Pack(to);
  H(tween.slot_).index = material;
  return tween;
}

Tween TweenEngine::ColorTo(Image& image, Color to, float seconds) {
  Tween tween = Make(Kind::ImageColor, &image, &image, &image, seconds);
  H(tween.slot_).to = Pack(to);
  return tween;
}

Tween TweenEngine::FillTo(Image& image, float to, float seconds) {
  Tween tween = Make(Kind::ImageFill, &image, &image, &image, seconds);
  H(tween.slot_).to = Vec4(to, 0, 0, 0);
  return tween;
}

Tween TweenEngine::Value(Object& owner, SmallFunction<float()> get, SmallFunction<void(float)> set,
                         float to, float seconds) {
  Tween tween = Make(Kind::Value, &owner, nullptr, nullptr, seconds);
  H(tween.slot_).to = Vec4(to, 0, 0, 0);
  C(tween.slot_).get = std::move(get);
  C(tween.slot_).set = std::move(set);
  return tween;
}

Tween TweenEngine::Delay(Transform& carrier, float seconds, SmallFunction<void()> step,
                         TweenId id) {
  Tween tween = MoveX(carrier, 0, seconds).OnDone(std::move(step));
  if (!id.empty()) tween.WithId(std::move(id));
  return tween;
}

TweenSequence TweenEngine::Sequence(Object* owner) {
  return TweenSequence(Make(Kind::Sequence, owner, nullptr, nullptr, 0));
}

bool TweenEngine::TargetAlive(const Hot& h) const {
  return !h.hasLifetime || h.lifetime.get() != nullptr;
}

void TweenEngine::AfterFrameSteps(float dt) {
  if (dt > 0) {
    const long frame = engine_.time().frameCount;
    // Tweens made during this pass sit beyond `count` and start counting next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::uint32_t slot = active_[i];
      const Hot& h = H(slot);
      if (h.state == State::Dead || h.parent != kNone || h.createdFrame == frame) continue;
      Advance(slot, dt);
    }
  }
  Compact();
}

void TweenEngine::Advance(std::uint32_t slot, double dt) {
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
    dt = std::max(0.0, dt - h.delay);
    h.delay = 0;
    Start(slot);
    if (h.state != State::Running) return;
  }
  if (h.kind == Kind::Sequence) {
    const std::uint32_t generation = h.generation;
    for (std::uint32_t child = C(slot).firstChild; child != kNone; child = C(child).nextSibling) {
      const State s = H(child).state;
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
      End(slot);
      RunDone(slot);
    }
    return;
  }
  h.elapsed += dt;
  Apply(slot);
}

void TweenEngine::Start(std::uint32_t slot) {
  Hot& h = H(slot);
  Cold& c = C(slot);
  h.state = State::Running;
  h.elapsed = 0;
  auto* t = static_cast<Transform*>(h.target);
  auto offset = [&h] {
    if (h.relative) h.to += h.from;
  };
  switch (h.kind) {
    case Kind::Position:
    case Kind::Jump:
      h.from = Vec4(t->position(), 0);
      offset();
      break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
      h.from = Vec4(t->localPosition(), 0);
      offset();
      break;
    case Kind::Axis:
      h.from = Vec4(t->position()[h.index], 0, 0, 0);
      offset();
      break;
    case Kind::LocalAxis:
      h.from = Vec4(t->localPosition()[h.index], 0, 0, 0);
      offset();
      break;
    case Kind::TurnTo:
    case Kind::TurnByWorld:
      h.from = Pack(t->rotation());
      break;
    case Kind::TurnLocalTo:
    case Kind::TurnByLocal:
      h.from = Pack(t->localRotation());
      break;
    case Kind::Scale:
      h.from = Vec4(t->localScale(), 0);
      offset();
      break;
    case Kind::ScaleAxis:
      h.from = Vec4(t->localScale()[h.index], 0, 0, 0);
      offset();
      break;
    case Kind::ShakePosition:
    case Kind::ShakeRotation:
      h.from =
          h.kind == Kind::ShakePosition ? Vec4(t->localPosition(), 0) : Pack(t->localRotation());
      c.segment = 0;
      c.segmentFrom = Vec3(0.0f);
      c.direction = Vec3(0.0f);
      c.segmentTo = NextShakePoint(slot);
      break;
    case Kind::MaterialColor: {
      auto* r = static_cast<Renderer*>(h.target);
      if (static_cast<std::size_t>(h.index) >= r->materials.size()) {
        LogError("Colour tween on '" + r->gameObject().name() + "': the renderer has no material " +
                 std::to_string(h.index));
        End(slot);
        return;
      }
      h.from = Pack(r->materials[static_cast<std::size_t>(h.index)].color);
      offset();
      break;
    }
    case Kind::ImageColor:
      h.from = Pack(static_cast<Image*>(h.target)->color);
      offset();
      break;
    case Kind::ImageFill:
      h.from = Vec4(static_cast<Image*>(h.target)->fillAmount(), 0, 0, 0);
      offset();
      break;
    case Kind::Value:
      h.from = Vec4(c.get ? c.get() : 0.0f, 0, 0, 0);
      offset();
      break;
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
}

void TweenEngine::Apply(std::uint32_t slot) {
  Hot& h = H(slot);
  const std::uint32_t generation = h.generation;
  if (h.kind == Kind::ShakePosition || h.kind == Kind::ShakeRotation) {
    if (h.elapsed >= h.duration - kTimeEpsilon) {
      WriteFinal(slot);
      End(slot);
      RunDone(slot);
    } else {
      Shake(slot, h.elapsed / h.duration);
    }
    return;
  }
  const bool endless = h.loops < 0;
  const double d = h.duration;
  if (d <= 0 || (!endless && h.elapsed >= d * h.loops - kTimeEpsilon)) {
    WriteFinal(slot);
    if (h.generation != generation) return;  // a value setter ended it
    End(slot);
    RunDone(slot);
    return;
  }
  const double cycle = std::floor(h.elapsed / d);
  auto ratio = static_cast<float>((h.elapsed - cycle * d) / d);
  if (h.yoyo && std::fmod(cycle, 2.0) == 1.0) ratio = 1.0f - ratio;
  Write(slot, EaseValue(h.ease, ratio));
}

void TweenEngine::Write(std::uint32_t slot, float e) {
  Hot& h = H(slot);
  auto* t = static_cast<Transform*>(h.target);
  switch (h.kind) {
    case Kind::Position:
      t->position(Mix(Vec3(h.from), Vec3(h.to), e));
      break;
    case Kind::LocalPosition:
      t->localPosition(Mix(Vec3(h.from), Vec3(h.to), e));
      break;
    case Kind::Axis: {
      Vec3 p = t->position();
      p[h.index] = Mix(h.from.x, h.to.x, e);
      t->position(p);
      break;
    }
    case Kind::LocalAxis: {
      Vec3 p = t->localPosition();
      p[h.index] = Mix(h.from.x, h.to.x, e);
      t->localPosition(p);
      break;
    }
    case Kind::TurnTo:
      t->rotation(glm::slerp(AsQuat(h.from), AsQuat(h.to), e));  // glm takes the short arc
      break;
    case Kind::TurnLocalTo:
      t->localRotation(glm::slerp(AsQuat(h.from), AsQuat(h.to), e));
      break;
    case Kind::TurnByLocal:
      t->localRotation(AsQuat(h.from) * EulerToQuat(Vec3(h.to) * e));
      break;
    case Kind::TurnByWorld:
      t->rotation(EulerToQuat(Vec3(h.to) * e) * AsQuat(h.from));
      break;
    case Kind::Scale:
      t->localScale(Mix(Vec3(h.from), Vec3(h.to), e));
      break;
    case Kind::ScaleAxis: {
      Vec3 s = t->localScale();
      s[h.index] = Mix(h.from.x, h.to.x, e);
      t->localScale(s);
      break;
    }
    case Kind::Jump:
    case Kind::LocalJump: {
      Vec3 p = Mix(Vec3(h.from), Vec3(h.to), e);
      const Cold& c = C(slot);
      if (e > 0.0f && e < 1.0f) {
        // Each hop is a parabola over its share of the way, 0 at both ends, `power` at the top.
        const float along = e * static_cast<float>(c.jumps);
        const float s = along - std::floor(along);
        p.y += 4.0f * c.power * s * (1.0f - s);
      }
      if (h.kind == Kind::Jump)
        t->position(p);
      else
        t->localPosition(p);
      break;
    }
    case Kind::MaterialColor: {
      auto* r = static_cast<Renderer*>(h.target);
      if (static_cast<std::size_t>(h.index) < r->materials.size())
        r->materials[static_cast<std::size_t>(h.index)].color = AsColor(Mix(h.from, h.to, e));
      break;
    }
    case Kind::ImageColor:
      static_cast<Image*>(h.target)->color = AsColor(Mix(h.from, h.to, e));
      break;
    case Kind::ImageFill:
      static_cast<Image*>(h.target)->fillAmount(Mix(h.from.x, h.to.x, e));
      break;
    case Kind::Value:
      if (C(slot).set) C(slot).set(Mix(h.from.x, h.to.x, e));
      break;
    case Kind::ShakePosition:
    case Kind::ShakeRotation:
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
}

void TweenEngine::WriteFinal(std::uint32_t slot) {
  Hot& h = H(slot);
  auto* t = static_cast<Transform*>(h.target);
  bool atStart = false;
  if (h.yoyo && h.duration > 0) {
    if (h.loops > 0)
      atStart = h.loops % 2 == 0;
    else
      atStart = std::fmod(std::floor(h.elapsed / h.duration), 2.0) == 1.0;
  }
  switch (h.kind) {
    case Kind::ShakePosition:
      t->localPosition(Vec3(h.from));
      return;
    case Kind::ShakeRotation:
      t->localRotation(AsQuat(h.from));
      return;
    case Kind::TurnTo:
      t->rotation(AsQuat(atStart ? h.from : h.to));
      return;
    case Kind::TurnLocalTo:
      t->localRotation(AsQuat(atStart ? h.from : h.to));
      return;
    default:
      Write(slot, atStart ? 0.0f : 1.0f);
  }
}

Vec3 TweenEngine::NextShakePoint(std::uint32_t slot) {
  Cold& c = C(slot);
  Random& random = engine_.random();
  auto randomUnit = [&random] {
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(angle), r * std::sin(angle), z);
  };
  if (c.direction == Vec3(0.0f)) {
    c.direction = randomUnit();
  } else {
    // Swing back the way it came, strayed by up to `randomness` degrees about a random
    // perpendicular axis.
    Vec3 axis = glm::cross(c.direction, randomUnit());
    if (glm::length(axis) < 1e-4f) axis = glm::cross(c.direction, Vec3(0, 1, 0.5f));
    const float angle = glm::radians(random.Range(-c.randomness, c.randomness));
    c.direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * -c.direction);
  }
  const int point = c.segment + 1;
  const float fade =
      c.fadeOut ? static_cast<float>(c.segments - point) / static_cast<float>(c.segments) : 1.0f;
  return c.direction * c.strength * fade;
}

void TweenEngine::Shake(std::uint32_t slot, double ratio) {
  Hot& h = H(slot);
  Cold& c = C(slot);
  const double along = ratio * c.segments;
  while (along >= c.segment + 1) {
    ++c.segment;
    c.segmentFrom = c.segmentTo;
    c.segmentTo = c.segment + 1 >= c.segments ? Vec3(0.0f) : NextShakePoint(slot);
  }
  const Vec3 offset = Mix(c.segmentFrom, c.segmentTo, static_cast<float>(along - c.segment));
  auto* t = static_cast<Transform*>(h.target);
  if (h.kind == Kind::ShakePosition)
    t->localPosition(Vec3(h.from) + offset);
  else
    t->localRotation(AsQuat(h.from) * EulerToQuat(offset));
}

void TweenEngine::Finish(std::uint32_t slot, Callbacks callbacks) {
  Hot& h = H(slot);
  if (h.state != State::Waiting && h.state != State::Running) return;
  const std::uint32_t generation = h.generation;
  if (h.kind == Kind::Sequence) {
    h.state = State::Running;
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
    Start(slot);
    if (h.generation != generation) return;
  }
  WriteFinal(slot);
  if (h.generation != generation) return;
  End(slot);
  if (callbacks == Callbacks::Run) RunDone(slot);
}

void TweenEngine::End(std::uint32_t slot) {
  Hot& h = H(slot);
  if (h.state != State::Waiting && h.state != State::Running) return;
  h.state = State::Dead;
  ++h.generation;
  --alive_;
  anyDead_ = true;
  UnlinkId(slot);
  UnlinkKey(slot);
  if (h.kind == Kind::Sequence)
    for (std::uint32_t child = C(slot).firstChild; child != kNone; child = C(child).nextSibling)
      End(child);
}

void TweenEngine::RunDone(std::uint32_t slot) {
  // Moved out first: the step may make tweens, and this slot's record must not run it twice.
  SmallFunction<void()> step = std::move(C(slot).done);
  C(slot).done = nullptr;
  if (step) step();
}

void TweenEngine::Compact() {
  if (!anyDead_) return;
  std::size_t kept = 0;
  for (const std::uint32_t slot : active_) {
    Hot& h = H(slot);
    if (h.state != State::Dead) {
      active_[kept++] = slot;
      continue;
    }
    h.state = State::Free;
    h.lifetime = nullptr;
    Cold& c = C(slot);
    c.done = nullptr;
    c.get = nullptr;
    c.set = nullptr;
    free_.push_back(slot);
  }
  active_.resize(kept);
  anyDead_ = false;
}

void TweenEngine::SceneCleared() {
  // Slots are released by the next update's compaction, never here: a completion step running
  // right now may still hold them.
  for (const std::uint32_t slot : active_) {
    const Hot& h = H(slot);
    if (h.state != State::Waiting && h.state != State::Running) continue;
    if (!TargetAlive(h) || (h.kind == Kind::Sequence && !h.hasLifetime)) End(slot);
  }
}

TweenEngine::Chain* TweenEngine::FindId(const TweenId& id) const {
  return byId_.Find(id.hash(), [this, &id](const Chain& chain) { return C(chain.head).id == id; });
}

void TweenEngine::LinkId(std::uint32_t slot, TweenId id) {
  UnlinkId(slot);
  if (id.empty()) return;
  Cold& c = C(slot);
  if (Chain* chain = FindId(id)) {
    C(chain->tail).idNext = slot;
    c.idPrev = chain->tail;
    chain->tail = slot;
  } else {
    byId_.Insert(id.hash(), Chain{slot, slot});
  }
  c.id = std::move(id);
}

void TweenEngine::UnlinkId(std::uint32_t slot) {
  Cold& c = C(slot);
  if (c.id.empty()) return;
  Chain* chain = FindId(c.id);
  if (c.idPrev != kNone) C(c.idPrev).idNext = c.idNext;
  if (c.idNext != kNone) C(c.idNext).idPrev = c.idPrev;
  if (chain) {
    if (chain->head == slot) chain->head = c.idNext;
    if (chain->tail == slot) chain->tail = c.idPrev;
    if (chain->head == kNone) byId_.Erase(chain);
  }
  c.idPrev = c.idNext = kNone;
  c.id = TweenId();
}

void TweenEngine::LinkKey(std::uint32_t slot, const void* key) {
  Cold& c = C(slot);
  const auto k = reinterpret_cast<std::uintptr_t>(key);
  if (Chain* chain = byKey_.Find(k)) {
    C(chain->tail).keyNext = slot;
    c.keyPrev = chain->tail;
    chain->tail = slot;
  } else {
    byKey_.Insert(k, Chain{slot, slot});
  }
  c.key = key;
}

void TweenEngine::UnlinkKey(std::uint32_t slot) {
  Cold& c = C(slot);
  if (!c.key) return;
  Chain* chain = byKey_.Find(reinterpret_cast<std::uintptr_t>(c.key));
  if (c.keyPrev != kNone) C(c.keyPrev).keyNext = c.keyNext;
  if (c.keyNext != kNone) C(c.keyNext).keyPrev = c.keyPrev;
  if (chain) {
    if (chain->head == slot) chain->head = c.keyNext;
    if (chain->tail == slot) chain->tail = c.keyPrev;
    if (chain->head == kNone) byKey_.Erase(chain);
  }
  c.keyPrev = c.keyNext = kNone;
  c.key = nullptr;
}

int TweenEngine::FinishChain(std::uint32_t head, bool byId, Callbacks callbacks, bool stop) {
  if (snapshotDepth_ == snapshots_.size()) snapshots_.emplace_back();
  auto& snapshot = snapshots_[snapshotDepth_++];
  snapshot.clear();
  for (std::uint32_t s = head; s != kNone; s = byId ? C(s).idNext : C(s).keyNext)
    snapshot.emplace_back(s, H(s).generation);
  int ended = 0;
  for (const auto& [slot, generation] : snapshot) {
    Hot& h = H(slot);
    if (h.generation != generation) continue;  // ended by an earlier tween's completion step
    if (!TargetAlive(h)) {
      // A destroyed target's tween the update has not reaped yet; the address may be reused.
      End(slot);
      continue;
    }
    ++ended;
    if (stop)
      End(slot);
    else
      Finish(slot, callbacks);
  }
  --snapshotDepth_;
  return ended;
}

int TweenEngine::FinishKey(const void* key, Callbacks callbacks, bool stop) {
  const Chain* chain = byKey_.Find(reinterpret_cast<std::uintptr_t>(key));
  return chain ? FinishChain(chain->head, false, callbacks, stop) : 0;
}

int TweenEngine::FinishTweens(const TweenId& id, Callbacks callbacks) {
  const Chain* chain = FindId(id);
  return chain ? FinishChain(chain->head, true, callbacks, false) : 0;
}

int TweenEngine::FinishTweensOf(const Transform& t, Callbacks callbacks) {
  return FinishKey(&t, callbacks, false);
}

int TweenEngine::FinishTweensOf(const Renderer& r, Callbacks callbacks) {
  return FinishKey(&r, callbacks, false);
}

int TweenEngine::FinishTweensOf(const Image& image, Callbacks callbacks) {
  return FinishKey(&image, callbacks, false);
}

int TweenEngine::StopTweens(const TweenId& id) {
  const Chain* chain = FindId(id);
  return chain ? FinishChain(chain->head, true, Callbacks::Skip, true) : 0;
}

int TweenEngine::StopTweensOf(const Transform& t) {
  return FinishKey(&t, Callbacks::Skip, true);
}

int TweenEngine::StopTweensOf(const Renderer& r) {
  return FinishKey(&r, Callbacks::Skip, true);
}

int TweenEngine::StopTweensOf(const Image& image) {
  return FinishKey(&image, Callbacks::Skip, true);
}

bool TweenEngine::IsRunning(const TweenId& id) const {
  const Chain* chain = FindId(id);
  if (!chain) return false;
  for (std::uint32_t s = chain->head; s != kNone; s = C(s).idNext)
    if (TargetAlive(H(s))) return true;
  return false;
}

int TweenEngine::CountOf(const Transform& t) const {
  const Chain* chain = byKey_.Find(reinterpret_cast<std::uintptr_t>(&t));
  if (!chain) return 0;
  int n = 0;
  for (std::uint32_t s = chain->head; s != kNone; s = C(s).keyNext)
    if (TargetAlive(H(s))) ++n;
  return n;
}

void TweenEngine::SetEase(const Tween& t, Ease ease) {
  if (Hot* h = Live(t)) h->ease = ease;
}

void TweenEngine::SetDelay(const Tween& t, float seconds) {
  Hot* h = Live(t);
  if (!h || h->state != State::Waiting) return;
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
  h->loops = loops < 0 ? -1 : std::max(1, loops);
  h->yoyo = mode == LoopMode::Yoyo;
}

void TweenEngine::SetRelative(const Tween& t) {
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
  if (Live(t)) End(t.slot_);
}

TweenEngine::Hot* TweenEngine::OpenSequence(const Tween& sequence) {
  Hot* seq = Live(sequence);
  if (!seq || seq->kind != Kind::Sequence) return nullptr;
  if (seq->state != State::Waiting) {
    LogError("Tween sequence: steps can only be added before it starts");
    return nullptr;
  }
  return seq;
}

void TweenEngine::SequenceAdd(const Tween& sequence, const Tween& step, bool withLast) {
  Hot* seq = OpenSequence(sequence);
  Hot* h = Live(step);
  if (!seq) return;
  if (!h || h->state != State::Waiting || h->parent != kNone || step.slot_ == sequence.slot_ ||
      h->createdFrame != engine_.time().frameCount) {
    LogError("Tween sequence: a step must be a tween made this frame that belongs to no sequence");
    return;
  }
  Cold& sc = C(sequence.slot_);
  const double start = withLast ? sc.lastStart : sc.timelineEnd;
  if (h->loops < 0) h->loops = 1;
  const double length =
      h->kind == Kind::Sequence ? h->duration : static_cast<double>(h->duration) * h->loops;
  h->delay += start;
  h->parent = sequence.slot_;
  sc.timelineEnd = std::max(sc.timelineEnd, h->delay + length);
  sc.lastStart = start;
  seq->duration = static_cast<float>(sc.timelineEnd);
  if (sc.lastChild == kNone)
    sc.firstChild = step.slot_;
  else
    C(sc.lastChild).nextSibling = step.slot_;
  sc.lastChild = step.slot_;
}

void TweenEngine::SequenceCall(const Tween& sequence, SmallFunction<void()> step) {
  if (!OpenSequence(sequence)) return;
  const Tween call = Make(Kind::Call, nullptr, nullptr, nullptr, 0);
  C(call.slot_).done = std::move(step);
  SequenceAdd(sequence, call, false);
}

void TweenEngine::SequenceWait(const Tween& sequence, float seconds) {
  Hot* seq = OpenSequence(sequence);
  if (!seq) return;
  Cold& sc = C(sequence.slot_);
  sc.lastStart = sc.timelineEnd;
  sc.timelineEnd += Seconds(seconds);
  seq->duration = static_cast<float>(sc.timelineEnd);
}

}  // namespace sr
