// The sim's player: each frame it looks down the track as a player would, picks the lane that helps
// most (the better gate of a pair, stacks, spool gates and dress stands to shoot, the weakest wall
// of the road, money to pick up) while keeping clear of obstacles and of touching a dress stand,
// and steers there with touch 0 the way a finger drags.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sr {

class Collider;
class GameObject;

class SimBot {
 public:
  // Writes this frame's touches into `input`.
  void Steer(Input& input, const ScreenSize& screen);
  // Lifts the finger (between runs).
  void Release(Input& input);

 private:
  enum class Kind { Gate, Stack, SpoolGate, Stand, Obstacle, Wall, Money };
  struct Thing {
    Kind kind;
    Ref<GameObject> object;
    Ref<Collider> collider;     // what the runner meets
    Ref<Collider> target = {};  // what shots meet, where that differs
    Ref<Behaviour> element = {};  // the gate, stand or wall behaviour the kind names
    int group = -1;             // gates of one group share it
    float lastX = 0, vx = 0;
    bool behind = false;   // left well behind the runner, never looked at again
    float wakeZ = -1e30f;  // a thing far ahead is looked at again from this runner z
  };

  void NewScene(int gameId);
  void FindRoad();
  [[nodiscard]] float Lane(float x, float z);
  // Things made since the last call join the awake ones.
  void WatchNewThings();
  // Thing `n` is not looked at until the runner reaches `wakeZ`.
  void Sleep(std::uint32_t n, float wakeZ);
  void Wake(float z);
  [[nodiscard]] float GateUtility(const Thing& gate) const;

  int gameId_ = 0;
  bool roadFound_ = false;
  std::vector<Thing> things_;
  std::vector<std::uint32_t> awake_;                     // indices into things_, ascending
  std::vector<std::pair<float, std::uint32_t>> asleep_;  // (wake z, index), latest first
  std::size_t watched_ = 0;                              // things handed to the two lists so far
  float lane_ = 0;
  bool touching_ = false;
  Vec2 finger_{0, 0};
};

}  // namespace sr
