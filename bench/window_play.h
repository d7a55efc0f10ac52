// One first play of a level in the window program, as the benchmarks that time the window run it:
// the desktop host's own loop in an offscreen 540 x 960 window (the game's first window; llvmpipe
// where there is no GPU), on fixed 1/60 s frames as fast as it can, tapping to start after 30
// frames as a screenshot run does, on a fresh game held in memory.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "desktop/desktop_host.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

namespace bench {

inline constexpr int kWindowWidth = 540, kWindowHeight = 960;

// Plays `level` of the data folder `data` for at most `frames` frames, or until `done` holds after
// a frame; each frame's times go to `times`. `ready`, when given, is called once the scene has
// loaded, just before the first frame. False when no window opened.
inline bool PlayInWindow(const std::string& level, const std::filesystem::path& data, long frames,
                         std::function<bool()> done, std::vector<sr::DesktopHost::FrameTime>& times,
                         const std::function<void()>& ready = {}) {
  // A run closes its window as it ends; each play opens its own, untimed.
  sr::DesktopHost host;
  std::string error;
  if (!host.Open(error, kWindowWidth, kWindowHeight)) return false;
  sr::MemorySettingsStore store;
  sr::ScopedSettings use(store);
  store.SetString("levels", level);
  sr::Engine engine;
  sr::SetDataFolder(data);
  sr::InstallGame(engine);
  engine.LoadScene(0);
  times.clear();
  times.reserve(static_cast<std::size_t>(frames));
  sr::DesktopHost::Options options;
  options.scripted = true;
  options.frames = frames;
  options.frameTimes = &times;
  options.done = std::move(done);
  if (ready) ready();
  host.Run(engine, options);
  engine.Quit();
  return true;
}

// Makes the window offscreen unless the caller chose a video driver; false (and why) when no
// window opens here.
inline bool WindowOpens(std::string& error) {
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  sr::DesktopHost probe;
  return probe.Open(error, kWindowWidth, kWindowHeight);
}

}  // namespace bench
