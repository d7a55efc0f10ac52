// The sim's player: each frame it looks down the track as a player would, picks the lane that helps
// most (the better gate of a pair, stacks, spool gates and dress stands to shoot, the weakest wall
// of the road, money to pick up) while keeping clear of obstacles and hazards and of touching a
// dress stand, and steers there with touch 0 the way a finger drags. Its other modes play worse on
// purpose, for balancing: one never steers, one takes the worst of everything, one reacts late and
// misses like a hurried player. Every mode decides the same way for the same seed.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/core/random.h"

namespace sr {

class Collider;
class GameObject;

class SimBot {
 public:
  enum class Mode {
    Best,   // the lane that helps most
    Still,  // never steers
    Worst,  // the worst gate of every group, and into what the best keeps clear of
    Noisy,  // the best lane, seen late and missed by a hurried finger
  };
  // The mode of a name ("best", "still", "worst", "noisy"), or none.
  [[nodiscard]] static std::optional<Mode> ModeNamed(std::string_view name);
  [[nodiscard]] static std::string_view Name(Mode mode);

  explicit SimBot(Mode mode = Mode::Best, std::uint64_t seed = 0);

  // Writes this frame's touches into `input`.
  void Steer(Input& input, const ScreenSize& screen);
  // Lifts the finger (between runs).
  void Release(Input& input);

 private:
  enum class Kind { Gate, Stack, SpoolGate, Stand, Obstacle, Wall, Money };
  struct Thing {
    Kind kind;
    Ref<GameObject> object;
    Ref<Collider> collider;       // what the runner meets
    Ref<Collider> target = {};    // what shots meet, where that differs
    Ref<Behaviour> element = {};  // the gate, stand or wall behaviour the kind names
    int group = -1;               // gates of one group share it
    float lastX = 0, vx = 0;
    bool behind = false;   // left well behind the runner, never looked at again
    bool met = false;      // the worst player ran into it once and goes round it from then on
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
  // The worst player: the obstacles at the runner when a knock-back starts count as met.
  void MarkMet(const Vec3& runner);
  // Noisy: whether the hurried player takes a wrong gate of group `group` this scene.
  [[nodiscard]] bool MissesGroup(int group) const;

  Mode mode_;
  std::uint64_t seed_;
  Random random_;
  int replanIn_ = 0;    // noisy: frames until it looks again
  float aimError_ = 0;  // noisy: how far its finger misses the lane it chose
  float noisyTarget_ = 0;

  int gameId_ = 0;
  int levelNumber_ = 0;
  bool roadFound_ = false;
  std::vector<Thing> things_;
  std::vector<std::uint32_t> awake_;                     // indices into things_, ascending
  std::vector<std::pair<float, std::uint32_t>> asleep_;  // (wake z, index), latest first
  std::size_t watched_ = 0;                              // things handed to the two lists so far
  float lane_ = 0;
  float clamp_ = 4;  // the runner's steering clamp: the lanes span it
  bool touching_ = false;
  bool knockedBack_ = false;
  Vec2 finger_{0, 0};
};

}  // namespace sr
