// `spoolrun check`: validates game.json and level files and lists every problem found.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sr {

// Problems of the given files or folders (a folder: its game.json and Levels/*.json), the layout
// rules of each level included. Findings that are a designer's choice go to `warnings` when given.
// A level file outside a data folder is laid out on the designer values of the game.json checked
// last, else on those of `gameData`.
[[nodiscard]] std::vector<std::string> CheckContent(const std::vector<std::filesystem::path>& paths,
                                                    std::vector<std::string>* warnings = nullptr,
                                                    std::filesystem::path gameData = {});

}  // namespace sr
