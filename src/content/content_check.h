// `spoolrun check`: validates game.json and level files and lists every problem found.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sr {

// Problems of the given files or folders (a folder: its game.json and Levels/*.json).
[[nodiscard]] std::vector<std::string> CheckContent(
    const std::vector<std::filesystem::path>& paths);

}  // namespace sr
