// The bonus road at the end of every level: builds rows of walls from the health list (a fashion
// door after every fifth row, an end piece last) and marks the best distance with a flag.
#pragma once

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace sr {

class FinWall;
class GameObject;
class Prefab;

class LevelEnd : public Behaviour {
 public:
  bool WallArmor = false;
  // One road piece: child 0 is the surface (a renderer), child 1 holds the row's walls.
  const Prefab* FinRoadPrefab = nullptr;
  const Prefab* EndPrefab = nullptr;
  // Local z of the next piece; set to 5 when building starts.
  float RoadSpawnZ = 0;
  Ref<GameObject> HighScoreFlag;
  // Its child 0 carries the LevelEndFashionDoorController.
  const Prefab* fashionGate = nullptr;
  // Wall colour per group of five rows.
  std::vector<Material> Materials;
  // Rows built so far.
  int count = 0;
  // What each wall's money pick-up pays.
  float moneyPerWall = 25;

  // Makes room for the road while the level loads: the first frame builds it without allocating.
  void OnCreated() override;
  // Registers as the game manager's level end, builds the road, shows a stored high score.
  void OnFirstFrame() override;
  // Keeps the flag level with a character who is beating the stored score.
  void OnFrame() override;

  // Builds the road from "LevelEndWallHealths", each health times "EndCounter", rows
  // "FinishWallDistance" long.
  void SpawnRoad();
  // After `time` seconds the flag rises at the stored "HighScoreZ" past this object.
  void ShowHighScore(float time);
  // The run stopped at a wall or a shut door with the runner at `runnerZ`: stores the distance
  // from this object as "HighScoreZ" when it beats the stored one, and raises the flag 0.1 s
  // later unless it already shows.
  void RunStoppedAt(float runnerZ);

  // The health list: entries split at "," with empty ones dropped; an entry that is not a 32-bit
  // integer is reported on `owner` and left out.
  [[nodiscard]] static std::vector<int> ParseHealths(const std::string& list,
                                                     const Behaviour& owner);
  // The same into `out` (cleared first), which keeps its room.
  static void ParseHealths(const std::string& list, const Behaviour& owner, std::vector<int>& out);

 private:
  // Room made while the level loads for what building the road in its first frame takes.
  Ref<GameObject> roadRoom_;
  std::string healthList_;
  std::vector<int> healths_;
  std::vector<FinWall*> walls_;
};

}  // namespace sr
