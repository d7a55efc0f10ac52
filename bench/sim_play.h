// The sim played in this process, as `spoolrun sim` plays it: a fresh profile in memory, the
// cheapest purchases, the engine seeded with 1.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "apps/simulation.h"
#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "framework/ex_game_manager.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

namespace bench {

struct SimPlay {
  double gameSeconds = 0;
  // The process's CPU time from the first level's start screen (loaded) to the end of its run
  // (won or lost), and the game seconds that run took.
  double runCpuSeconds = 0, runGameSeconds = 0;
  bool played = false;  // every level ran to its end (won or lost)
  bool won = false;
  std::string lastEnd;  // how the last level's run ended ("won", "lost", "timeout", ...)
};

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Plays `levels` levels of the data folder `data`, on a profile `setUp` has written, each run
// allowed `frameCap` frames.
inline SimPlay PlayInSim(const std::function<void(sr::MemorySettingsStore&)>& setUp,
                         const std::filesystem::path& data, int levels, long frameCap) {
  sr::MemorySettingsStore store;
  sr::ScopedSettings use(store);
  setUp(store);
  sr::Engine engine(1);
  sr::SetDataFolder(data);
  sr::InstallGame(engine);
  engine.LoadScene(0);
  sr::SimReport report;
  sr::Simulation::Options options;
  options.levels = levels;
  options.buy = "cheapest";
  options.frameCap = frameCap;
  SimPlay out;
  double startCpu = -1, startTime = 0;
  options.beforeStart = [&] {
    if (startCpu >= 0) return;
    startCpu = ProcessCpuSeconds();
    startTime = engine.time().time;
  };
  options.afterFrame = [&] {
    const sr::EX_GameManager* gm = sr::EX_GameManager::Instance();
    using State = sr::EX_GameManager::STATE;
    if (startCpu < 0 || out.runGameSeconds > 0 || !gm ||
        (gm->state != State::Win && gm->state != State::Lose))
      return;
    out.runCpuSeconds = ProcessCpuSeconds() - startCpu;
    out.runGameSeconds = engine.time().time - startTime;
  };
  sr::Simulation sim(engine, report, options, nullptr);
  out.won = sim.Play() && report.AllWon();
  out.played = static_cast<int>(report.levels.size()) == levels && !report.LoadError();
  if (!report.levels.empty()) out.lastEnd = report.levels.back().end;
  out.gameSeconds = engine.time().time;
  return out;
}

}  // namespace bench
