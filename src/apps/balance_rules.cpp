/*
 * Describes balance.json as tables of fields, reads it into BalanceRules, and puts the rules into
 * words. Load fills the rules through kFileFields, which nests kRuleFields, which in turn uses
 * kRunFields. From the loaded rules, Runs works out what has to be played, while Says and Markdown
 * build the sentences for the printed tables and the docs from the same helpers, so both describe
 * a rule alike.
 */
#include "apps/balance_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "content/fields/content_file.h"
#include "content/fields/field_table.h"

namespace sr {

namespace {

using Buy = BalanceRun::Buy;
using Measure = BalanceRule::Measure;
using Mode = SimBot::Mode;

// Serves twice in kRuleFields, for a rule's own run and for the run it is compared against, so a
// new field here reaches both. The three tables are initialised in the order they stand, and each
// must come after the ones it uses.
const FieldTable<BalanceRun> kRunFields{
    "Balance run",
    "A bot run: how the bot plays and what it buys between levels.",
    {Field("bot", &BalanceRun::bot,
           {{"best", Mode::Best},
            {"still", Mode::Still},
            {"worst", Mode::Worst},
            {"noisy", Mode::Noisy}},
           "how the bot plays, as `spoolrun sim --bot`"),
     Field("buy", &BalanceRun::buy,
           {{"none", Buy::None}, {"cheapest", Buy::Cheapest}, {"round-robin", Buy::RoundRobin}},
           "what it buys, as `spoolrun sim --buy`")}};

// As `spoolrun sim --buy` takes them.
constexpr std::pair<std::string_view, Buy> kBuyNames[] = {
    {"none", Buy::None}, {"cheapest", Buy::Cheapest}, {"round-robin", Buy::RoundRobin}};

// Returns the problem as text, empty when there is none. Equal bounds are allowed and ask for
// exactly that value; with no bound at all, every value would pass.
std::string BoundsProblem(const BalanceRule& r) {
  if (!r.atLeast && !r.atMost) return "a rule needs atLeast, atMost or both";
  if (r.atLeast && r.atMost && *r.atLeast > *r.atMost) return "atLeast is above atMost";
  return {};
}

// `compared` has no name of its own in the file and is tied to `against`. Runs, Says and Judge
// look at `against` only when it is set.
const FieldTable<BalanceRule> kRuleFields{
    "Balance rule",
    "What every seed's run must show.",
    {Field("name", &BalanceRule::name, "what the rule is for, in a few words").Required(),
     Include(&BalanceRule::run, kRunFields),
     Field("measure", &BalanceRule::measure,
           {{"won", Measure::Won},
            {"lost", Measure::Lost},
            {"wallsBroken", Measure::WallsBroken},
            {"wallRowsReached", Measure::WallRowsReached},
            {"gameTime", Measure::GameTime},
            {"obstacleHits", Measure::ObstacleHits},
            {"upgradesBought", Measure::Upgrades}},
           "what is read off each level's record (won and lost count 1 for such a level)")
         .Required(),
     Field("each", &BalanceRule::each, "every level must hold the bounds, not their sum"),
     Field("fromLevel", &BalanceRule::fromLevel, {1, 1000}, "the first level looked at"),
     Field("toLevel", &BalanceRule::toLevel, {0, 1000}, "the last level looked at; 0: the last"),
     Field("atLeast", &BalanceRule::atLeast, {-1e9, 1e9}, "the least the value may be"),
     Field("atMost", &BalanceRule::atMost, {-1e9, 1e9}, "the most the value may be")
         .Check(&BoundsProblem),
     Field("against", &BalanceRule::against, kRunFields,
           "another run: the bounds hold for this run's sum over its sum")
         .Marks(&BalanceRule::compared)}};

// The range of seeds is the one `--seeds` accepts on the command line; keep the two alike.
const FieldTable<BalanceRules> kFileFields{
    "Balance rules",
    "data/balance.json: the rules `spoolrun balance` checks.",
    {Field("levels", &BalanceRules::levels, {1, 1000}, "levels each run plays from the first"),
     Field("seeds", &BalanceRules::seeds, {1, 100}, "each run is played on seeds 1 to this"),
     Field("rules", &BalanceRules::rules, {1, 100}, kRuleFields, "the rules").Required()}};

// Up to six significant digits without trailing zeros, so bounds read as in the file: 20 stays
// "20" and 0.5 stays "0.5".
std::string Amount(float v) {
  return fmt::format("{:g}", v);
}

// Words that fit into the sentences of Says, not the names used in the file: gameTime reads
// "seconds" here.
std::string_view Label(Measure m) {
  switch (m) {
    case Measure::Won:
      return "wins";
    case Measure::Lost:
      return "losses";
    case Measure::WallsBroken:
      return "walls broken";
    case Measure::WallRowsReached:
      return "wall rows reached";
    case Measure::GameTime:
      return "seconds";
    case Measure::ObstacleHits:
      return "obstacle hits";
    case Measure::Upgrades:
      return "upgrades bought";
  }
  return "";
}

std::string RunText(const BalanceRun& run) {
  return fmt::format("the {} bot buying {}", run.botName(), run.buyName());
}

}  // namespace

std::string_view BalanceRun::botName() const {
  return SimBot::Name(bot);
}

// This text is handed to the sim as its buying policy. A policy left out of kBuyNames would be
// played and printed as cheapest.
std::string_view BalanceRun::buyName() const {
  for (const auto& [text, b] : kBuyNames)
    if (b == buy) return text;
  return "cheapest";
}

std::string_view BalanceRule::MeasureName(Measure m) {
  return Label(m);
}

// Fields are read only if the file itself loaded. The problems are copied after that, replacing
// what the caller's list held, and `out` is meant for use only when this returns true.
bool BalanceRules::Load(const std::filesystem::path& file, BalanceRules& out,
                        std::vector<std::string>& problems) {
  ContentFile content(file.string());
  if (content.Load(file)) kFileFields.Read(Fields(content, content.root(), ""), out);
  problems = content.problems();
  return content.ok();
}

// Runs are compared by bot and policy together. Two rules on best with cheapest, one of them
// against still with none, give two runs, so Play does not repeat a run on the same seed.
std::vector<BalanceRun> BalanceRules::Runs() const {
  std::vector<BalanceRun> runs;
  auto add = [&](const BalanceRun& run) {
    if (std::find(runs.begin(), runs.end(), run) == runs.end()) runs.push_back(run);
  };
  for (const BalanceRule& r : rules) {
    add(r.run);
    if (r.compared) add(r.against);
  }
  return runs;
}

// Builds for example "wins in levels 1 to 20 at least 15", or "walls broken of each level from 3
// to 5 at most 4".
std::string BalanceRules::Says(const BalanceRule& r) const {
  // Resolves 0 to the last level played, as Judge does, so the sentence names the levels that are
  // really looked at.
  const int to = r.toLevel > 0 ? r.toLevel : levels;
  // The format is picked while running, so fmt cannot check it at compile time; both texts must
  // take the same three arguments.
  std::string says =
      fmt::format(fmt::runtime(r.each ? "{} of each level from {} to {}" : "{} in levels {} to {}"),
                  Label(r.measure), r.fromLevel, to);
  if (r.compared) says += ", divided by the same of " + RunText(r.against) + ",";
  if (r.atLeast && r.atMost)
    says += " from " + Amount(*r.atLeast) + " to " + Amount(*r.atMost);
  else if (r.atLeast)
    says += " at least " + Amount(*r.atLeast);
  else if (r.atMost)
    says += " at most " + Amount(*r.atMost);
  return says;
}

// Gives the file's own number of seeds, since listing the rules ignores a count from the command
// line. The rows follow the order of the rules in the file.
std::string BalanceRules::Markdown() const {
  std::string out = fmt::format(
      "Each run plays levels 1 to {} from a fresh profile (`spoolrun sim --bot BOT --buy POLICY "
      "--seed S --levels {}`) on {}; a rule holds when it holds on every seed.\n\n"
      "| Rule | Run | Holds when |\n|---|---|---|\n",
      levels, levels, seeds == 1 ? std::string("seed 1") : fmt::format("seeds 1 to {}", seeds));
  for (const BalanceRule& r : rules)
    out += fmt::format("| {} | {} | {} |\n", r.name, RunText(r.run), Says(r));
  return out;
}

}  // namespace sr
