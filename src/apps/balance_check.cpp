/*
 * Plays bots through the game and judges what they did against the rules of balance.json. Run
 * loads the rules, Play makes a slot for each pair of seed and run and has PlayOne fill it, and
 * Judge looks the slots up again by run and seed to print the verdicts. With several jobs a slot
 * is played in a child process, which sends its result back as text through a pipe. Serialise and
 * Deserialise are the two ends of that text and must change together.
 */
#include "apps/balance_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <thread>

#include "apps/sim_report.h"
#include "apps/simulation.h"
#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "platform/core/engine.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

#ifndef __EMSCRIPTEN__
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>
// Switches on the child processes and the affinity count in Cores; without it Play fills the slots
// one after the other in this process.
#define SPOOLRUN_BALANCE_FORKS 1
#endif

namespace sr {

namespace {

using Level = BalanceCheck::Level;
using Played = BalanceCheck::Played;
using Measure = BalanceRule::Measure;

// Won and lost turn into 1 or 0 so that adding them up over levels counts them: three wins in
// levels 1 to 5 sum to 3.
float ValueOf(const Level& l, Measure m) {
  switch (m) {
    case Measure::Won:
      return l.won ? 1.0f : 0.0f;
    case Measure::Lost:
      return l.lost ? 1.0f : 0.0f;
    case Measure::WallsBroken:
      return l.wallsBroken;
    case Measure::WallRowsReached:
      return l.wallRowsReached;
    case Measure::GameTime:
      return l.gameTime;
    case Measure::ObstacleHits:
      return l.obstacleHits;
    case Measure::Upgrades:
      return l.upgrades;
  }
  return 0;
}

// Both bounds are inclusive and an unset one lets everything pass: with atLeast 2 and no atMost, 2
// holds and 1.9 does not.
bool InBounds(const BalanceRule& r, float v) {
  return (!r.atLeast || v >= *r.atLeast) && (!r.atMost || v <= *r.atMost);
}

// Three significant digits, so 1234 prints as 1.23e+03. Infinity reaches this from the ratio in
// Judge, when the other run's sum is 0.
std::string Amount(float v) {
  return std::isinf(v) ? std::string("no end") : fmt::format("{:.3g}", v);
}

// One run from the first level, in a fresh profile held in memory, as `spoolrun sim` plays it.
Played PlayOne(const BalanceRun& run, int seed, int levels, const std::filesystem::path& data) {
  Played played{run, seed, {}, {}};
  // The store and its scope are declared before the engine and the sim, so they are destroyed
  // after them and last for the whole run.
  MemorySettingsStore store;
  ScopedSettings use(store);
  Engine engine(static_cast<unsigned long long>(seed));
  SetDataFolder(data);
  InstallGame(engine);
  engine.LoadScene(0);
  SimReport report;
  Simulation::Options options;
  options.levels = levels;
  options.buy = std::string(run.buyName());
  options.bot = run.bot;
  options.seed = static_cast<std::uint64_t>(seed);
  // Bounds the frames spent on a level, so that a bot which gets nowhere does not hold up the
  // whole check.
  options.frameCap = Simulation::kLevelFrames;
  Simulation sim(engine, report, options, nullptr);
  (void)sim.Play();
  // Levels recorded before a load error stay in the result, but Judge tests the error first and
  // then never sums them.
  played.levels = BalanceCheck::LevelsOf(report);
  if (const LevelRecord* failed = report.LoadError()) played.error = failed->error;
  return played;
}

// The processors this process may run on.
int Cores() {
#ifdef SPOOLRUN_BALANCE_FORKS
  cpu_set_t set;
  CPU_ZERO(&set);
  // Affinity counts just the processors this process is allowed to use, which can be fewer than
  // the machine has.
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  // The standard lets this return 0 when the number is unknown, hence the fallback to one job.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

#ifdef SPOOLRUN_BALANCE_FORKS
// A played run as the text a child process hands back: an "E" line with the error, if any, then
// one line of numbers per level.
std::string Serialise(const Played& p) {
  // Nine significant digits bring a float back exactly, so a rule judges the same value whether
  // its run was played here or in a child. A level won after 61.5 seconds may read "L 3 1 0 12 40
  // 61.5 2 4".
  std::string text;
  if (!p.error.empty()) text += "E " + p.error + "\n";
  for (const Level& l : p.levels)
    text += fmt::format("L {} {} {} {:.9g} {:.9g} {:.9g} {:.9g} {:.9g}\n", l.level, l.won ? 1 : 0,
                        l.lost ? 1 : 0, l.wallsBroken, l.wallRowsReached, l.gameTime,
                        l.obstacleHits, l.upgrades);
  return text;
}

// Appends to p.levels, so p must come in without levels. Empty text is valid and gives a run with
// none; a line that does not parse makes the whole result false, with the levels before it already
// added.
bool Deserialise(const std::string& text, Played& p) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("E ", 0) == 0) {
      p.error = line.substr(2);
      continue;
    }
    std::istringstream fields(line.substr(line.rfind("L ", 0) == 0 ? 2 : 0));
    Level l;
    int won = 0, lost = 0;
    if (!(fields >> l.level >> won >> lost >> l.wallsBroken >> l.wallRowsReached >> l.gameTime >>
          l.obstacleHits >> l.upgrades))
      return false;
    l.won = won != 0;
    l.lost = lost != 0;
    p.levels.push_back(l);
  }
  return true;
}

// A run played in a child process, its text read through a pipe.
struct Child {
  pid_t pid = -1;
  int fd = -1;
  std::size_t index = 0;
};

// Returns true in the parent with `child` filled in, or false when no pipe or process could be
// had, in which case Play plays the slot itself. The child never returns from here.
bool Start(std::vector<Played>& played, std::size_t index, int levels,
           const std::filesystem::path& data, Child& child) {
  // Text still buffered at the fork would exist in both processes and could be printed twice.
  std::fflush(stdout);
  std::fflush(stderr);
  int fds[2];
  if (::pipe(fds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (pid == 0) {
    ::close(fds[0]);
    const std::string text =
        Serialise(PlayOne(played[index].run, played[index].seed, levels, data));
    // A write may take only part of the text, so it goes on from `done` until all of it is out.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fds[1], text.data() + done, text.size() - done);
      if (n <= 0) std::_Exit(1);
      done += static_cast<std::size_t>(n);
    }
    // Leaves without running exit handlers or destructors of static objects, which belong to the
    // parent.
    std::_Exit(0);
  }
  ::close(fds[1]);
  // The parent has closed its write end by now. Were it still open, the read in Finish would never
  // see the end of the text, and later children would inherit it too.
  child = {pid, fds[0], index};
  return true;
}

// Reads to the end of the pipe before waiting for the exit. In the other order, a child whose text
// fills the pipe would block on its write while the parent blocked on the child.
void Finish(const Child& child, std::vector<Played>& played) {
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(child.fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(child.fd);
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  Played& p = played[child.index];
  // Text counts only from a child that exited normally with status 0; a crash or a failed write
  // may have cut it short.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !Deserialise(text, p))
    p.error = "the process that played it failed";
}
#endif

}  // namespace

std::vector<Level> BalanceCheck::LevelsOf(const SimReport& report) {
  std::vector<Level> levels;
  // A level with any other end has both flags false, so it adds to neither wins nor losses.
  for (const LevelRecord& r : report.levels)
    levels.push_back({r.level, r.end == "won", r.end == "lost", static_cast<float>(r.wallsBroken),
                      static_cast<float>(r.wallRowsReached), static_cast<float>(r.gameTime),
                      static_cast<float>(r.obstacleHits),
                      static_cast<float>(r.upgradesBought.size())});
  return levels;
}

std::vector<Played> BalanceCheck::Play(const BalanceRules& rules,
                                       const std::filesystem::path& dataFolder, int seeds,
                                       int jobs) {
  std::vector<Played> played;
  // All slots are made up front and the vector never grows afterwards, so an index stays good for
  // its run. Runs A and B on two seeds give A1, B1, A2, B2.
  for (int seed = 1; seed <= seeds; ++seed)
    for (const BalanceRun& run : rules.Runs()) played.push_back({run, seed, {}, {}});
#ifdef SPOOLRUN_BALANCE_FORKS
  if (jobs > 1 && played.size() > 1) {
    std::vector<Child> running;
    std::size_t next = 0;
    while (next < played.size() || !running.empty()) {
      // Tops the children up to `jobs`, so each one that finishes makes room for the next slot.
      while (running.size() < static_cast<std::size_t>(jobs) && next < played.size()) {
        Child child;
        if (Start(played, next, rules.levels, dataFolder, child))
          running.push_back(child);
        else
          played[next] = PlayOne(played[next].run, played[next].seed, rules.levels, dataFolder);
        ++next;
      }
      // Happens when no child could be started and the slots were played here instead; there is
      // nothing to wait for.
      if (running.empty()) continue;
      // Waits for the oldest child even if a younger one is done already; the younger one's result
      // stays in its pipe until its turn.
      Finish(running.front(), played);
      running.erase(running.begin());
    }
    return played;
  }
#else
  (void)jobs;  // no child processes here: one run after the other
#endif
  for (Played& p : played) p = PlayOne(p.run, p.seed, rules.levels, dataFolder);
  return played;
}

bool BalanceCheck::Judge(const BalanceRules& rules, const std::vector<Played>& played,
                         std::FILE* out) {
  // Null when that run was not played on that seed, which `sum` reports as "not played".
  auto find = [&](const BalanceRun& run, int seed) -> const Played* {
    for (const Played& p : played)
      if (p.run == run && p.seed == seed) return &p;
    return nullptr;
  };
  int seeds = 0;
  // The seeds are taken from the results, as the number played may differ from the one in the
  // rules.
  for (const Played& p : played) seeds = std::max(seeds, p.seed);
  std::size_t held = 0;
  for (const BalanceRule& rule : rules.rules) {
    const int from = rule.fromLevel, to = rule.toLevel > 0 ? rule.toLevel : rules.levels;
    std::fprintf(out, "%s: the %s bot buying %s, %s\n", rule.name.c_str(),
                 std::string(rule.run.botName()).c_str(), std::string(rule.run.buyName()).c_str(),
                 rules.Says(rule).c_str());
    // The sum over the levels looked at, or what went wrong.
    auto sum = [&](const Played* p, float& total) -> std::string {
      if (!p) return "not played";
      if (!p->error.empty()) return "not played through: " + p->error;
      int seen = 0;
      total = 0;
      for (const Level& l : p->levels)
        if (l.level >= from && l.level <= to) {
          total += ValueOf(l, rule.measure);
          ++seen;
        }
      // Every level of the range must have a record: for levels 3 to 5 that is 3, and a run that
      // ended after level 4 fails with "played 2 of levels 3 to 5".
      if (seen < to - from + 1) return fmt::format("played {} of levels {} to {}", seen, from, to);
      return {};
    };
    bool holds = true;
    for (int seed = 1; seed <= seeds; ++seed) {
      const Played* p = find(rule.run, seed);
      std::string line;
      bool ok = false;
      float value = 0;
      // The sum is made for an `each` rule as well, since it also checks that the run was played
      // in full.
      if (std::string why = sum(p, value); !why.empty()) {
        line = why;
      } else if (rule.each) {
        std::string failing;
        for (const Level& l : p->levels)
          if (l.level >= from && l.level <= to && !InBounds(rule, ValueOf(l, rule.measure)))
            failing += fmt::format("{}level {} ({})", failing.empty() ? "" : ", ", l.level,
                                   Amount(ValueOf(l, rule.measure)));
        ok = failing.empty();
        line = ok ? "every level holds" : "not " + failing;
      } else if (rule.compared) {
        float other = 0;
        if (std::string otherWhy = sum(find(rule.against, seed), other); !otherWhy.empty()) {
          line = "the other run: " + otherWhy;
        } else {
          // Avoids a division by zero: 6 over 0 is infinite, which meets any atLeast and no
          // atMost, while 0 over 0 counts as equal, 1.
          const float ratio = other > 0   ? value / other
                              : value > 0 ? std::numeric_limits<float>::infinity()
                                          : 1.0f;
          ok = InBounds(rule, ratio);
          line = fmt::format("{} over {}: {}", Amount(value), Amount(other), Amount(ratio));
        }
      } else {
        ok = InBounds(rule, value);
        line = Amount(value);
      }
      // No early exit after a failure, so the table shows every seed.
      holds = holds && ok;
      std::fprintf(out, "  seed %-3d %-60s %s\n", seed, line.c_str(), ok ? "holds" : "FAILS");
    }
    held += holds;
    std::fprintf(out, "  %s\n\n", holds ? "holds" : "FAILS");
  }
  std::fprintf(out, "spoolrun balance: %zu of %zu rules hold\n", held, rules.rules.size());
  return held == rules.rules.size();
}

int BalanceCheck::Run(const std::filesystem::path& dataFolder, int seeds, bool listOnly) {
  BalanceRules rules;
  std::vector<std::string> problems;
  if (!BalanceRules::Load(dataFolder / "balance.json", rules, problems)) {
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    return 1;
  }
  if (listOnly) {
    std::printf("%s", rules.Markdown().c_str());
    return 0;
  }
  // A seed count of 0 or less means none was given, and the file's own count is used.
  const auto played = Play(rules, dataFolder, seeds > 0 ? seeds : rules.seeds, Cores());
  return Judge(rules, played, stdout) ? 0 : 1;
}

}  // namespace sr
