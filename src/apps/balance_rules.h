// The balance rules of a set of levels, read from balance.json in the content folder: how many
// levels each bot run plays from the first, on how many seeds, and what each run must show (levels
// won or lost, walls broken, level times...), alone or against another run. `spoolrun balance`
// plays and checks them, and the section of docs/levels.md that lists them is written from them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/sim_bot.h"

namespace sr {

struct BalanceRun {
  SimBot::Mode bot = SimBot::Mode::Best;
  enum class Buy { None, Cheapest, RoundRobin } buy = Buy::Cheapest;

  [[nodiscard]] std::string_view botName() const;
  [[nodiscard]] std::string_view buyName() const;  // as `spoolrun sim --buy` takes it
  friend bool operator==(const BalanceRun&, const BalanceRun&) = default;
};

struct BalanceRule {
  // What is read off each level of a run's report.
  enum class Measure { Won, Lost, WallsBroken, WallRowsReached, GameTime, ObstacleHits, Upgrades };

  std::string name = {};
  BalanceRun run = {};
  Measure measure = Measure::Won;
  bool each = false;  // every level's value must hold, not their sum
  int fromLevel = 1;  // stage numbers, both included; 0: the last level played
  int toLevel = 0;
  std::optional<float> atLeast = {}, atMost = {};
  // When given, the bounds hold for this run's sum divided by the sum of `against`.
  bool compared = false;
  BalanceRun against = {};

  [[nodiscard]] static std::string_view MeasureName(Measure m);
};

struct BalanceRules {
  int levels = 20;
  int seeds = 1;  // each run is played on seeds 1 to this
  std::vector<BalanceRule> rules;

  // The file's rules; false with the problems, each naming the file and the field.
  [[nodiscard]] static bool Load(const std::filesystem::path& file, BalanceRules& out,
                                 std::vector<std::string>& problems);
  // Every run the rules look at, each once, in the order the rules name them.
  [[nodiscard]] std::vector<BalanceRun> Runs() const;
  // One line on what `rule` asks.
  [[nodiscard]] std::string Says(const BalanceRule& rule) const;
  // The section of docs/levels.md that lists the rules.
  [[nodiscard]] std::string Markdown() const;
};

}  // namespace sr
