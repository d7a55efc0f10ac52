#include "content/checks/element_footprint.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "track/obstacle_movement.h"
#include "track/obstacles.h"
#include "track/traps.h"

namespace sr {

namespace {

void Grow(Aabb& into, const Aabb& box) {
  into.min = glm::min(into.min, box.min);
  into.max = glm::max(into.max, box.max);
}

Aabb Shifted(const Aabb& box, Vec3 by) {
  return {box.min + by, box.max + by};
}

// The union of the colliders in `object`'s tree, inactive ones included; false when it has none.
bool ColliderBox(const GameObject& object, Aabb& out) {
  std::vector<BoxCollider*> boxes;
  object.GetAllInChildren(boxes, true);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const Aabb b = boxes[i]->bounds();
    if (i == 0)
      out = b;
    else
      Grow(out, b);
  }
  return !boxes.empty();
}

// The element's placement box: its position and scale.
Aabb PlacementBox(const GameObject& object) {
  const Vec3 at = object.transform().position();
  const Vec3 half = glm::abs(object.transform().lossyScale()) * 0.5f;
  return {at - half, at + half};
}

// The first behaviour T on `part` or on one of its ancestors up to `root`.
template <class T>
const T* OnPartOrAbove(const GameObject& part, const GameObject& root) {
  for (const Transform* t = &part.transform(); t; t = t->parent()) {
    if (const T* found = t->gameObject().Get<T>()) return found;
    if (&t->gameObject() == &root) break;
  }
  return nullptr;
}

// An idle ping-pong reaches `target` (in x and z); a hit run goes `movementDir.z` along the
// object's forward axis while swinging to `movementDir.x`. Both may add up.
Aabb SweepMovement(const ObstacleMovement& m, const Aabb& box,
                   std::vector<ElementPart::Stroke>& moves) {
  if (m.isTaked) return box;
  Vec3 idle{0, 0, 0}, hit{0, 0, 0};
  if (m.hasIdleMovement && m.targetTime > 0) idle = {m.target.x, 0, m.target.z};
  if (m.hasHitMovement) {
    hit = m.transform().forward() * m.movementDir.z;
    hit.x += m.movementDir.x;
  }
  const Vec3 c = box.Centre();
  if (idle != Vec3(0)) moves.push_back({c, c + idle});
  if (hit != Vec3(0)) moves.push_back({c, c + hit});
  Aabb swept = box;
  for (const Vec3 by : {idle, hit, idle + hit}) Grow(swept, Shifted(box, by));
  return swept;
}

// A trap moves by the sum of its move phases so far; a turn may point any corner any way, so a
// turning trap takes the room of its box's circumscribed cube. `drift` is what one cycle leaves.
Aabb SweepTrap(const Traps& trap, const Aabb& box, Vec3& drift,
               std::vector<ElementPart::Stroke>& moves) {
  Aabb shape = box;
  const bool turns = std::any_of(trap.Phases.begin(), trap.Phases.end(),
                                 [](const Phase& p) { return p.mode == Phase::mode::rotate; });
  if (turns) {
    const float r = glm::length(box.Size()) * 0.5f;
    shape = {box.Centre() - Vec3(r), box.Centre() + Vec3(r)};
  }
  Aabb swept = shape;
  Vec3 at{0, 0, 0};
  bool cycles = true;
  for (const Phase& p : trap.Phases) {
    if (p.mode == Phase::mode::explode) {
      cycles = false;
      break;
    }
    if (p.mode == Phase::mode::move) {
      const Vec3 from = box.Centre() + at;
      at += p.vector;
      moves.push_back({from, box.Centre() + at});
      Grow(swept, Shifted(shape, at));
    }
  }
  drift = cycles ? at : Vec3(0, 0, 0);
  return swept;
}

void AddPart(std::size_t index, const ElementKind& kind, const GameObject& part,
             const GameObject& root, std::string label, std::vector<ElementPart>& out) {
  const ElementTraits& t = kind.traits;
  ElementPart p;
  p.element = index;
  p.kind = &kind;
  p.object = &part;
  p.label = std::move(label);
  if (t.extent == ElementTraits::Extent::Placement)
    p.atRest = PlacementBox(part);
  else if (!ColliderBox(part, p.atRest))
    return;
  p.swept = p.atRest;
  if (t.sweep) {
    const std::optional<Aabb> swept = t.sweep(part, p.atRest);
    if (!swept) return;
    p.swept = *swept;
    // Its own sweep says only how far it goes: from one extreme of the centre to the other.
    const Vec3 c = p.atRest.Centre();
    const Vec3 from = c + (p.swept.min - p.atRest.min), to = c + (p.swept.max - p.atRest.max);
    if (from != to) p.moves.push_back({from, to});
  } else {
    if (const auto* m = OnPartOrAbove<ObstacleMovement>(part, root))
      p.swept = SweepMovement(*m, p.swept, p.moves);
    if (const auto* trap = OnPartOrAbove<Traps>(part, root))
      p.swept = SweepTrap(*trap, p.swept, p.drift, p.moves);
  }
  p.kills = t.touch == ElementTraits::Touch::Kills;
  if (t.touch == ElementTraits::Touch::KnocksBack) {
    const Obstacles* obstacle = part.GetInChildren<Obstacles>(true);
    p.blocksForGood = !obstacle || !obstacle->DestroyOnHit || obstacle->ObstacleHealth < 1;
  }
  out.push_back(std::move(p));
}

}  // namespace

void ElementFootprint::AddParts(std::size_t index, const ElementKind& kind,
                                const GameObject& element, std::vector<ElementPart>& out) {
  if (!kind.traits.partsApart) {
    AddPart(index, kind, element, element, "", out);
    return;
  }
  int n = 0;
  for (const Transform* child : element.transform().children()) {
    const GameObject& part = child->gameObject();
    AddPart(index, kind, part, element, part.name() + " " + std::to_string(++n), out);
  }
}

}  // namespace sr
