// Tweens of sleeping parts of the scene (see SleepIndex): timed but not written while asleep,
// written once when their part wakes, and waking it when they start or end.
#include "platform/core/scene.h"
#include "platform/core/sleep_unit.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tween_engine_records.h"
#include "platform/ui/image.h"

namespace sr {

using namespace tween_detail;

// Kinds whose written value follows from their own record and time alone, so that skipping
// writes and making only the last one leaves the target as every write would have.
bool TweenEngine::WritesFromTimeAlone(Kind kind) {
  using K = Kind;
  switch (kind) {
    case K::ShakePosition:  // draws random numbers as it goes
    case K::ShakeRotation:
    case K::Value:  // writes through a setter that may do anything
    case K::Call:
    case K::Sequence:
      return false;
    default:
      return true;
  }
}

void TweenEngine::TouchTarget(const GameObject& object) {
  if (const SleepUnit* unit = object.sleepUnit(); unit && unit->asleep())
    object.scene().WakeUnitOf(object);
}

// The object whose part of the scene the tween's target belongs to.
void TweenEngine::WakeTarget(std::uint32_t slot) {
  const Hot& h = H(slot);
  switch (h.kind) {
    case Kind::MaterialColor:
      TouchTarget(static_cast<Renderer*>(h.target)->gameObject());
      break;
    case Kind::ImageColor:
    case Kind::ImageFill:
      TouchTarget(static_cast<Image*>(h.target)->gameObject());
      break;
    default:
      TouchTarget(static_cast<Transform*>(h.target)->gameObject());
      break;
  }
}

// The same arithmetic as Advance: a tween that would neither start nor end this frame only adds
// the frame's time; any other wakes its target's part and advances as ever.
bool TweenEngine::Tick(std::uint32_t slot, double dt) {
  Hot& h = H(slot);
  if (!TargetAlive(h)) return false;
  if (h.state == State::Waiting) {
    if (h.delay - dt > kTimeEpsilon) {
      h.delay -= dt;
      return true;
    }
  } else if (h.state == State::Running) {
    const double d = h.duration;
    if (d > 0 && (h.loops < 0 || h.elapsed + dt < d * h.loops - kTimeEpsilon)) {
      h.elapsed += dt;
      return true;
    }
  }
  WakeTarget(slot);
  return false;
}

template <class F>
void TweenEngine::ForEachTweenOf(SleepUnit& unit, F&& f) {
  auto chain = [&](const void* key) {
    if (const Chain* c = byKey_.Find(reinterpret_cast<std::uintptr_t>(key)))
      for (std::uint32_t s = c->head; s != kNone; s = C(s).keyNext) f(s);
  };
  unit.ForEachMember([&](GameObject& o) {
    chain(&o.transform());
    for (const auto& b : o.behaviours()) chain(b.get());
  });
}

void TweenEngine::Slept(SleepUnit& unit) {
  ForEachTweenOf(unit, [this](std::uint32_t s) {
    Hot& h = H(s);
    if (h.parent == kNone && WritesFromTimeAlone(h.kind) &&
        (h.state == State::Waiting || h.state == State::Running))
      h.asleep = true;
  });
}

// Each running tween writes what it would have written last, in creation order (the order the
// update writes in), before anything else of the woken part changes.
void TweenEngine::Woke(SleepUnit& unit) {
  bool any = false;
  ForEachTweenOf(unit, [&](std::uint32_t s) {
    Hot& h = H(s);
    if (!h.asleep) return;
    h.asleep = false;
    if (h.state == State::Running && TargetAlive(h)) h.wakeWrite = any = true;
  });
  if (!any) return;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const std::uint32_t s = active_[i];
    Hot& h = H(s);
    if (!h.wakeWrite) continue;
    h.wakeWrite = false;
    if (h.state == State::Running) Apply(s);
  }
}

}  // namespace sr
