// `spoolrun play --dev`: a level file or game.json saved in any editor while the game plays
// reloads the level being played, with the runner where it was when a run was under way (else at
// the start). A file that does not pass `spoolrun check` is not loaded: its problems are kept for
// the screen (and printed once) and the level that runs keeps running. Polled between frames.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "editor/data_watcher.h"
#include "platform/core/math.h"

namespace sr {

class Engine;

class HotReload {
 public:
  explicit HotReload(std::filesystem::path dataFolder);

  // Between frames: looks at the files (at most every DataWatcher::kEvery) and reloads or keeps
  // the problems. True when it loaded the scene again.
  bool Poll(Engine& engine);
  // After each frame: a run that was under way goes on once the reloaded scene has set itself up.
  void AfterFrame(Engine& engine);

  // The problems of the last file saved that did not pass check, a line each, or empty (after a
  // reload, or once the file is mended).
  [[nodiscard]] const std::string& problems() const { return problems_; }
  // The files as they are now count as seen (after the program wrote one itself).
  void Rebase() { watch_.Rebase(); }

 private:
  DataWatcher watch_;
  std::string problems_;
  std::optional<Vec3> resumeAt_;
  int resumeIn_ = 0;
};

}  // namespace sr
