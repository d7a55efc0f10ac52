// `spoolrun balance`: plays every run the balance rules name on each of their seeds, each in a
// fresh profile held in memory as `spoolrun sim` plays, then prints one table per rule with its
// value on every seed and whether it holds. Runs are played side by side in child processes
// where the system has them, so the check takes about the time of its longest runs.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/balance_rules.h"

namespace sr {

class SimReport;

class BalanceCheck {
 public:
  // What the rules read off one level's record.
  struct Level {
    int level = 0;
    bool won = false, lost = false;
    float wallsBroken = 0, wallRowsReached = 0, gameTime = 0, obstacleHits = 0, upgrades = 0;
  };
  struct Played {
    BalanceRun run;
    int seed = 1;
    std::vector<Level> levels;
    std::string error;  // the run could not be played (a level did not load, a child failed)
  };

  // Plays every run of `rules` on the game in `dataFolder`, on seeds 1 to `seeds`, up to `jobs`
  // at once.
  [[nodiscard]] static std::vector<Played> Play(const BalanceRules& rules,
                                                const std::filesystem::path& dataFolder, int seeds,
                                                int jobs);
  // Prints a table per rule to `out`; true when every rule holds on every seed.
  static bool Judge(const BalanceRules& rules, const std::vector<Played>& played, std::FILE* out);
  // The levels of a sim's report as the rules read them.
  [[nodiscard]] static std::vector<Level> LevelsOf(const SimReport& report);

  // The command: the rules of `dataFolder`/balance.json, played on `seeds` seeds (0: as many as
  // the file says) and judged on standard output, or only listed as docs/levels.md shows them.
  // Returns the exit status: 1 when a rule fails or the file has problems.
  static int Run(const std::filesystem::path& dataFolder, int seeds, bool listOnly);
};

}  // namespace sr
