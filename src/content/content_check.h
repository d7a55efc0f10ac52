// `spoolrun check`: validates game.json and level files and lists every problem found.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sr {

// Problems of the given files or folders (a folder: its game.json and Levels/*.json), the layout
// rules of each level included. Findings that are a designer's choice go to `warnings` when given.
[[nodiscard]] std::vector<std::string> CheckContent(const std::vector<std::filesystem::path>& paths,
                                                    std::vector<std::string>* warnings = nullptr);

}  // namespace sr
