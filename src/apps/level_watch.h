// Watches a run frame by frame, the way a player's screen shows it, and fills one LevelRecord per
// level played: the run's start and end (won, or lost and to what), shots, obstacle hits, gates
// passed, spools handed over and joined, walls and rows reached, money, purchases and the random
// draws of the level. A level that did not load gets an "error" record. It decides nothing, so a
// replay that feeds the same input writes the same records.
#pragma once

#include <string>
#include <vector>

#include "apps/sim_report.h"
#include "platform/core/object.h"

namespace sr {

class BoxCollider;
class CollectibleSpools;
class FinWall;
class GateBehaviour;
class SpoolGateController;

class LevelWatch {
 public:
  explicit LevelWatch(SimReport& report) : report_(report) {}

  // After every frame.
  void Observe();
  // True between the start of a level's run and its end.
  [[nodiscard]] bool running() const { return scene_.running; }
  // True once the level of the current scene has ended (won, or lost).
  [[nodiscard]] bool ended() const { return scene_.ended; }
  // True when the level of the current scene did not load; its record says why.
  [[nodiscard]] bool failed() const { return scene_.failed; }
  // Closes a run that has not ended with `end` ("timeout", "unfinished").
  void Stop(const std::string& end);

  // Why the level of the current scene did not load, or empty when it did.
  [[nodiscard]] static std::string LoadFailure();

 private:
  struct Gate {
    Ref<GateBehaviour> gate;
    Ref<BoxCollider> collider;
    std::string kind;
  };
  struct Group {
    std::vector<Gate> gates;
    bool done = false;
  };
  struct Stack {
    Ref<CollectibleSpools> stack;
    bool taken = false;
  };
  struct SpoolGate {
    Ref<SpoolGateController> gate;
    Ref<BoxCollider> collider;
    int spools = 0;
    bool taken = false;
  };
  // What is known of the scene being played; made afresh on every scene load.
  struct SceneState {
    int gameId = 0;
    bool running = false, ended = false, failed = false;
    bool knockedBack = false;
    float runnerSpeed = 0;
    int recordIndex = -1;
    std::vector<Group> groups;
    std::vector<Stack> stacks;
    std::vector<SpoolGate> spoolGates;
    int slotIndex = -1;
    int spoolsAtStart = 0;
    float highScoreAtStart = 0;
    double startTime = 0;
    long startFrame = 0;
    float money = 0;
    std::vector<int> upgradeLevels;
  };

  void NewScene(int gameId);
  void LoadFailed(const std::string& why);
  void StartRun();
  void WatchRun();
  void EndRun(const std::string& end);
  void WatchMoneyAndPurchases();
  LevelRecord* Current();
  // The record purchases and banking belong to: this scene's once its run started, else the one
  // played before.
  LevelRecord* Tail();

  SimReport& report_;
  SceneState scene_;
};

}  // namespace sr
