/*
 * Turns the stored counter into one playable level: the order string is split, the counter picks
 * an entry, and its asset becomes the sole element of levels, selected through LoadLevel(0).
 */
#include "framework/ex_level_manager.h"

#include "framework/dp_manager.h"
#include "framework/level_assets.h"
#include "framework/stored_keys.h"
#include "platform/storage/settings_store.h"

namespace sr {

// "1,,2" gives "1", "" and "2". An empty string gives one empty entry, so the result always has an
// element to pick.
std::vector<std::string> EX_LevelManager::SplitLevelOrder(const std::string& order) {
  std::vector<std::string> entries;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = order.find(',', start);
    entries.push_back(
        order.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return entries;
}

void EX_LevelManager::OnCreated() {
  currentLevelNumber = stored::kLevel.ReadInt(0);
  const DPManager* dp = DPManager::Instance();
  const std::vector<std::string> entries =
      SplitLevelOrder(stored::kLevels.ReadText(dp ? dp->Levels : DPManager::kDefaultLevels));
  levels.clear();
  levelCount = static_cast<int>(entries.size());
  GameTime().timeScale = 1;

  // A counter below zero (only an edited store can hold one) plays the first entry.
  int index = currentLevelNumber < 0 ? 0 : currentLevelNumber;
  // With 5 entries, a counter of 5 or more draws a random index, while currentLevelNumber keeps
  // the real counter.
  if (index >= levelCount) {
    index = Rng().Range(0, levelCount);
    levelnumber = index;
  }
  levelPath = levelsurl + entries[static_cast<std::size_t>(index)];
  levels.push_back(LevelAssets::Load(levelPath));
  // A failed load leaves null at index 0, which LoadLevel returns, so nothing is instantiated.
  if (EX_Level* level = LoadLevel(0)) level->InitiliazeLevel();
}

}  // namespace sr
