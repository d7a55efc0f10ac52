// What the fuzz programs share: a scratch data folder (the shipped game.json and levels, with the
// input written over one of them), and a run of the real game on it, headless and on an
// in-memory store.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "framework/ex_game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

namespace sr::fuzz {

// A folder of this process's own, removed when it ends; in memory where the system offers it.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    auto made = base / ("spoolrun-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    std::atexit([] { std::filesystem::remove_all(ScratchFolder()); });
    return made;
  }();
  return folder;
}

// The shipped content copied into the scratch folder once.
inline const std::filesystem::path& ScratchData() {
  static const std::filesystem::path data = [] {
    const auto to = ScratchFolder() / "data";
    std::filesystem::copy(std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data", to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    return to;
  }();
  return data;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

// Loads scene 0 from `data` with the level order `levels` (empty: the one the data gives), starts
// the run and plays a second.
inline void PlayLevel(const std::filesystem::path& data, std::string_view levels) {
  MemorySettingsStore store;
  if (!levels.empty()) store.SetString("levels", levels);
  ScopedSettings useStore(store);
  Engine engine;
  SetDataFolder(data);
  InstallGame(engine);
  engine.LoadScene(0);
  HeadlessHost host(engine);
  host.RunFrames(2);
  if (EX_GameManager* gm = EX_GameManager::Instance()) gm->StartGame();
  host.RunFrames(60);
}

}  // namespace sr::fuzz
