/*
 * Reloads the level being played when its file or game.json changes on disk and passes the content
 * check; otherwise it keeps a text of the problems and leaves the scene alone. Poll and AfterFrame
 * work together through resumeAt_: Poll notes the runner's place before it loads the scene, and
 * AfterFrame waits a few frames, sets the runner down there and clicks the start control. Without
 * the AfterFrame calls a reloaded run would stay at its start.
 */
#include "apps/hot_reload.h"

#include <algorithm>
#include <cstdio>

#include "apps/level_trial.h"
#include "content/checks/content_check.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"

namespace sr {

namespace {
// Frames the reloaded scene runs before a run under way goes on: its first steps have run.
constexpr int kResumeFrames = 2;
// Problems shown at most; the rest are counted.
constexpr std::size_t kShownProblems = 8;
}  // namespace

HotReload::HotReload(std::filesystem::path dataFolder) : watch_(std::move(dataFolder)) {}

bool HotReload::Poll(Engine& engine) {
  const std::vector<std::string> changed = watch_.Poll();
  if (changed.empty()) return false;
  // levelPath has no extension, so "Levels/Level_3" becomes "Levels/Level_3.json" to match the
  // names the watcher gives. Without a level manager the name stays empty and no level file is
  // checked.
  const EX_LevelManager* levels = EX_LevelManager::Instance();
  const std::string level = levels ? levels->levelPath + ".json" : std::string();
  const bool game = std::find(changed.begin(), changed.end(), "game.json") != changed.end();
  const bool ours = std::find(changed.begin(), changed.end(), level) != changed.end();
  // A save of some other level's file ends here, and problems kept from an earlier save stay as
  // they are.
  if (!game && !ours) return false;

  // The designer values decide the level's layout too: both are checked as they now stand.
  std::vector<std::filesystem::path> files;
  if (game) files.push_back(watch_.folder() / "game.json");
  if (!level.empty()) files.push_back(watch_.folder() / level);
  std::vector<std::string> found = CheckContent(files);
  // Named as the game names its files: from the data folder.
  const std::string folder = watch_.folder().string() + "/";
  for (std::string& f : found)
    if (f.rfind(folder, 0) == 0) f.erase(0, folder.size());
  const std::string saved = game ? "game.json" : level;
  if (!found.empty()) {
    problems_ = saved + " was saved with " + std::to_string(found.size()) +
                " problem(s); the level keeps running as it was:";
    // With 11 problems, eight are listed and the line after them says "(and 3 more)".
    for (std::size_t i = 0; i < found.size() && i < kShownProblems; ++i)
      problems_ += "\n" + EscapeControlCharacters(found[i]);
    if (found.size() > kShownProblems)
      problems_ += "\n(and " + std::to_string(found.size() - kShownProblems) + " more)";
    std::printf("spoolrun: %s\n", problems_.c_str());
    std::fflush(stdout);
    return false;
  }
  problems_.clear();

  const EX_GameManager* gm = EX_GameManager::Instance();
  const bool running = gm && gm->player && gm->state == EX_GameManager::STATE::Play;
  // Cleared first, so a place kept for an earlier reload is not carried into this one.
  resumeAt_.reset();
  if (running) {
    // The place is copied before the load, since the manager and the player belong to the scene
    // that is about to be replaced; gm must not be used after it.
    resumeAt_ = gm->player->transform().position();
    resumeIn_ = kResumeFrames;
  }
  engine.LoadScene(0);
  if (running)
    std::printf("spoolrun: reloaded %s, the runner at z %.1f\n", saved.c_str(),
                static_cast<double>(resumeAt_->z));
  else
    std::printf("spoolrun: reloaded %s at the start\n", saved.c_str());
  std::fflush(stdout);
  return true;
}

void HotReload::AfterFrame(Engine& engine) {
  // With kResumeFrames at 2, the first call counts down to 1 and returns, and the second reaches 0
  // and goes on.
  if (!resumeAt_ || --resumeIn_ > 0) return;
  // PlaceRunner moves only z, so x is put back separately below. The height is the reloaded
  // scene's own, as the track may have changed.
  LevelTrial::PlaceRunner(resumeAt_->z);
  if (EX_GameManager* gm = EX_GameManager::Instance(); gm && gm->player) {
    Transform& runner = gm->player->transform();
    const Vec3 at = runner.position();
    runner.position({resumeAt_->x, at.y, at.z});
  }
  if (Button* start = LevelTrial::StartControl()) engine.input().Click(*start);
  resumeAt_.reset();
}

}  // namespace sr
