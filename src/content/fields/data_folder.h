// Where the game's content lives: `--data DIR`, else data/ beside the executable, else the data
// folder of an install (share/spoolrun/data beside the program's bin/).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sr {

// The data folder to use, or nothing when none holds a game.json.
[[nodiscard]] std::optional<std::filesystem::path> FindDataFolder(
    const std::optional<std::filesystem::path>& option, const std::filesystem::path& executable);

// Why `folder` is no data folder ("... holds no game.json", "... is a folder, not a file"), or
// empty when it is one.
[[nodiscard]] std::string DataFolderProblem(const std::filesystem::path& folder);

// The folder the running engine's game reads content from (set once it is made; empty until then).
void SetDataFolder(std::filesystem::path folder);
[[nodiscard]] const std::filesystem::path& DataFolder();

}  // namespace sr
