// The spoolrun command line: a sub-command, its options, and the paths given to check. Anything
// that does not fit is a usage error: the parser says what and the command exits with status 2.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sr {

struct CommandLine {
  std::string command = "play";  // play, sim, check, balance, reference, help
  std::optional<std::filesystem::path> dataFolder;  // --data; a game is run with the one found
  std::optional<std::string> profile;
  long frames = 60 * 60;                            // sim: one minute at 60 frames per second
  std::optional<std::filesystem::path> screenshot;  // play: save the last frame as PNG and close
  bool dev = false;  // play: the designers' keys and the dev overlay (also SPOOLRUN_DEV=1)
  // play: the level to open in the editor ("5" for --edit Level_5)
  std::optional<std::string> edit;
  bool framesGiven = false;
  unsigned long long seed = 0x5eed;
  int windowWidth = 0, windowHeight = 0;  // play: the window's size in points; 0: the default
  // sim: levels to play in a row, the stored level counter to start at, the purchase policy, and
  // the files of the input recording, the replay, the JSON report and the SVG plot.
  int levels = 1;
  std::optional<int> level;
  std::string buy = "cheapest";
  std::string bot = "best";  // best, still, worst or noisy
  std::optional<std::filesystem::path> record, replay, report, plot;
  std::vector<std::filesystem::path> paths;  // check
  int seeds = 0;           // balance: seeds to play each run on; 0: as the rules file says
  bool listRules = false;  // balance: list the rules instead of checking them
  std::string error;       // set when the arguments do not parse
};

// Options take their value as the next argument or after "=" (--frames=600); "--" ends the
// options, so that a path may start with "-". The command, when given, comes first.
[[nodiscard]] CommandLine ParseCommandLine(int argc, const char* const* argv);
[[nodiscard]] const char* Usage();

}  // namespace sr
