/*
 * Keeps drawable behaviours in numbered slots, with each occupied slot on either the awake or the
 * asleep list. Of makes the system and lists what is already alive; from then on Enabled and
 * Disabled add and remove entries, and Slept and Woke move them between the lists. An entry's `at`
 * and `asleep` must match its place in those lists, since removal swaps the last element into the
 * gap instead of searching. A second index finds the canvas and animator on an object, and a
 * change there renews the place serials of the subtree.
 */
#include "platform/core/drawables.h"

#include "platform/core/engine.h"
#include "platform/core/sleep_unit.h"

namespace sr {

namespace {

std::uint64_t AddressKey(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p);
}

// An inactive object ends the descent, because nothing below it can be active in the hierarchy
// either.
void ListTree(const GameObject& o, std::vector<Behaviour*>& out) {
  if (!o.activeInHierarchy()) return;
  for (const auto& b : o.behaviours())
    if (b->isActiveAndEnabled() && b->DrawKind() >= 0) out.push_back(b.get());
  for (const Transform* c : o.transform().children()) ListTree(c->gameObject(), out);
}

}  // namespace

Drawables::Drawables(Engine& engine) : engine_(engine) {}

Drawables::~Drawables() = default;

Drawables& Drawables::Of(Engine& engine) {
  // Enabled and Disabled do nothing until the system exists, so the call that makes it also has to
  // list what came alive earlier.
  if (Drawables* made = engine.FindSystem<Drawables>()) return *made;
  Drawables& made = engine.System<Drawables>();
  made.ListLive();
  return made;
}

void Drawables::ListLive() {
  std::vector<Behaviour*> live;
  for (const Transform* root : engine_.scene().roots()) ListTree(root->gameObject(), live);
  for (Behaviour* b : live) Add(*b, static_cast<Kind>(b->DrawKind()));
}

void Drawables::Enabled(Behaviour& b) {
  if (Drawables* d = b.gameObject().scene().engine().FindSystem<Drawables>())
    d->Add(b, static_cast<Kind>(b.DrawKind()));
}

void Drawables::Disabled(Behaviour& b) {
  if (Drawables* d = b.gameObject().scene().engine().FindSystem<Drawables>()) d->Remove(b);
}

std::uint32_t* Drawables::SlotOf(const Behaviour& b) {
  return byBehaviour_.Find(AddressKey(&b));
}

void Drawables::Add(Behaviour& b, Kind kind) {
  // A behaviour already listed keeps its slot and serial; a second add changes nothing.
  if (SlotOf(b)) return;
  std::uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
    // Room for every slot in each list, so that moving between them never allocates.
    free_.reserve(slots_.capacity());
    awake_.reserve(slots_.capacity());
    asleep_.reserve(slots_.capacity());
  }
  Entry& e = slots_[slot];
  e.behaviour = &b;
  e.serial = nextSerial_++;
  e.placeSerial = e.serial;
  e.kind = kind;
  const SleepUnit* unit = b.gameObject().sleepUnit();
  e.asleep = unit && unit->asleep();
  std::vector<std::uint32_t>& list = e.asleep ? asleep_ : awake_;
  e.at = static_cast<std::uint32_t>(list.size());
  list.push_back(slot);
  byBehaviour_.Insert(AddressKey(&b), slot);
  if (kind == Kind::Canvas || kind == Kind::Animator) {
    const GameObject& o = b.gameObject();
    Holder* h = holders_.Find(AddressKey(&o));
    if (!h) h = &holders_.Insert(AddressKey(&o), Holder{});
    (kind == Kind::Canvas ? h->canvas : h->animator) = &b;
    Replaced(o);
  }
}

void Drawables::Remove(Behaviour& b) {
  std::uint32_t* found = SlotOf(b);
  if (!found) return;
  // Read before the index entry is erased, as `found` points into the index.
  const std::uint32_t slot = *found;
  byBehaviour_.Erase(found);
  Entry& e = slots_[slot];
  std::vector<std::uint32_t>& list = e.asleep ? asleep_ : awake_;
  // With awake_ holding 4, 7, 9, removing slot 7 at index 1 moves 9 there and sets its `at` to 1.
  // When the slot is itself the last, these writes change nothing.
  const std::uint32_t last = list.back();
  list[e.at] = last;
  slots_[last].at = e.at;
  list.pop_back();
  const Kind kind = e.kind;
  // A null behaviour marks the slot as free; a later Add reuses the number under a new serial.
  e.behaviour = nullptr;
  free_.push_back(slot);
  if (kind == Kind::Canvas || kind == Kind::Animator) {
    const GameObject& o = b.gameObject();
    if (Holder* h = holders_.Find(AddressKey(&o))) {
      (kind == Kind::Canvas ? h->canvas : h->animator) = nullptr;
      if (!h->canvas && !h->animator) holders_.Erase(h);
    }
    // Counted here because the holder may just have been erased, and Replaced counts only objects
    // that still have one.
    ++canvasVersion_;
    Replaced(o);
  }
}

Behaviour* Drawables::CanvasOn(const GameObject& object) const {
  const Holder* h = holders_.Find(AddressKey(&object));
  return h ? h->canvas : nullptr;
}

Behaviour* Drawables::AnimatorOn(const GameObject& object) const {
  const Holder* h = holders_.Find(AddressKey(&object));
  return h ? h->animator : nullptr;
}

// Entries at or below `root` may sit under other canvases and animators now.
void Drawables::Replaced(const GameObject& root) {
  if (holders_.size() > 0 && holders_.Find(AddressKey(&root))) ++canvasVersion_;
  for (const auto& b : root.behaviours())
    if (const std::uint32_t* slot = SlotOf(*b)) slots_[*slot].placeSerial = nextSerial_++;
  for (const Transform* c : root.transform().children()) Replaced(c->gameObject());
}

void Drawables::Reparented(GameObject& object) {
  Replaced(object);
}

void Drawables::Move(std::uint32_t slot, bool asleep) {
  Entry& e = slots_[slot];
  if (e.asleep == asleep) return;
  std::vector<std::uint32_t>& from = e.asleep ? asleep_ : awake_;
  std::vector<std::uint32_t>& to = asleep ? asleep_ : awake_;
  const std::uint32_t last = from.back();
  from[e.at] = last;
  slots_[last].at = e.at;
  from.pop_back();
  e.at = static_cast<std::uint32_t>(to.size());
  to.push_back(slot);
  e.asleep = asleep;
}

void Drawables::Slept(SleepUnit& unit) {
  unit.ForEachMember([this](GameObject& o) {
    for (const auto& b : o.behaviours())
      if (const std::uint32_t* slot = SlotOf(*b)) Move(*slot, true);
  });
}

void Drawables::Woke(SleepUnit& unit) {
  unit.ForEachMember([this](GameObject& o) {
    for (const auto& b : o.behaviours())
      if (const std::uint32_t* slot = SlotOf(*b)) Move(*slot, false);
  });
}

}  // namespace sr
