// The records behind tween handles, shared by the tween engine's sources: what every update reads
// (hot) and the rest (cold), stored in chunks of slots whose generations tell stale handles, and
// the small value helpers the kinds share.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/core/math.h"
#include "platform/tween/tween_engine.h"

namespace sr {

namespace tween_detail {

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

inline float Seconds(float s) {
  return std::isfinite(s) && s > 0 ? s : 0.0f;
}

}  // namespace tween_detail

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
  tween_detail::State state = tween_detail::State::Free;
  Ease ease = kDefaultEase;
  bool yoyo = false;
  bool relative = false;
  bool hasLifetime = false;
  bool asleep = false;     // its target sleeps: timed only
  bool wakeWrite = false;  // its target woke: write the current value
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

inline TweenEngine::Hot& TweenEngine::H(std::uint32_t slot) const {
  return hot_[slot >> kChunkBits][slot & (kChunkSize - 1)];
}

inline TweenEngine::Cold& TweenEngine::C(std::uint32_t slot) const {
  return cold_[slot >> kChunkBits][slot & (kChunkSize - 1)];
}

inline bool TweenEngine::TargetAlive(const Hot& h) const {
  return !h.hasLifetime || h.lifetime.get() != nullptr;
}

}  // namespace sr
