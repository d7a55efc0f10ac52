/*
 * Checks balance rules from the file they are loaded from to the verdict the command exits with.
 * Rules are either loaded from JSON or built in memory, judged against the results of bot runs,
 * and the printed report is searched for exact fragments, so its wording and spacing are part of
 * what is tested. The judging test uses made-up results and plays nothing; only the last test runs
 * real bots, through the built command. Shipped data and docs are read from the source tree, while
 * files a test writes go into a temporary folder of its own.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "apps/balance_check.h"
#include "platform/storage/temp_folder.h"
#include "support/shell_command.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

// The build must define SPOOLRUN_SOURCE_DIR as a string, and SPOOLRUN_COMMAND likewise for the
// last test.
const fs::path kSource = SPOOLRUN_SOURCE_DIR;

// Binary mode keeps the bytes as stored. A file that can't be opened reads as an empty string, so
// callers first assert that the text they look for was found.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// What Judge prints, and whether it said every rule holds.
std::pair<bool, std::string> Judged(const BalanceRules& rules,
                                    const std::vector<BalanceCheck::Played>& played) {
  // Judge writes to a C stream, so its report goes through a temporary file that disappears when
  // closed. The rewind is needed between writing and reading: without it the read would start at
  // the end of the report.
  std::FILE* out = std::tmpfile();
  const bool holds = BalanceCheck::Judge(rules, played, out);
  std::rewind(out);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
  std::fclose(out);
  return {holds, text};
}

// The values are positional, so a change in the order of Level's fields must be followed here and
// in Lost.
BalanceCheck::Level Won(int level, float walls, float seconds) {
  return {level, true, false, walls, 0, seconds, 0, 0};
}
BalanceCheck::Level Lost(int level, float walls, float seconds) {
  return {level, false, true, walls, 0, seconds, 0, 0};
}

// The section of docs/levels.md is what `spoolrun balance --rules` writes from data/balance.json.
TEST(Balance, TheLevelsPageListsTheRulesOfTheShippedRulesFile) {
  BalanceRules rules;
  std::vector<std::string> problems;
  ASSERT_TRUE(BalanceRules::Load(kSource / "data" / "balance.json", rules, problems))
      << (problems.empty() ? "" : problems.front());
  const std::string page = Read(kSource / "docs" / "levels.md");
  // The marker includes its newline, so the text compared starts at the first character of the
  // generated section.
  const std::string begin =
      "<!-- balance rules: written by `spoolrun balance --rules` from "
      "data/balance.json -->\n";
  const std::string end = "<!-- end of the balance rules -->";
  const auto from = page.find(begin), to = page.find(end);
  // Both markers must be found before the cut below, whose start and length are computed from
  // their positions.
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  // Compared as a bool, so a failure prints the advice and not both whole texts.
  EXPECT_TRUE(page.substr(from + begin.size(), to - from - begin.size()) == rules.Markdown())
      << "docs/levels.md is out of date: put the output of `spoolrun balance --rules` between its "
         "markers";
}

// Each kind of rule, judged on played runs made up here: one that fails is reported as failing
// with the values that fail it, one that holds is not.
TEST(Balance, ARuleThatFailsIsReportedAndOneThatHoldsIsNot) {
  BalanceRules rules;
  rules.levels = 3;
  // With `each` a rule is judged level by level; without it the levels' values are added up first,
  // as in the next rule.
  BalanceRule wins{.name = "wins all", .measure = BalanceRule::Measure::Won, .each = true};
  wins.atLeast = 1;
  BalanceRule loses{.name = "still loses", .measure = BalanceRule::Measure::Lost};
  loses.run.bot = SimBot::Mode::Still;
  loses.atLeast = 2;
  BalanceRule pays{.name = "best pays", .measure = BalanceRule::Measure::WallsBroken};
  // A compared rule judges the ratio of its own run's total to that of the `against` run.
  pays.compared = true;
  pays.against.bot = SimBot::Mode::Still;
  pays.atLeast = 1.5f;
  BalanceRule length{.name = "length", .measure = BalanceRule::Measure::GameTime, .each = true};
  length.atLeast = 20;
  length.atMost = 60;
  BalanceRule late{.name = "late loss", .measure = BalanceRule::Measure::Lost, .fromLevel = 3};
  late.run.bot = SimBot::Mode::Still;
  late.atLeast = 1;
  rules.rules = {wins, loses, pays, length, late};

  BalanceRun still;
  still.bot = SimBot::Mode::Still;
  // Worked through: the best bot wins 3 of 3, so "wins all" holds. The still bot loses only level
  // 2, and 1 is under 2. Walls are 9+9+12 = 30 against 6+0+4 = 10, a ratio of 3, above 1.5. Level
  // 3 takes 61.5 s, over 60. The still bot wins level 3, so "late loss" counts 0.
  const std::vector<BalanceCheck::Played> played{
      {{}, 1, {Won(1, 9, 25), Won(2, 9, 30), Won(3, 12, 61.5f)}, {}},
      {still, 1, {Won(1, 6, 25), Lost(2, 0, 12), Won(3, 4, 40)}, {}},
  };
  const auto [holds, text] = Judged(rules, played);
  EXPECT_FALSE(holds);
  EXPECT_NE(text.find("wins all: the best bot buying cheapest, wins of each level from 1 to 3 at "
                      "least 1\n  seed 1   every level holds"),
            std::string::npos)
      << text;
  EXPECT_NE(
      text.find("still loses: the still bot buying cheapest, losses in levels 1 to 3 at least "
                "2\n  seed 1   1 "),
      std::string::npos)
      << text;
  EXPECT_NE(text.find("  seed 1   30 over 10: 3 "), std::string::npos) << text;
  EXPECT_NE(text.find("  seed 1   not level 3 (61.5) "), std::string::npos) << text;
  EXPECT_NE(text.find("late loss: the still bot buying cheapest, losses in levels 3 to 3"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("spoolrun balance: 2 of 5 rules hold"), std::string::npos) << text;
  // In rule order: holds, FAILS, holds, FAILS, FAILS.
  std::string verdicts;
  // Seed lines are indented like verdict lines, so the whole line is compared, both newlines
  // included. Stepping on by one character lets a verdict's closing newline open the next match.
  for (std::size_t at = 0; (at = text.find("\n  ", at)) != std::string::npos; ++at)
    if (text.compare(at, 9, "\n  holds\n") == 0 || text.compare(at, 9, "\n  FAILS\n") == 0)
      verdicts += text.substr(at + 3, 5) + " ";
  EXPECT_EQ(verdicts, "holds FAILS holds FAILS FAILS ") << text;

  // A run that did not play through fails every rule that reads it, saying why.
  const std::vector<BalanceCheck::Played> broken{{{}, 1, {Won(1, 9, 25)}, "a level did not load"},
                                                 played[1]};
  // The still run is unchanged and two of its rules fail anyway, so it is the message in the text
  // that shows the broken run was noticed.
  const auto [brokenHolds, brokenText] = Judged(rules, broken);
  EXPECT_FALSE(brokenHolds);
  EXPECT_NE(brokenText.find("not played through: a level did not load"), std::string::npos);
}

// Each of the three rules is wrong in its own way, and all the problems must come back from one
// Load, not just the first. The paths count rules from 0, so "b" is /rules/1.
TEST(Balance, ARulesFileWithProblemsNamesTheFileAndTheField) {
  test::TempFolder folder;
  const fs::path file = folder.path() / "balance.json";
  // The unnamed stream closes at the end of the statement, so the file is complete before Load
  // reads it.
  std::ofstream(file) << R"({"levels": 2, "rules": [{"name": "a", "measure": "speed", "atLeast": 1},
      {"name": "b", "measure": "won"}, {"measure": "lost", "atLeast": 1, "bot": "lazy"}]})";
  BalanceRules rules;
  std::vector<std::string> problems;
  EXPECT_FALSE(BalanceRules::Load(file, rules, problems));
  std::string all;
  for (const auto& p : problems) all += p + "\n";
  for (const char* fragment :
       {"/rules/0/measure: expected \"won\"",
        "/rules/1/atMost: a rule needs atLeast, atMost or both",
        "/rules/2/name: missing required field", "/rules/2/bot: expected \"best\""})
    EXPECT_NE(all.find(fragment), std::string::npos) << fragment << "\n" << all;
}

// The command on a data folder of two short levels: the bots play in their own processes, the
// rule that holds says so, the one that fails makes the status 1.
TEST(Balance, TheCommandPlaysTheRunsAndExitsWith1WhenARuleFails) {
  test::TempFolder folder;
  const fs::path data = folder.path() / "data";
  fs::copy(kSource / "tests" / "apps" / "fixtures" / "balance", data, fs::copy_options::recursive);
  // The shipped designer values, with the fixture's two levels as the level order.
  std::string game = Read(kSource / "data" / "game.json");
  // Must match the text in data/game.json exactly; when the shipped level order changes, this
  // string has to change with it.
  const std::string order = "\"Levels\": \"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20\"";
  ASSERT_NE(game.find(order), std::string::npos);
  game.replace(game.find(order), order.size(), "\"Levels\": \"1,2\"");
  std::ofstream(data / "game.json") << game;
  // Error output is merged in, so a failed check shows what the command complained about.
  const test::CommandResult r = test::RunShell("'" + std::string(SPOOLRUN_COMMAND) +
                                               "' balance --data '" + data.string() + "' 2>&1");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(
      r.output.find("The best bot wins both: the best bot buying cheapest, wins of each level "
                    "from 1 to 2 at least 1\n  seed 1   every level holds"),
      std::string::npos)
      << r.output;
  // The still bot loses neither level, and 0 is under the 1 asked for: this is the failing rule
  // behind exit status 1.
  EXPECT_NE(
      r.output.find("The still bot loses one: the still bot buying cheapest, losses in levels 1 "
                    "to 2 at least 1\n  seed 1   0 "),
      std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find("spoolrun balance: 1 of 2 rules hold"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace sr
