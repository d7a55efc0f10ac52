/*
 * Finds the shipped levels by scanning the data folder, then sorts them because directory
 * iteration has no fixed order.
 */
#include "support/game_world.h"

#include <algorithm>

namespace sr {

std::vector<std::string> ShippedLevelNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ShippedData() / "Levels")) {
    const std::string file = entry.path().filename().string();
    // Level_12.json yields 12: six characters of prefix and five of extension come off.
    if (file.rfind("Level_", 0) == 0 && entry.path().extension() == ".json")
      names.push_back(file.substr(6, file.size() - 6 - 5));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace sr
