/*
 * Loads game.json from the data folder into the config's ContentFile.
 */
#include "content/game_config.h"

namespace sr {

bool GameConfig::Load(const std::filesystem::path& dataFolder) {
  return file_.Load(dataFolder / "game.json");
}

}  // namespace sr
