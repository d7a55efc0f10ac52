/*
 * Turns the program's arguments into a CommandLine, or into an error text in it. ParseCommandLine
 * settles the command, then ParseArguments walks over the rest, looking each option up in kOptions
 * and letting that entry check and store its value. Commands are bits, so an option's entry can
 * say which of them accept it. Parsing stops at the first error and prints nothing itself, which
 * leaves the output to the caller.
 */
#include "apps/command_line.h"

#include <charconv>
#include <string_view>

#include "apps/sim_bot.h"
#include "content/fields/asset_names.h"

namespace sr {

// Written by hand, not built from kOptions, so a new option or a changed limit has to be entered
// here too.
const char* Usage() {
  return "usage: spoolrun [play|sim|check|balance|reference] [options] [PATH...]\n"
         "  play              play the game in a window\n"
         "  sim               run the game headless: start the level and let it play\n"
         "  check [PATH...]   validate game.json and level files (default: the data folder)\n"
         "  balance           play the bots on the levels and check the rules of balance.json\n"
         "  reference         print the content reference (docs/content.md)\n"
         "options:\n"
         "  --data DIR        content folder (default: data/ beside the program, else the "
         "installed one)\n"
         "  --profile DIR     play, sim: player profile folder (for play by default "
         "$SPOOLRUN_PROFILE,\n"
         "                    else the user data folder); one running game at a time uses it\n"
         "  --frames N        sim: most frames of one level's run (default 3 minutes at 60 per "
         "second); play: frames before the screenshot\n"
         "  --screenshot PNG  play: tap to start after 30 frames, save the last frame, close\n"
         "  --window WxH      play: open the window at this size (e.g. 1280x720)\n"
         "  --dev             play: designers' and testers' keys, frame time overlay (also "
         "SPOOLRUN_DEV=1)\n"
         "  --edit Level_N    play: open the level file Levels/Level_N.json in the level editor\n"
         "  --seed N          play, sim: random seed\n"
         "  --record FILE     play, sim: write the input stream for an exact replay\n"
         "  --bot MODE        play, sim: how the bot plays (the sim's, and the editor's play from\n"
         "                    here): best (default), still (never steers), worst (the worst\n"
         "                    gates, into obstacles), noisy (late and a little off)\n"
         "  --help            show this text\n"
         "sim options (a fresh profile in memory unless --profile is given):\n"
         "  --levels N        levels to play in a row (default 1)\n"
         "  --level K         start at the stored level counter K (0 is the first level)\n"
         "  --buy POLICY      upgrades bought between levels: none, cheapest (default), "
         "round-robin\n"
         "  --replay FILE     play a recording back instead of the bot\n"
         "  --report FILE     write the per-level report as JSON (fields: docs/sim-report.md)\n"
         "  --plot FILE       draw money, stats, walls, upgrades, fashion level and level time as "
         "SVG\n"
         "balance options:\n"
         "  --seeds N         play each run on seeds 1 to N (default: as balance.json says)\n"
         "  --rules           list the rules as docs/levels.md shows them, playing nothing\n";
}

namespace {

// The commands an option or a path belongs to.
enum Commands : unsigned {
  // Each command is one bit of its own, so that sets of them can be joined with | and tested with
  // &.
  kPlay = 1,
  kSim = 2,
  kCheck = 4,
  kReference = 8,
  kBalance = 16,
  // 1 | 2 = 3: the options shared by the two commands that run the game.
  kGame = kPlay | kSim,
};

struct CommandInfo {
  std::string_view name;
  unsigned bit;
  // Whether plain arguments are collected as paths; for the other commands they are an error.
  bool takesPaths;
};

// "help" is not in this table because ParseCommandLine answers it before looking here.
constexpr CommandInfo kCommands[] = {
    {"play", kPlay, false},           {"sim", kSim, false},
    {"check", kCheck, true},          {"balance", kBalance, false},
    {"reference", kReference, false},
};

// The whole text must be the number: "12x", "", "+5" and values too large for T all fail. With
// "12x", `out` already holds 12 when this returns false, so a caller must not use it after a
// failure.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// A file or folder an option names: never empty.
std::string Path(std::optional<std::filesystem::path>& out, std::string_view v, const char* what) {
  // `what` is the complete error text, returned as it is when the value is empty.
  if (v.empty()) return std::string(what);
  out = std::filesystem::path(v);
  return {};
}

// One option: the commands that take it, whether it takes a value, and what it sets (an error
// text when the value does not fit).
struct Option {
  std::string_view name;
  // The bits of the commands that accept the option; ParseArguments refuses it for the rest.
  unsigned commands;
  bool takesValue;
  // Returns an empty string on success. As a plain function pointer it takes only lambdas without
  // captures; for an option without a value, `value` is empty.
  std::string (*apply)(CommandLine& cl, std::string_view value);
};

// Adding an entry is enough for the parser to know an option. Each entry overwrites what it sets,
// so when an option is repeated the last value stands.
constexpr Option kOptions[] = {
    {"--data", kGame | kCheck | kBalance, true,
     [](CommandLine& cl, std::string_view v) {
       return Path(cl.dataFolder, v, "--data needs a folder");
     }},
    {"--profile", kGame, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // An empty folder would silently fall back to the player's real profile.
       if (v.empty()) return "--profile needs a folder";
       cl.profile = std::string(v);
       return {};
     }},
    {"--frames", kGame, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // Remembers that the option was there, as `frames` alone cannot tell a given number from
       // its default.
       cl.framesGiven = true;
       if (!ParseNumber(v, cl.frames) || cl.frames < 0) return "--frames takes a whole number";
       return {};
     }},
    {"--screenshot", kPlay, true,
     [](CommandLine& cl, std::string_view v) {
       return Path(cl.screenshot, v, "--screenshot needs a file");
     }},
    {"--window", kPlay, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // For 1280x720 the x is at 4, so the width is read from "1280" and the height from "720". A
       // missing x has to be tested first, since both pieces are cut at it. Each side may be 64 to
       // 16384, both included.
       const std::size_t x = v.find('x');
       if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), cl.windowWidth) ||
           !ParseNumber(v.substr(x + 1), cl.windowHeight) || cl.windowWidth < 64 ||
           cl.windowHeight < 64 || cl.windowWidth > 16384 || cl.windowHeight > 16384)
         return "--window takes a size such as 1280x720";
       return {};
     }},
    {"--dev", kPlay, false,
     [](CommandLine& cl, std::string_view) -> std::string {
       cl.dev = true;
       return {};
     }},
    {"--edit", kPlay, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // The level's file name under Levels/, with or without its ".json".
       std::string_view name = v;
       // The length test keeps at least one character in front of the ending.
       if (name.size() > 5 && name.substr(name.size() - 5) == ".json") name.remove_suffix(5);
       constexpr std::string_view prefix = "Level_";
       // The size test refuses a bare "Level_" with nothing after it.
       if (name.substr(0, prefix.size()) != prefix || name.size() == prefix.size() ||
           !IsSafeAssetFileName(name))
         return "--edit takes a level file's name, such as Level_5";
       // Keeps only what follows the prefix: Level_5.json and Level_5 both store "5".
       cl.edit = std::string(name.substr(prefix.size()));
       return {};
     }},
    {"--seed", kGame, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       if (!ParseNumber(v, cl.seed)) return "--seed takes a whole number";
       return {};
     }},
    {"--record", kGame, true,
     [](CommandLine& cl, std::string_view v) {
       return Path(cl.record, v, "--record needs a file");
     }},
    {"--levels", kSim, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       if (!ParseNumber(v, cl.levels) || cl.levels < 1)
         return "--levels takes a whole number of 1 or more";
       return {};
     }},
    {"--level", kSim, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // Read into a local first, so `cl.level` is set only by a valid value. Counters begin at 0,
       // so 0 is a real level here.
       int k = 0;
       if (!ParseNumber(v, k) || k < 0) return "--level takes a level counter of 0 or more";
       cl.level = k;
       return {};
     }},
    {"--buy", kSim, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // The same words as in kBuyNames of the balance rules, whose runs hand them to the sim; a
       // new policy belongs in both places.
       if (v != "none" && v != "cheapest" && v != "round-robin")
         return "--buy takes none, cheapest or round-robin";
       cl.buy = std::string(v);
       return {};
     }},
    {"--bot", kGame, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // Asks SimBot for the known modes, but the error text lists them by hand and has to follow
       // when a mode is added.
       if (!SimBot::ModeNamed(v)) return "--bot takes best, still, worst or noisy";
       cl.bot = std::string(v);
       return {};
     }},
    {"--seeds", kBalance, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       // From 1, because BalanceCheck::Run takes 0 as "use the file's number".
       if (!ParseNumber(v, cl.seeds) || cl.seeds < 1 || cl.seeds > 100)
         return "--seeds takes a whole number from 1 to 100";
       return {};
     }},
    {"--rules", kBalance, false,
     [](CommandLine& cl, std::string_view) -> std::string {
       cl.listRules = true;
       return {};
     }},
    {"--replay", kSim, true,
     [](CommandLine& cl, std::string_view v) {
       return Path(cl.replay, v, "--replay needs a file");
     }},
    {"--report", kSim, true,
     [](CommandLine& cl, std::string_view v) {
       return Path(cl.report, v, "--report needs a file");
     }},
    {"--plot", kSim, true,
     [](CommandLine& cl, std::string_view v) { return Path(cl.plot, v, "--plot needs a file"); }},
};

// Points into the constant table, so the result stays valid for the whole program; null for an
// unknown name.
const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

// Names must match in full; shortened options are not recognised.
const Option* FindOption(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// The error of the arguments after the command, or empty.
std::string ParseArguments(CommandLine& cl, const CommandInfo& command, bool commandGiven, int argc,
                           const char* const* argv, int i) {
  // After "--" every argument is a plain one, which lets check take a path that begins with a
  // dash.
  bool optionsEnded = false;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      // Help wins over whatever follows, which is not looked at any more, but an error in an
      // earlier argument has been returned before this.
      cl.command = "help";
      return {};
    }
    // An empty argument counts as a plain one, and testing for it first keeps arg[0] from reading
    // an empty view.
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (command.takesPaths) {
        cl.paths.emplace_back(arg);
        continue;
      }
      // Catches `spoolrun --seed 5 sim`: the option came first, so the default command was
      // assumed, and the message says what to change rather than calling "sim" a stray argument.
      if (!commandGiven && FindCommand(arg))
        return "the command comes first: spoolrun " + std::string(arg) + " [options]";
      return std::string(command.name) + " takes no argument \"" + std::string(arg) + "\"";
    }
    // "--seed=5" splits into "--seed" and "5". Without an equals sign the position is npos, and
    // the name is the whole argument.
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const Option* option = FindOption(name);
    if (!option) return "unknown option " + std::string(name);
    // `play --levels 3` is refused here: the option's bits are 2, the command's bit is 1, and 2 &
    // 1 is 0.
    if (!(option->commands & command.bit))
      return std::string(name) + " is not an option of " + std::string(command.name);
    std::string_view value;
    if (!option->takesValue) {
      if (equals != std::string_view::npos) return std::string(name) + " takes no value";
    } else if (equals != std::string_view::npos) {
      // Only the first equals sign splits, so the value may contain others. It may also be empty,
      // as in "--data=", which is left for `apply` to refuse.
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      // Takes the next argument whatever it looks like, so `--data --dev` names a folder called
      // "--dev". The loop then goes on after it.
      value = argv[++i];
    } else {
      return std::string(name) + " needs a value";
    }
    if (std::string error = option->apply(cl, value); !error.empty()) return error;
  }
  // Checked after the loop, because the two options may come in either order.
  if (cl.replay && cl.profile)
    return "--replay starts from the progress in its recording; leave out --profile";
  return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  int i = 1;
  // A first argument that is empty or starts with a dash is no command; `cl.command` then keeps
  // its default and the argument is left for ParseArguments.
  const bool commandGiven = i < argc && argv[i][0] != '-' && argv[i][0] != '\0';
  if (commandGiven) cl.command = argv[i++];
  if (cl.command == "help") {
    if (i < argc) cl.error = "help takes no arguments";
    return cl;
  }
  // Can fail only for a command the user typed, provided the default one is in kCommands.
  const CommandInfo* command = FindCommand(cl.command);
  if (!command) {
    cl.error = "unknown command " + cl.command;
    return cl;
  }
  // `i` stands after the command if one was given, else still at the first argument. An empty
  // error means the line was accepted.
  cl.error = ParseArguments(cl, *command, commandGiven, argc, argv, i);
  return cl;
}

}  // namespace sr
