#include "apps/command_line.h"

#include <charconv>
#include <string_view>

namespace sr {

const char* Usage() {
  return "usage: spoolrun [play|sim|check] [options] [PATH...]\n"
         "  play              play the game in a window\n"
         "  sim               run the game headless: start the level and let it play\n"
         "  check [PATH...]   validate game.json and level files (default: the data folder)\n"
         "options:\n"
         "  --data DIR        content folder (default: data/ beside the program or its source "
         "tree)\n"
         "  --profile DIR     player profile folder (default: $SPOOLRUN_PROFILE, else the user "
         "data folder)\n"
         "  --frames N        sim: most frames of one level's run (default 3 minutes at 60 per "
         "second); play: frames before the screenshot\n"
         "  --screenshot PNG  play: tap to start after 30 frames, save the last frame, close\n"
         "  --window WxH      play: open the window at this size (e.g. 1280x720)\n"
         "  --dev             play: designers' and testers' keys, frame time overlay (also "
         "SPOOLRUN_DEV=1)\n"
         "  --seed N          random seed\n"
         "  --record FILE     play, sim: write the input stream for an exact replay\n"
         "sim options (a fresh profile in memory unless --profile is given):\n"
         "  --levels N        levels to play in a row (default 1)\n"
         "  --level K         start at the stored level counter K (0 is the first level)\n"
         "  --buy POLICY      upgrades bought between levels: none, cheapest (default), "
         "round-robin\n"
         "  --replay FILE     play a recording back instead of the bot\n"
         "  --report FILE     write the per-level report as JSON (fields: docs/sim-report.md)\n"
         "  --plot FILE       draw money, stats, fashion level and level time as SVG\n";
}

namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine cl;
  int i = 1;
  if (i < argc && argv[i][0] != '-') cl.command = argv[i++];
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        cl.error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--data") {
      if (const char* v = value("--data")) cl.dataFolder = v;
    } else if (arg == "--profile") {
      if (const char* v = value("--profile")) cl.profile = v;
    } else if (arg == "--frames") {
      if (const char* v = value("--frames"); v && (!ParseNumber(v, cl.frames) || cl.frames < 0))
        cl.error = "--frames takes a whole number";
      cl.framesGiven = true;
    } else if (arg == "--screenshot") {
      if (const char* v = value("--screenshot")) cl.screenshot = v;
    } else if (arg == "--window") {
      if (const char* v = value("--window")) {
        const std::string_view size = v;
        const std::size_t x = size.find('x');
        if (x == std::string_view::npos || !ParseNumber(size.substr(0, x), cl.windowWidth) ||
            !ParseNumber(size.substr(x + 1), cl.windowHeight) || cl.windowWidth < 64 ||
            cl.windowHeight < 64 || cl.windowWidth > 16384 || cl.windowHeight > 16384)
          cl.error = "--window takes a size such as 1280x720";
      }
    } else if (arg == "--seed") {
      if (const char* v = value("--seed"); v && !ParseNumber(v, cl.seed))
        cl.error = "--seed takes a whole number";
    } else if (arg == "--dev") {
      cl.dev = true;
    } else if (arg == "--levels") {
      if (const char* v = value("--levels"); v && (!ParseNumber(v, cl.levels) || cl.levels < 1))
        cl.error = "--levels takes a whole number of 1 or more";
    } else if (arg == "--level") {
      int k = 0;
      if (const char* v = value("--level"); v && (!ParseNumber(v, k) || k < 0))
        cl.error = "--level takes a level counter of 0 or more";
      cl.level = k;
    } else if (arg == "--buy") {
      if (const char* v = value("--buy")) cl.buy = v;
      if (cl.buy != "none" && cl.buy != "cheapest" && cl.buy != "round-robin")
        cl.error = "--buy takes none, cheapest or round-robin";
    } else if (arg == "--record" || arg == "--replay" || arg == "--report" || arg == "--plot") {
      auto& file = arg == "--record"   ? cl.record
                   : arg == "--replay" ? cl.replay
                   : arg == "--report" ? cl.report
                                       : cl.plot;
      if (const char* v = value(argv[i])) file = v;
    } else if (arg == "--help" || arg == "-h") {
      cl.command = "help";
    } else if (!arg.empty() && arg[0] == '-') {
      cl.error = "unknown option " + std::string(arg);
    } else {
      cl.paths.emplace_back(arg);
    }
    if (!cl.error.empty()) break;
  }
  if (cl.error.empty() && cl.replay && cl.profile)
    cl.error = "--replay starts from the progress in its recording; leave out --profile";
  if (cl.command != "play" && cl.command != "sim" && cl.command != "check" &&
      cl.command != "help" && cl.error.empty())
    cl.error = "unknown command " + cl.command;
  return cl;
}

}  // namespace sr
