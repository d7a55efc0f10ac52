#include "content/checks/content_check.h"

#include <algorithm>

#include "content/prefabs/game_scene.h"
#include "content/checks/level_layout_check.h"
#include "content/levels/level_loader.h"
#include "content/fields/sound_recipe_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sr {

namespace {

// game.json is checked by building the real scene from it in a scratch engine: every reader
// records its problems, so nothing is checked twice or differently from the game.
std::vector<std::string> CheckGameFile(const std::filesystem::path& file) {
  GameConfig config;
  if (config.file().Load(file)) {
    LogCapture quiet;  // level loading and managers log; the problems list is what counts
    Engine engine;
    engine.scene().BeginBuild();
    BuildGameScene(engine, config);
    engine.scene().EndBuild();
  }
  std::vector<std::string> problems = config.file().problems();
  for (auto& p : problems) p = file.string() + p.substr(std::string("game.json").size());
  return problems;
}

// The sound recipes, and a recipe for every sound the game plays.
std::vector<std::string> CheckSoundFile(const std::filesystem::path& file) {
  SoundRecipeFile sounds;
  if (sounds.file().Load(file)) sounds.CheckPlayed(sounds.Read());
  std::vector<std::string> problems = sounds.file().problems();
  for (auto& p : problems) p = file.string() + p.substr(std::string("sounds.json").size());
  return problems;
}

// A level's own problems, then its layout on the designer values of `dataFolder` (layout
// findings only for a file without problems).
std::vector<std::string> CheckLevel(const std::filesystem::path& file,
                                    const std::filesystem::path& dataFolder,
                                    std::vector<std::string>* warnings) {
  std::vector<std::string> problems = CheckLevelFile(file);
  const std::string shown = "Levels/" + file.filename().string();
  for (auto& p : problems)
    if (p.rfind(shown, 0) == 0) p = file.string() + p.substr(shown.size());
  if (!problems.empty()) return problems;
  LayoutFindings layout = CheckLevelLayout(file, dataFolder, file.string());
  if (warnings) warnings->insert(warnings->end(), layout.warnings.begin(), layout.warnings.end());
  return layout.errors;
}

// The data folder a level file belongs to: the one holding its Levels/ folder when that has a
// game.json, else the game's.
std::filesystem::path DataFolderOf(const std::filesystem::path& level,
                                   const std::filesystem::path& gameData) {
  std::error_code ec;
  const std::filesystem::path up = level.parent_path().parent_path();
  if (level.parent_path().filename() == "Levels" &&
      std::filesystem::is_regular_file(up / "game.json", ec))
    return up;
  return gameData;
}

// Why `path`, neither a folder nor a regular file, cannot be checked.
std::string NotContent(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  switch (status.type()) {
    case std::filesystem::file_type::not_found:
      return std::filesystem::is_symlink(path, ec) ? "a link to nothing (no such file or folder)"
                                                   : "no such file or folder";
    case std::filesystem::file_type::fifo:
      return "a named pipe, not a file or folder";
    case std::filesystem::file_type::socket:
      return "a socket, not a file or folder";
    case std::filesystem::file_type::block:
    case std::filesystem::file_type::character:
      return "a device, not a file or folder";
    default:
      return ec ? "cannot be read (" + ec.message() + ")" : "not a file or folder";
  }
}

}  // namespace

std::vector<std::string> CheckContent(const std::vector<std::filesystem::path>& paths,
                                      std::vector<std::string>* warnings,
                                      std::filesystem::path gameData) {
  std::vector<std::string> problems;
  auto add = [&](std::vector<std::string> more) {
    problems.insert(problems.end(), more.begin(), more.end());
  };
  for (const auto& path : paths) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
      if (std::filesystem::is_regular_file(path / "game.json", ec)) {
        gameData = path;
        add(CheckGameFile(path / "game.json"));
        if (std::filesystem::exists(path / "sounds.json", ec))
          add(CheckSoundFile(path / "sounds.json"));
      }
      std::vector<std::filesystem::path> levels;
      for (const auto& entry : std::filesystem::directory_iterator(path / "Levels", ec))
        if (entry.path().extension() == ".json") levels.push_back(entry.path());
      std::sort(levels.begin(), levels.end());
      if (levels.empty() && !std::filesystem::is_regular_file(path / "game.json", ec))
        problems.push_back(path.string() + ": no game.json and no Levels/*.json here");
      for (const auto& level : levels) add(CheckLevel(level, path, warnings));
    } else if (std::filesystem::is_regular_file(path, ec)) {
      if (path.filename() == "game.json") {
        gameData = path.parent_path();
        add(CheckGameFile(path));
      } else if (path.filename() == "sounds.json") {
        add(CheckSoundFile(path));
      } else {
        add(CheckLevel(path, DataFolderOf(path, gameData), warnings));
      }
    } else {
      problems.push_back(path.string() + ": " + NotContent(path));
    }
  }
  return problems;
}

}  // namespace sr
