// What a sim learned, level by level: the records a LevelWatch fills, printed as a table and
// written as JSON (fields documented in docs/sim-report.md). Same run, same bytes.
#pragma once

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sr {

struct StatSample {
  float fireRate = 0;   // shots per second of the firing clip (BulletRate)
  float range = 0;      // seconds a shot flies (BulletRange)
  float damage = 0;     // damage of the carried spools from the upgrade (RopeDamage)
  float firepower = 0;  // summed damage of the spools that fire, over one turn of the carousel
  int spools = 0;       // real (not placeholder) spools carried
};

struct GatePass {
  std::string type;     // the id of the gate kind (ids::kGateKinds)
  std::string kind;     // "plain", "limited", "locked" or "fashion"
  float value = 0;      // the gate's value when passed
  bool handed = false;  // false for a gate still locked: it hands over nothing
  float x = 0, z = 0;   // where the gate stood (not in the JSON report)
};

struct LevelRecord {
  int level = 0;  // the stage number shown (stored counter + 1)
  std::string levelName;
  // "won", "lost", "timeout", "unfinished" or "error" (the level did not load)
  std::string end = "unfinished";
  std::string lostTo;   // the element a lost run ended on (the game manager's lostTo)
  std::string error;    // why the level did not load
  double gameTime = 0;  // seconds from the start control to the end of the run
  long frames = 0;
  int shots = 0;
  int obstacleHits = 0;  // knock-backs from obstacles and traps
  std::vector<GatePass> gates;
  StatSample before, after;
  int spoolsFromStacks = 0, spoolsFromGates = 0, spoolsJoined = 0, spoolsLost = 0;
  int fashionLevel = 0;
  float fashionScore = 0;
  int walls = 0, wallsBroken = 0;
  int wallRows = 0, wallRowsReached = 0;  // rows of the road, and those the runner came to
  float moneyEarned = 0;                  // collected during the level
  float moneyBanked = 0;  // added to the bank by the continue button (income upgrade applied)
  float moneyAfter = 0;   // the bank after this level's purchases
  std::vector<std::string> upgradesBought;   // after this level, in order
  std::map<std::string, int> upgradeLevels;  // after those purchases
  float highScore = 0;
  bool newHighScore = false;
  std::vector<int> stackLevels;         // drawn when the upgrades loaded
  std::vector<float> spoolGateStamina;  // drawn likewise
};

class SimReport {
 public:
  std::map<std::string, std::string> run;  // how the run was made: seed, buy policy, ...
  std::vector<LevelRecord> levels;
  double simulatedSeconds = 0;  // game time of the whole sim

  [[nodiscard]] std::string Json() const;
  [[nodiscard]] bool WriteJson(const std::filesystem::path& file, std::string& error) const;
  void PrintTable(std::FILE* out) const;
  // True when every level was won.
  [[nodiscard]] bool AllWon() const;
  // The first record of a level that did not load, or null.
  [[nodiscard]] const LevelRecord* LoadError() const;
};

}  // namespace sr
