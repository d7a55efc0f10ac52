// Scene pieces the physics tests share: listeners that note every trigger hook they hear, and
// makers for bodies and volumes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace sr::physics_test {

struct Heard {
  char hook;  // 'E'nter, 'S'tay, e'X'it
  long frame;
  std::string other;  // name of the other collider's object
};

// Notes every trigger hook into `log`, then runs `then` if set.
class Listener : public Behaviour {
 public:
  std::vector<Heard>* log = nullptr;
  std::function<void(char hook, Collider& other)> then;

  void OnTriggerEntered(Collider& o) override { Note('E', o); }
  void OnTriggerStaying(Collider& o) override { Note('S', o); }
  void OnTriggerExited(Collider& o) override { Note('X', o); }

 private:
  void Note(char hook, Collider& o) {
    log->push_back({hook, GameTime().frameCount, o.gameObject().name()});
    if (then) then(hook, o);
  }
};

inline Listener& Listen(GameObject& o, std::vector<Heard>& log) {
  auto& l = o.Add<Listener>();
  l.log = &log;
  return l;
}

// Runs of one hook from one object on consecutive frames fold together: "E20:Gate S21-29:Gate".
inline std::string Summary(const std::vector<Heard>& log) {
  std::string out;
  for (std::size_t i = 0; i < log.size();) {
    std::size_t j = i + 1;
    while (j < log.size() && log[j].hook == log[i].hook && log[j].other == log[i].other &&
           log[j].frame == log[j - 1].frame + 1)
      ++j;
    if (!out.empty()) out += ' ';
    out += log[i].hook + std::to_string(log[i].frame);
    if (j - i > 1) out += "-" + std::to_string(log[j - 1].frame);
    out += ":" + log[i].other;
    i = j;
  }
  return out;
}

inline BoxCollider& AddBox(GameObject& o, Vec3 size = {1, 1, 1}, bool trigger = true) {
  auto& c = o.Add<BoxCollider>();
  c.size = size;
  c.isTrigger = trigger;
  return c;
}

inline SphereCollider& AddSphere(GameObject& o, float radius = 0.5f, bool trigger = true) {
  auto& c = o.Add<SphereCollider>();
  c.radius = radius;
  c.isTrigger = trigger;
  return c;
}

inline GameObject& Place(std::string name, Vec3 position, Transform* parent = nullptr) {
  GameObject& o = NewObject(std::move(name), parent);
  o.transform().position(position);
  return o;
}

inline Rigidbody& AddBody(GameObject& o, Vec3 velocity = {0, 0, 0}) {
  auto& b = o.Add<Rigidbody>();
  b.velocity = velocity;
  return b;
}

}  // namespace sr::physics_test
