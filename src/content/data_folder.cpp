/*
 * Finds the folder that holds game.json and keeps one chosen path for the whole process.
 * FindDataFolder searches without storing its result; DataFolder returns an empty path until
 * SetDataFolder is called.
 */
#include "content/data_folder.h"

#include <system_error>

namespace sr {

namespace {
std::filesystem::path& Current() {
  static std::filesystem::path folder;
  return folder;
}

bool HoldsGame(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "game.json", ec);
}
}  // namespace

std::optional<std::filesystem::path> FindDataFolder(
    const std::optional<std::filesystem::path>& option, const std::filesystem::path& executable) {
  // A given option is final: a bad one yields nothing, not another folder.
  if (option) {
    if (HoldsGame(*option)) return *option;
    return std::nullopt;
  }
  std::error_code ec;
  const auto exeDir = std::filesystem::weakly_canonical(executable, ec).parent_path();
  for (auto dir = exeDir; !dir.empty(); dir = dir.parent_path()) {
    if (HoldsGame(dir / "data")) return dir / "data";
    // A root is its own parent and not empty, so without this break the loop would not end.
    if (dir == dir.parent_path()) break;
  }
#ifdef SPOOLRUN_SOURCE_DIR
  if (HoldsGame(std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data"))
    return std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data";
#endif
  return std::nullopt;
}

void SetDataFolder(std::filesystem::path folder) {
  Current() = std::move(folder);
}
const std::filesystem::path& DataFolder() {
  return Current();
}

}  // namespace sr
