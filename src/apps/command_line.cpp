#include "apps/command_line.h"

#include <charconv>
#include <string_view>

namespace sr {

const char* Usage() {
  return "usage: spoolrun [play|sim|check|reference] [options] [PATH...]\n"
         "  play              play the game (headless when no window is built)\n"
         "  sim               run the game headless: start the level and let it play\n"
         "  check [PATH...]   validate game.json and level files (default: the data folder)\n"
         "  reference         print the content reference (docs/content.md)\n"
         "options:\n"
         "  --data DIR        content folder (default: data/ beside the program or its source "
         "tree)\n"
         "  --profile DIR     play, sim: player profile folder (default: $SPOOLRUN_PROFILE, else "
         "the user data folder); one running game at a time may use it\n"
         "  --frames N        sim: frames to run at 60 per second; play: frames before the "
         "screenshot\n"
         "  --screenshot PNG  play: tap to start after 30 frames, save the last frame, close\n"
         "  --seed N          play, sim: random seed\n"
         "  --help            show this text\n";
}

namespace {

// The commands an option or a path belongs to.
enum Commands : unsigned {
  kPlay = 1,
  kSim = 2,
  kCheck = 4,
  kReference = 8,
  kGame = kPlay | kSim,
};

struct CommandInfo {
  std::string_view name;
  unsigned bit;
  bool takesPaths;
};

constexpr CommandInfo kCommands[] = {
    {"play", kPlay, false},
    {"sim", kSim, false},
    {"check", kCheck, true},
    {"reference", kReference, false},
};

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// One option: the commands that take it, and what its value sets (an empty error when it fits).
struct Option {
  std::string_view name;
  unsigned commands;
  bool takesValue;
  std::string (*apply)(CommandLine& cl, std::string_view value);
};

constexpr Option kOptions[] = {
    {"--data", kGame | kCheck, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       if (v.empty()) return "--data needs a folder";
       cl.dataFolder = std::filesystem::path(v);
       return {};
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
       if (!ParseNumber(v, cl.frames) || cl.frames < 0) return "--frames takes a whole number";
       return {};
     }},
    {"--screenshot", kPlay, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       if (v.empty()) return "--screenshot needs a file";
       cl.screenshot = std::filesystem::path(v);
       return {};
     }},
    {"--seed", kGame, true,
     [](CommandLine& cl, std::string_view v) -> std::string {
       if (!ParseNumber(v, cl.seed)) return "--seed takes a whole number";
       return {};
     }},
};

const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& c : kCommands)
    if (c.name == name) return &c;
  return nullptr;
}

const Option* FindOption(std::string_view name) {
  for (const Option& o : kOptions)
    if (o.name == name) return &o;
  return nullptr;
}

// The error of the arguments after the command, or empty.
std::string ParseArguments(CommandLine& cl, const CommandInfo& command, bool commandGiven, int argc,
                           const char* const* argv, int i) {
  bool optionsEnded = false;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && (arg == "--help" || arg == "-h")) {
      cl.command = "help";
      return {};
    }
    if (optionsEnded || arg.empty() || arg[0] != '-') {
      if (command.takesPaths) {
        cl.paths.emplace_back(arg);
        continue;
      }
      if (!commandGiven && FindCommand(arg))
        return "the command comes first: spoolrun " + std::string(arg) + " [options]";
      return std::string(command.name) + " takes no argument \"" + std::string(arg) + "\"";
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = arg.substr(0, equals);
    const Option* option = FindOption(name);
    if (!option) return "unknown option " + std::string(name);
    if (!(option->commands & command.bit))
      return std::string(name) + " is not an option of " + std::string(command.name);
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      return std::string(name) + " needs a value";
    }
    if (std::string error = option->apply(cl, value); !error.empty()) return error;
  }
  return {};
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  int i = 1;
  const bool commandGiven = i < argc && argv[i][0] != '-' && argv[i][0] != '\0';
  if (commandGiven) cl.command = argv[i++];
  if (cl.command == "help") {
    if (i < argc) cl.error = "help takes no arguments";
    return cl;
  }
  const CommandInfo* command = FindCommand(cl.command);
  if (!command) {
    cl.error = "unknown command " + cl.command;
    return cl;
  }
  cl.error = ParseArguments(cl, *command, commandGiven, argc, argv, i);
  return cl;
}

}  // namespace sr
