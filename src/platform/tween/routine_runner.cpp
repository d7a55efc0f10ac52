#include "platform/tween/routine_runner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace sr {

namespace {
// As for tweens: summed float frame times must not cost an extra frame.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

bool RoutineRunner::Handle::active() const {
  if (!runner_ || slot_ >= runner_->records_.size()) return false;
  const Record& r = runner_->records_[slot_];
  return r.alive && r.generation == generation_;
}

void RoutineRunner::Handle::Stop() const {
  if (active()) runner_->End(runner_->records_[slot_]);
}

// Room for as many routines at once as a level's pooled objects take: none is made in play.
constexpr std::size_t kRoutineRoom = 512;

RoutineRunner::RoutineRunner(Engine& engine) : engine_(engine) {
  records_.reserve(kRoutineRoom);
  free_.reserve(kRoutineRoom);
  active_.reserve(kRoutineRoom);
}

RoutineRunner::Handle RoutineRunner::After(Behaviour& owner, float seconds,
                                           SmallFunction<void()> step) {
  if (!owner.gameObject().activeInHierarchy()) {
    LogWarning("Timed routine not started: '" + owner.gameObject().name() + "' (" +
               owner.ClassName() + ") is inactive");
    return {};
  }
  std::uint32_t slot;
  if (free_.empty()) {
    slot = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back();
  } else {
    slot = free_.back();
    free_.pop_back();
  }
  Record& r = records_[slot];
  r.owner = &owner;
  r.step = std::move(step);
  // A negative, NaN or infinite time becomes 0, which makes the step due at the first pass of a
  // later frame.
  r.remaining = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0;
  r.createdFrame = engine_.time().frameCount;
  r.alive = true;
  active_.push_back(slot);
  ++alive_;
  return Handle(this, slot, r.generation);
}

int RoutineRunner::StopAll(const Behaviour& owner) {
  int stopped = 0;
  // End leaves `active_` untouched, so calling it inside this loop is fine, also when a step calls
  // StopAll in the middle of a pass.
  for (const std::uint32_t slot : active_) {
    Record& r = records_[slot];
    if (r.alive && r.owner.get() == &owner) {
      End(r);
      ++stopped;
    }
  }
  return stopped;
}

void RoutineRunner::End(Record& r) {
  if (!r.alive) return;
  r.alive = false;
  ++r.generation;
  --alive_;
  r.step = nullptr;
  r.owner = nullptr;
}

void RoutineRunner::AfterFrameSteps(float dt) {
  const long frame = engine_.time().frameCount;
  // Routines started during this pass sit beyond `count` and start counting next frame.
  const std::size_t count = active_.size();
  // Goes by index because a step may start routines, and the push_back could invalidate iterators
  // into `active_`.
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t slot = active_[i];
    Record* r = &records_[slot];
    if (!r->alive || r->createdFrame == frame) continue;
    Behaviour* owner = r->owner.get();
    if (!owner || !owner->gameObject().activeInHierarchy()) {
      End(*r);
      continue;
    }
    r->remaining -= dt;
    if (r->remaining > kTimeEpsilon) continue;
    // The step is moved out and the record ended before the call, so inside its own step the
    // routine already reads as inactive and a Stop cannot destroy the function that is running.
    SmallFunction<void()> step = std::move(r->step);
    End(*r);
    if (step) step();  // may start routines and so move `records_`; `r` is not used after
  }
  // Slots are freed only after the loop. Freed earlier, a slot could be taken by a new routine
  // while its old entry is still in `active_`, and would then be listed twice.
  std::size_t kept = 0;
  for (const std::uint32_t slot : active_) {
    if (records_[slot].alive)
      active_[kept++] = slot;
    else
      free_.push_back(slot);
  }
  active_.resize(kept);
}

}  // namespace sr
