// Slot storage of the tween engine: records handed out and taken back, generations that make old
// handles stale, and the sweep that frees the dead after an update.
#include "platform/tween/tween_engine.h"

#include <memory>

#include "platform/tween/tween_engine_records.h"

namespace sr {

using namespace tween_detail;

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

}  // namespace sr
