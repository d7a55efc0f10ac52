/*
 * Turns authored level entries into builders for obstacles, sliding obstacles, floor pieces and
 * traps. Each parser refuses unknown keys, reads values over code defaults and reports bad ones
 * through the fields, then returns a lambda that holds the values by copy and makes the colliders,
 * renderers and behaviours once it is given an object. The touchable kinds share the health
 * reading and the step that makes a block. Movement is read by one function and attached by
 * another, with a flag between them telling whether there is any.
 */
#include "content/obstacle_elements.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/box_collider.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/renderer.h"
#include "track/obstacle_movement.h"
#include "track/obstacle_rl.h"
#include "track/obstacles.h"
#include "track/phase.h"
#include "track/platforms.h"
#include "track/traps.h"

namespace sr {

namespace {

constexpr Color kObstacleColor{0.95f, 0.35f, 0.3f, 1};
constexpr Color kTrapColor{0.55f, 0.55f, 0.7f, 1};
constexpr Color kBfColor{0.35f, 0.65f, 1.0f, 1};
constexpr Color kLrColor{1.0f, 0.76f, 0.25f, 1};
// Runner-high trigger over a floor piece, in the piece's local units (its y scale stays 1).
constexpr float kPlatformTriggerHeight = 3;
constexpr float kBeltThickness = 0.05f;

// How an obstacle counts touches.
struct Health {
  // While this is false, ReadHealth accepts any health value.
  bool destroyOnHit = true;
  int health = 3;
};

// The caller picks the destroyOnHit to start from: true for both obstacle kinds, false for traps.
// A trap with health 0 therefore passes unless it also sets destroyOnHit to true, while a plain
// obstacle with health 0 is reported.
Health ReadHealth(const Fields& f, bool destroyOnHit) {
  Health h{destroyOnHit, 3};
  f.Read("destroyOnHit", h.destroyOnHit);
  f.Read("health", h.health);
  // A health below 1 never equals the touch count, so such an obstacle would never sink.
  if (h.destroyOnHit && h.health < 1)
    f.Problem("health", "an obstacle that breaks needs a health of 1 or more");
  return h;
}

// A touchable block: tagged for the shots to pass, a trigger for the runner, a box to draw.
Obstacles& MakeObstacle(GameObject& object, const Health& h, Color color,
                        std::string mesh = "roundbox") {
  object.tag("Obstacle");
  object.Add<BoxCollider>().isTrigger = true;
  Renderer& renderer = object.Add<Renderer>();
  renderer.mesh = std::move(mesh);
  renderer.material().color = color;
  object.Add<BlobShadow>().radius = 0.7f;
  Obstacles& obstacle = object.Add<Obstacles>();
  obstacle.DestroyOnHit = h.destroyOnHit;
  obstacle.ObstacleHealth = h.health;
  return obstacle;
}

Material Named(std::string name, Color color) {
  Material m;
  m.name = std::move(name);
  m.color = color;
  return m;
}

struct Shape {
  const char* name;
  const char* mesh;
  Vec3 at;
  Vec3 scale;
  // Degrees. The saw's cylinder is thin along y (0.2), and its 90 about z turns that thin side to
  // x, which stands the disc on its edge.
  Vec3 euler;
};

// Wall, spike and saw, in that order: a wide block, a thin post, an upright disc. The slide puts
// the chosen one at height 0, so the element stands at its shapes' centre height.
constexpr Shape kShapes[] = {
    {"WallObs", "roundbox", {0, 0, 0}, {3, 2, 0.5f}, {0, 0, 0}},
    {"SpikeObs", "capsule", {0, 0, 0}, {0.6f, 2, 0.6f}, {0, 0, 0}},
    {"SawObs", "cylinder", {0, 0, 0}, {2, 0.2f, 2}, {0, 0, 90}},
};

}  // namespace

// Without a "movement" object the result keeps its starting values and AddMovement adds nothing,
// so callers can pass it on unconditionally.
Movement ReadMovement(const Fields& f) {
  Movement m;
  if (!f.Has("movement")) return m;
  const Fields mf = f.Object("movement");
  mf.RejectUnknown({"hasIdleMovement", "target", "targetTime", "hasHitMovement", "movementTimeX",
                    "movementSpeedZ", "movementDir", "stopAllMovementOnDistanceComplete",
                    "isTaked"});
  m.present = true;
  mf.Read("hasIdleMovement", m.hasIdleMovement);
  mf.Read("target", m.target);
  mf.Read("targetTime", m.targetTime);
  mf.Read("hasHitMovement", m.hasHitMovement);
  mf.Read("movementTimeX", m.movementTimeX);
  mf.Read("movementSpeedZ", m.movementSpeedZ);
  mf.Read("movementDir", m.movementDir);
  mf.Read("stopAllMovementOnDistanceComplete", m.stopAllMovementOnDistanceComplete);
  mf.Read("isTaked", m.isTaked);
  // The negated test refuses NaN along with zero and negatives. A targetTime of 0 still passes
  // while hasIdleMovement is false.
  if (m.hasIdleMovement && !(m.targetTime > 0))
    mf.Problem("targetTime", "an idle movement needs a targetTime above 0");
  // Only a push with a sideways part needs the time: movementDir.x of 1 with a movementTimeX of 0
  // is reported, but the same time passes when x is 0.
  if (m.hasHitMovement && m.movementDir.x != 0 && !(m.movementTimeX > 0))
    mf.Problem("movementTimeX", "a sideways hit movement needs a movementTimeX above 0");
  return m;
}

// Copies field by field, so a value added to Movement must be added here as well as to
// ReadMovement's reads and its list of accepted keys. Left out here, it would be read and then
// lost.
void AddMovement(GameObject& object, const Movement& m) {
  if (!m.present) return;
  auto& movement = object.Add<ObstacleMovement>();
  movement.hasIdleMovement = m.hasIdleMovement;
  movement.target = m.target;
  movement.targetTime = m.targetTime;
  movement.hasHitMovement = m.hasHitMovement;
  movement.movementTimeX = m.movementTimeX;
  movement.movementSpeedZ = m.movementSpeedZ;
  movement.movementDir = m.movementDir;
  movement.stopAllMovementOnDistanceComplete = m.stopAllMovementOnDistanceComplete;
  movement.isTaked = m.isTaked;
}

// Of the four parsers, this one alone accepts a "movement" key; the others refuse it as unknown.
ElementBuilder ParseObstacle(const Fields& f) {
  f.RejectUnknown(
      {"kind", "position", "rotation", "scale", "color", "destroyOnHit", "health", "movement"});
  Color color = kObstacleColor;
  f.Read("color", color);
  const Health health = ReadHealth(f, true);
  const Movement movement = ReadMovement(f);
  return [color, health, movement](GameObject& object) {
    MakeObstacle(object, health, color);
    AddMovement(object, movement);
  };
}

ElementBuilder ParseObstacleRL(const Fields& f) {
  f.RejectUnknown(
      {"kind", "position", "rotation", "scale", "shape", "color", "destroyOnHit", "health"});
  const std::string shape = f.RequiredString("shape");
  // An empty shape gets no message from this test. Other text must match a name exactly, so "wall"
  // is reported.
  if (!shape.empty() && shape != "Wall" && shape != "Spike" && shape != "Saw")
    f.Problem("shape", "expected \"Wall\", \"Spike\" or \"Saw\"");
  Color color = kObstacleColor;
  f.Read("color", color);
  const Health health = ReadHealth(f, true);
  return [shape, color, health](GameObject& object) {
    auto& slider = object.Add<ObstacleRL>();
    // The three flags come from one string, so at most one of them is true. They tell the slider
    // which child to use, as all three children are built whatever the shape.
    slider.Wall = shape == "Wall";
    slider.Spike = shape == "Spike";
    slider.Saw = shape == "Saw";
    // One index picks both the slot and the entry of kShapes, so the two lists must keep the same
    // order: 0 is the wall, 1 the spike, 2 the saw. Reordering only one would hand the slider the
    // wrong child.
    Ref<GameObject>* slots[] = {&slider.WallObs, &slider.SpikeObs, &slider.SawObs};
    for (int i = 0; i < 3; ++i) {
      const Shape& s = kShapes[i];
      GameObject& child = object.scene().CreateObject(s.name, &object.transform());
      child.transform().localPosition(s.at);
      child.transform().localScale(s.scale);
      child.transform().localEulerAngles(s.euler);
      // Each child is an obstacle of its own with its own copy of the health settings; the parent
      // gets only the slider here.
      MakeObstacle(child, health, color, s.mesh);
      *slots[i] = child;
    }
  };
}

ElementBuilder ParsePlatform(const Fields& f) {
  f.RejectUnknown(
      {"kind", "position", "rotation", "scale", "type", "speedFactor", "bfColor", "lrColor"});
  Platforms::PlatformTypes type = Platforms::PlatformTypes::backward;
  using Type = Platforms::PlatformTypes;
  f.RequiredChoice("type", type,
                   {{"backward", Type::backward},
                    {"forward", Type::forward},
                    {"left", Type::left},
                    {"right", Type::right}});
  float speedFactor = 1;
  f.Read("speedFactor", speedFactor);
  // The runner divides by the factor on a backward piece.
  if (!(speedFactor >= 1 && speedFactor <= 3))
    f.Problem("speedFactor", "expected a speedFactor from 1 to 3");
  Color bf = kBfColor;
  Color lr = kLrColor;
  f.Read("bfColor", bf);
  f.Read("lrColor", lr);
  return [type, speedFactor, bf, lr](GameObject& object) {
    object.tag("Platform");
    auto& trigger = object.Add<BoxCollider>();
    trigger.isTrigger = true;
    // Raised by half the height so the volume starts at the piece's origin: a centre of 1.5 and a
    // height of 3 span 0 to 3.
    trigger.centre = {0, kPlatformTriggerHeight / 2, 0};
    trigger.size = {1, kPlatformTriggerHeight, 1};
    GameObject& belt = object.scene().CreateObject("Belt", &object.transform());
    // Lifted by half its thickness, 0.025, for the same reason: the belt lies on the origin
    // instead of being sunk halfway into it.
    belt.transform().localPosition({0, kBeltThickness / 2, 0});
    belt.transform().localScale({1, kBeltThickness, 1});
    belt.Add<Renderer>().ground = true;
    auto& platform = object.Add<Platforms>();
    platform.PlatformType = type;
    platform.speedFactor = speedFactor;
    // Both materials are handed over whatever the type, so an authored bfColor or lrColor is
    // accepted on any piece.
    platform.BfMaterial = Named("PlatformBF", bf);
    platform.LRMaterial = Named("PlatformLR", lr);
  };
}

ElementBuilder ParseTrap(const Fields& f) {
  f.RejectUnknown({"kind", "position", "rotation", "scale", "color", "destroyOnHit", "health",
                   "startDelay", "phases"});
  Color color = kTrapColor;
  f.Read("color", color);
  const Health health = ReadHealth(f, false);
  float startDelay = 0;
  f.Read("startDelay", startDelay);
  if (startDelay < 0) f.Problem("startDelay", "expected a startDelay of 0 or more");
  std::vector<Phase> phases;
  // Phases keep their authored order, and a bad value is reported on the entry that holds it.
  for (const Fields& pf : f.Array("phases")) {
    pf.RejectUnknown({"mode", "vector", "time", "ease", "delay"});
    Phase p;
    pf.RequiredChoice("mode", p.mode,
                      {{"rotate", Phase::mode::rotate},
                       {"move", Phase::mode::move},
                       {"explode", Phase::mode::explode}});
    pf.Read("vector", p.vector);
    pf.Read("time", p.time);
    if (p.time < 0) pf.Problem("time", "expected a time of 0 or more");
    pf.Read("delay", p.delay);
    if (p.delay < 0) pf.Problem("delay", "expected a delay of 0 or more");
    // Without an ease, or with an unknown one, the phase keeps the easeType it was created with;
    // the unknown name is also reported.
    if (pf.Has("ease")) {
      std::string ease;
      pf.Read("ease", ease);
      if (const auto parsed = ParseEase(ease))
        p.easeType = *parsed;
      else
        pf.Problem("ease", "unknown ease \"" + ease + "\"");
    }
    phases.push_back(p);
  }
  // The lambda owns the phase list and copies it into the trap, so running it on several objects
  // gives each its own list.
  return [color, health, startDelay, phases](GameObject& object) {
    MakeObstacle(object, health, color);
    auto& trap = object.Add<Traps>();
    trap.startDelay = startDelay;
    trap.Phases = phases;
  };
}

}  // namespace sr
