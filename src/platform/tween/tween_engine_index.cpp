// The tween engine's index of alive tweens by id and by target, as chains through the records in
// creation order, and the finish and stop calls that walk it.
#include "platform/tween/tween_engine.h"

#include "platform/tween/tween_engine_records.h"

namespace sr {

using namespace tween_detail;

// Keeps two sets of linked chains through the cold records, one for tweens sharing an id and one
// for tweens sharing a target, so either group is found by a hash lookup instead of a scan. The
// index holds just the head and tail slot of a chain, and new members join at the tail. Different
// ids may share a hash, so an id lookup also compares the id in the head's record. The finish and
// stop calls look up a chain and pass its head to FinishChain, which walks a copy, because ending
// a tween unlinks it and completion steps may change the chain.
TweenEngine::Chain* TweenEngine::FindId(const TweenId& id) const {
  return byId_.Find(id.hash(), [this, &id](const Chain& chain) { return C(chain.head).id == id; });
}

// Leaves the former id first, so a tween sits in at most one id chain. An empty id therefore just
// clears it, and setting the same id again moves the tween to the tail.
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
  // Moved last, because the lookup and the insert above still read `id`.
  c.id = std::move(id);
}

void TweenEngine::UnlinkId(std::uint32_t slot) {
  Cold& c = C(slot);
  if (c.id.empty()) return;
  // Must come before any link or id changes: FindId compares with the id in the head's record,
  // which may be this very one.
  Chain* chain = FindId(c.id);
  if (c.idPrev != kNone) C(c.idPrev).idNext = c.idNext;
  if (c.idNext != kNone) C(c.idNext).idPrev = c.idPrev;
  if (chain) {
    if (chain->head == slot) chain->head = c.idNext;
    if (chain->tail == slot) chain->tail = c.idPrev;
    // An emptied chain has to leave the index, or the next FindId with this hash would read the
    // record of slot kNone.
    if (chain->head == kNone) byId_.Erase(chain);
  }
  c.idPrev = c.idNext = kNone;
  c.id = TweenId();
}

// Expects a record that is in no target chain, such as the one Make has just reset; unlike LinkId,
// it does not unlink first.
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
  // Each nesting level fills its own list, so a completion step that finishes more tweens cannot
  // overwrite the one being walked here.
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
    // Counts what this call ends itself: if the first of three tweens has a completion step that
    // stops the second, the result is 2.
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
  // Being in the chain is not enough: a tween whose target was destroyed stays linked until
  // something ends it.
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

}  // namespace sr
