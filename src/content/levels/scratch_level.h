// A level built in a game scene of its own, apart from any game being played: a scratch engine
// with the designer values of a data folder, a fresh store in memory and its log kept quiet. The
// level checks and the editor measure the real objects a level builds here. Build and use it
// between the frames of a running game, never during one: while it lives it is the current engine.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/game_config.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

namespace sr {

class EX_GameManager;
class EX_Level;
class GameObject;

class ScratchLevel {
 public:
  // Builds the game scene of `dataFolder`/game.json (code defaults where it is missing), with no
  // level of its own.
  explicit ScratchLevel(const std::filesystem::path& dataFolder);
  ScratchLevel(const ScratchLevel&) = delete;
  ScratchLevel& operator=(const ScratchLevel&) = delete;

  // Reads the level in `file` (or, for PlaceText, the text it would hold) into `content` and
  // instantiates it; null when it has content problems (recorded in `content`). `pointers()` then
  // names each child of the level root by its JSON pointer, in order.
  GameObject* PlaceFile(const std::filesystem::path& file, ContentFile& content);
  GameObject* PlaceText(const std::string& text, ContentFile& content);

  [[nodiscard]] const std::vector<std::string>& pointers() const { return pointers_; }
  // The scene's game manager, or null.
  [[nodiscard]] const EX_GameManager* game();

 private:
  GameObject* Place(bool read);

  LogCapture quiet_;  // the scene logs its missing level; what is measured is what counts
  MemorySettingsStore store_;
  ScopedSettings useStore_;
  Engine engine_;
  GameConfig config_;
  std::vector<std::string> pointers_;
  std::shared_ptr<EX_Level> level_;
};

}  // namespace sr
