/*
 * Gives the finished level records their two outward forms and answers two questions about them.
 * For JSON, LevelJson builds one object per level, with StatsJson for the two stat samples, and
 * SimReport::Json wraps these with the run settings and a summary added up from the same records.
 * PrintTable formats the records directly for a terminal. Nothing here changes a record, and the
 * outcome is told by the text in `end`, so its spellings must match those the records are filled
 * with.
 */
#include "apps/sim_report.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

namespace sr {

namespace {

using Json = nlohmann::ordered_json;

// Three decimals: enough for a designer, and stable text.
double Round(double v) {
  // Works on the double: a float 1.1 widens to about 1.10000002 and comes back as 1.1, which
  // prints short. Halves round away from zero.
  return std::round(v * 1000.0) / 1000.0;
}

// The ordered JSON type keeps the fields in the order written here, so moving a line changes the
// report's bytes.
Json StatsJson(const StatSample& s) {
  return Json{{"fireRate", Round(s.fireRate)},
              {"range", Round(s.range)},
              {"damage", Round(s.damage)},
              {"firepower", Round(s.firepower)},
              {"spools", s.spools}};
}

Json LevelJson(const LevelRecord& r) {
  // Made an array explicitly, so that a level without gates gives [] and not null. The same holds
  // for the stamina list and the upgrade object below.
  Json gates = Json::array();
  for (const GatePass& g : r.gates)
    gates.push_back(
        Json{{"type", g.type}, {"kind", g.kind}, {"value", Round(g.value)}, {"handed", g.handed}});
  Json stamina = Json::array();
  for (float s : r.spoolGateStamina) stamina.push_back(Round(s));
  Json upgrades = Json::object();
  for (const auto& [id, level] : r.upgradeLevels) upgrades[id] = level;
  return Json{{"level", r.level},
              {"levelName", r.levelName},
              {"end", r.end},
              {"won", r.end == "won"},
              {"lostTo", r.lostTo},
              {"error", r.error},
              {"gameTime", Round(r.gameTime)},
              {"frames", r.frames},
              {"shots", r.shots},
              {"obstacleHits", r.obstacleHits},
              {"gates", gates},
              {"statsBefore", StatsJson(r.before)},
              {"statsAfter", StatsJson(r.after)},
              {"spools", Json{{"fromStacks", r.spoolsFromStacks},
                              {"fromGates", r.spoolsFromGates},
                              {"joined", r.spoolsJoined},
                              {"lost", r.spoolsLost}}},
              {"fashionLevel", r.fashionLevel},
              {"fashionScore", Round(r.fashionScore)},
              {"walls", r.walls},
              {"wallsBroken", r.wallsBroken},
              {"wallRows", r.wallRows},
              {"wallRowsReached", r.wallRowsReached},
              {"moneyEarned", Round(r.moneyEarned)},
              {"moneyBanked", Round(r.moneyBanked)},
              {"moneyAfter", Round(r.moneyAfter)},
              {"upgradesBought", r.upgradesBought},
              {"upgradeLevels", upgrades},
              {"highScore", Round(r.highScore)},
              {"newHighScore", r.newHighScore},
              {"draws", Json{{"stackLevels", r.stackLevels}, {"spoolGateStamina", stamina}}}};
}

}  // namespace

// Inside this method the plain name Json means the method itself, so the JSON type has to be
// written ::sr::Json.
std::string SimReport::Json() const {
  ::sr::Json runJson = ::sr::Json::object();
  for (const auto& [k, v] : run) runJson[k] = v;
  ::sr::Json list = ::sr::Json::array();
  for (const LevelRecord& r : levels) list.push_back(LevelJson(r));
  int won = 0;
  double time = 0;
  for (const LevelRecord& r : levels) {
    // The comparison adds 1 for a won level and 0 for any other end.
    won += r.end == "won";
    time += r.gameTime;
  }
  // A braced list of pairs that each begin with a string becomes an object. The summary's gameTime
  // is the sum over the levels, while simulatedSeconds is the separate figure held by the report.
  const ::sr::Json doc{{"format", "spoolrun-sim-report 1"},
                       {"run", runJson},
                       {"summary",
                        {{"levels", static_cast<int>(levels.size())},
                         {"won", won},
                         {"gameTime", Round(time)},
                         {"simulatedSeconds", Round(simulatedSeconds)}}},
                       {"levels", list}};
  return doc.dump(2) + "\n";
}

bool SimReport::WriteJson(const std::filesystem::path& file, std::string& error) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << Json();
  // Forces buffered text out first, so that the test also sees a write that fails late, for
  // instance on a full disk.
  out.flush();
  if (!out) {
    error = "cannot write the report " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// An empty report counts as not won, so a sim that played nothing cannot pass for a success.
bool SimReport::AllWon() const {
  for (const LevelRecord& r : levels)
    if (r.end != "won") return false;
  return !levels.empty();
}

// The pointer leads into `levels`, so it holds only until that vector is changed or destroyed.
const LevelRecord* SimReport::LoadError() const {
  for (const LevelRecord& r : levels)
    if (r.end == "error") return &r;
  return nullptr;
}

// The heading and row formats must keep the same column widths. Widths are minimums, so a longer
// text pushes the rest of its row right; the purchases come last because their length varies most.
void SimReport::PrintTable(std::FILE* out) const {
  std::fprintf(
      out, "%5s %-6s %-7s %-12s %6s %5s %4s %5s %-15s %-15s %-9s %4s %6s %5s %7s %7s %8s  %s\n",
      "level", "name", "end", "lost to", "time", "shots", "hits", "gates", "rate/range/fire",
      "after", "spools", "fash", "walls", "rows", "earned", "banked", "bank", "bought");
  for (const LevelRecord& r : levels) {
    // Paired figures are joined first so that each pair fills one column: 5 spools joined and 2
    // lost show as "+5/-2". snprintf cuts a text too long for its buffer.
    char before[48], after[48], spools[24], walls[24], rows[24];
    std::snprintf(before, sizeof before, "%.2f/%.2f/%.0f", r.before.fireRate, r.before.range,
                  r.before.firepower);
    std::snprintf(after, sizeof after, "%.2f/%.2f/%.0f", r.after.fireRate, r.after.range,
                  r.after.firepower);
    std::snprintf(spools, sizeof spools, "+%d/-%d", r.spoolsJoined, r.spoolsLost);
    std::snprintf(walls, sizeof walls, "%d/%d", r.wallsBroken, r.walls);
    std::snprintf(rows, sizeof rows, "%d/%d", r.wallRowsReached, r.wallRows);
    std::string bought;
    // Puts a comma before each id but the first.
    for (const std::string& id : r.upgradesBought) bought += (bought.empty() ? "" : ",") + id;
    std::fprintf(out,
                 "%5d %-6s %-7s %-12s %6.1f %5d %4d %5zu %-15s %-15s %-9s %4d %6s %5s %7.0f %7.0f "
                 "%8.0f  %s\n",
                 r.level, r.levelName.c_str(), r.end.c_str(),
                 r.lostTo.empty() ? "-" : r.lostTo.c_str(), r.gameTime, r.shots, r.obstacleHits,
                 r.gates.size(), before, after, spools, r.fashionLevel, walls, rows, r.moneyEarned,
                 r.moneyBanked, r.moneyAfter, bought.empty() ? "-" : bought.c_str());
  }
}

}  // namespace sr
