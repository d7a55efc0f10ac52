/*
 * Loads game.json and reports the top-level keys that Section was not asked for, so the check
 * belongs after all section reads.
 */
#include "content/fields/game_config.h"

namespace sr {

bool GameConfig::Load(const std::filesystem::path& dataFolder) {
  return file_.Load(dataFolder / "game.json");
}

void GameConfig::RejectUnknownSections() {
  Fields(file_, file_.root(), "").RejectUnknown([this](std::string_view key) {
    for (const std::string& name : known_)
      if (name == key) return true;
    return false;
  });
}

}  // namespace sr
