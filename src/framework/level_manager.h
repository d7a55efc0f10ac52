// Catalogue of loaded level assets addressed by index, for the level manager of the game.
#pragma once

#include <memory>
#include <vector>

#include "framework/singleton.h"

namespace sr {

template <class TBase, class TLevel>
class LevelManager : public Singleton<TBase> {
 public:
  std::vector<std::shared_ptr<TLevel>> levels;

  // Selects the level at `index` without instantiating anything; null (with an error) when out
  // of range, leaving the selection as it was.
  virtual TLevel* LoadLevel(int index) {
    if (index < 0 || index >= LevelCount()) {
      LogError("Invalid Level Index");
      return nullptr;
    }
    _currentLevelIndex = index;
    _currentLevel = levels[static_cast<std::size_t>(index)];
    return _currentLevel.get();
  }
  [[nodiscard]] int LevelCount() const { return static_cast<int>(levels.size()); }
  TLevel* LoadRandomLevel() { return LoadLevel(Rng().Range(0, LevelCount())); }
  TLevel* RestartLevel() { return LoadLevel(_currentLevelIndex); }
  TLevel* NextLevel() {
    if (_currentLevelIndex < LevelCount() - 1) return LoadLevel(_currentLevelIndex + 1);
    LogWarning("End Of Level Count");
    return LoadLevel(0);
  }
  TLevel* CurrentLevel() {
    if (_currentLevel) return _currentLevel.get();
    LogError("Level is null");
    return nullptr;
  }
  [[nodiscard]] int CurrentLevelIndex() const { return _currentLevelIndex; }

 protected:
  std::shared_ptr<TLevel> _currentLevel;
  int _currentLevelIndex = 0;
};

}  // namespace sr
