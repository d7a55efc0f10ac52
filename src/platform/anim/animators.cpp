/*
 * Keeps animators in a dense list where each one stores its own index, so leaving needs no search.
 * While a pass runs, removals only blank their entry, and the list closes up once both loops are
 * done.
 */
#include "platform/anim/animators.h"

#include <algorithm>

#include "platform/anim/animator.h"

namespace sr {

Animators::Animators(Engine& /*engine*/) {}

void Animators::Add(Animator& animator) {
  animator.slot_ = playing_.size();
  playing_.push_back(&animator);
}

void Animators::Remove(Animator& animator) {
  const std::size_t slot = animator.slot_;
  // A second removal finds its slot out of range, blank or taken by another animator, and does
  // nothing.
  if (slot >= playing_.size() || playing_[slot] != &animator) return;
  if (inPass_) {
    // Slots must not move under a running pass.
    playing_[slot] = nullptr;
    holes_ = true;
    return;
  }
  // Removing A from A, B, C moves C into slot 0, so list order is not kept.
  playing_[slot] = playing_.back();
  playing_[slot]->slot_ = slot;
  playing_.pop_back();
}

void Animators::Compact() {
  if (!holes_) return;
  holes_ = false;
  std::erase(playing_, nullptr);
  for (std::size_t i = 0; i < playing_.size(); ++i) playing_[i]->slot_ = i;
}

void Animators::Animate(float dt) {
  // Animators enabled by an event during the pass start playing next frame.
  const std::size_t n = playing_.size();
  inPass_ = true;
  // Indexed rather than iterated, since an Add during the pass may reallocate the list.
  for (std::size_t i = 0; i < n; ++i)
    if (Animator* a = playing_[i]) a->Advance(dt);
  for (std::size_t i = 0; i < n; ++i)
    if (Animator* a = playing_[i]; a && a->state_ >= 0) a->RunIKPass();
  inPass_ = false;
  Compact();
}

std::size_t Animators::count() const {
  return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(),
                                                [](const Animator* a) { return a != nullptr; }));
}

}  // namespace sr
