#include "content/fields/data_folder.h"

#include <system_error>

#include "platform/core/engine.h"

// Set by the build from its install folders; this is their default layout.
#ifndef SPOOLRUN_INSTALLED_DATA
#define SPOOLRUN_INSTALLED_DATA "../share/spoolrun/data"
#endif

namespace sr {

namespace {
// The running engine's folder: each engine starts with none.
struct DataFolderHook {
  std::filesystem::path folder;
};
std::filesystem::path& Current() {
  return Engine::Current().Hook<DataFolderHook>().folder;
}

bool HoldsGame(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "game.json", ec);
}
}  // namespace

std::optional<std::filesystem::path> FindDataFolder(
    const std::optional<std::filesystem::path>& option, const std::filesystem::path& executable) {
  if (option) {
    if (HoldsGame(*option)) return *option;
    return std::nullopt;
  }
  // Beside the program (an unpacked folder, or a build tree, where the build links the source's
  // data/), then where an install puts it relative to the program. No absolute path is compiled
  // in, so an installed program never reads the tree it was built from.
  std::error_code ec;
  const auto exeDir = std::filesystem::weakly_canonical(executable, ec).parent_path();
  for (const char* relative : {"data", SPOOLRUN_INSTALLED_DATA}) {
    // Messages then name the files where they are edited, not through the build tree's link.
    if (HoldsGame(exeDir / relative))
      return std::filesystem::weakly_canonical(exeDir / relative, ec);
  }
  return std::nullopt;
}

std::string DataFolderProblem(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(folder, ec);
  if (status.type() == fs::file_type::not_found) return folder.string() + " does not exist";
  if (status.type() != fs::file_type::directory) return folder.string() + " is not a folder";
  const fs::path game = folder / "game.json";
  const fs::file_status file = fs::status(game, ec);
  if (file.type() == fs::file_type::not_found) return folder.string() + " holds no game.json";
  if (file.type() == fs::file_type::directory) return game.string() + " is a folder, not a file";
  if (file.type() != fs::file_type::regular) return game.string() + " is not a regular file";
  return {};
}

void SetDataFolder(std::filesystem::path folder) {
  Current() = std::move(folder);
}
const std::filesystem::path& DataFolder() {
  return Current();
}

}  // namespace sr
