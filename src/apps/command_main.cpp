/*
 * Turns the parsed arguments into an exit status: 0 when the work is done, 1 when check finds
 * problems, 2 for a usage error or missing content, and otherwise whatever the balance run or the
 * game returns. Help and reference answer before the data folder is looked up. Check needs that
 * folder only when it is given no paths. What comes after check requires it, and the games get the
 * folder found here.
 */
#include "apps/command_main.h"

#include <cstdio>
#include <system_error>

#include "apps/balance_check.h"
#include "apps/controls_help.h"
#include "apps/game_session.h"
#include "content/checks/content_check.h"
#include "content/fields/content_reference.h"
#include "content/fields/data_folder.h"
#include "platform/core/log.h"

namespace sr {

std::filesystem::path ExecutablePath(const char* argv0) {
#ifndef __EMSCRIPTEN__
  std::error_code ec;
  // The error_code overload reports a failure instead of throwing, so a system without /proc falls
  // back to argv[0].
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self;
#endif
  return argv0;
}

int CommandMain(int argc, char** argv, const PlayCommand& play) {
  const CommandLine cl = ParseCommandLine(argc, argv);
  if (!cl.error.empty()) {
    std::fprintf(stderr, "spoolrun: %s\n%s", cl.error.c_str(), Usage());
    return 2;
  }
  if (cl.command == "help") {
    std::printf("%s%s", Usage(), ControlsHelp());
    return 0;
  }
  if (cl.command == "reference") {
    std::printf("%s", ContentReference().c_str());
    return 0;
  }

  const auto data = FindDataFolder(cl.dataFolder, ExecutablePath(argv[0]));
  // A folder named with --data has to be usable even if check has paths of its own; without
  // --data, a failed search is not yet an error.
  if (cl.dataFolder && !data) {
    std::fprintf(stderr, "spoolrun: --data %s\n",
                 EscapeControlCharacters(DataFolderProblem(*cl.dataFolder)).c_str());
    return 2;
  }
  if (cl.command == "check") {
    std::vector<std::filesystem::path> paths = cl.paths;
    if (paths.empty()) {
      if (!data) {
        std::fprintf(stderr,
                     "spoolrun: no data folder found (give one with --data DIR or as a path)\n");
        return 2;
      }
      paths.push_back(*data);
    }
    std::vector<std::string> warnings;
    // A lone level file is checked on the designer values of the game's data folder.
    const auto problems = CheckContent(paths, &warnings, data.value_or(std::filesystem::path()));
    // Paths and fields come from outside: no control character reaches the terminal.
    for (const auto& w : warnings) std::printf("warning: %s\n", EscapeControlCharacters(w).c_str());
    for (const auto& p : problems) std::printf("%s\n", EscapeControlCharacters(p).c_str());
    // Both formats are passed the count; the first has no conversion for it, and printf ignores
    // surplus arguments.
    std::printf(
        problems.empty() ? "content check: no problems\n" : "content check: %zu problem(s)\n",
        problems.size());
    return problems.empty() ? 0 : 1;
  }

  if (!data) {
    std::fprintf(
        stderr,
        "spoolrun: no game content found: looked for data/game.json beside the program and in the "
        "installed share/spoolrun/data%s\n",
        cl.dataFolder ? " and in the folder given with --data"
                      : "; give the folder with --data DIR");
    return 2;
  }
  if (cl.command == "balance") return BalanceCheck::Run(*data, cl.seeds, cl.listRules);
  // Each game's engine reads its content from the folder found here.
  CommandLine game = cl;
  game.dataFolder = *data;
  return game.command == "play" ? play(game) : RunGame(game);
}

}  // namespace sr
