// Whole levels of the real game, one benchmark per shipped level file (data/Levels/Level_*.json).
// Each iteration goes to the level the way the game does between levels (a scene reload), starts
// it, and plays it through the level end until it is won or lost and two seconds beyond. Reported:
// time per played frame, allocations of the played frames (must be none), and the reload apart.
// One game plays every level in turn, as one process of the game would; each level is played once
// untimed first, so that pools, lists and indexes have reached their size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "bench_levels.h"
#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "framework/ex_game_manager.h"
#include "paired_timing.h"
#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr long kFramesAfterTheEnd = 120;
constexpr long kLongestPlay = 60 * 600;

struct Game {
  Game() {
    sr::SetDataFolder(bench::SourceData());
    sr::InstallGame(engine);
  }
  sr::MemorySettingsStore store;
  sr::ScopedSettings use{store};
  sr::LogCapture quiet;
  sr::Engine engine;
  bool loaded = false;
};

Game& TheGame() {
  static Game game;
  return game;
}

bool Over() {
  const sr::EX_GameManager* gm = sr::EX_GameManager::Instance();
  return gm && (gm->state == sr::EX_GameManager::STATE::Win ||
                gm->state == sr::EX_GameManager::STATE::Lose);
}

struct Play {
  double reloadNs = 0, playNs = 0;
  long reloadAllocations = 0, allocations = 0, allocatingFrames = 0, mostInAFrame = 0;
  long frames = 0;
  bool ended = false;
};

// One line per level, printed after the table (a benchmark that fails shows no counters).
std::vector<std::string> summaries;

// Reload and the two frames the game's start takes, then StartGame as the start control does it.
Play PlayOnce(Game& game, const std::string& level) {
  Play p;
  game.store.SetString("levels", level);
  const long before = bench::AllocationCount();
  p.reloadNs = bench::NanosecondsOf([&] {
    if (game.loaded)
      game.engine.ReloadScene();
    else
      game.engine.LoadScene(0);
    game.loaded = true;
    game.engine.RunFrame(kFrame);
    game.engine.RunFrame(kFrame);
    if (sr::EX_GameManager* gm = sr::EX_GameManager::Instance()) gm->StartGame();
  });
  p.reloadAllocations = bench::AllocationCount() - before;

  long afterTheEnd = -1;
  p.playNs = bench::NanosecondsOf([&] {
    while (afterTheEnd != 0 && p.frames < kLongestPlay) {
      const long start = bench::AllocationCount();
      game.engine.RunFrame(kFrame);
      const long made = bench::AllocationCount() - start;
      ++p.frames;
      p.allocations += made;
      p.allocatingFrames += made > 0;
      p.mostInAFrame = std::max(p.mostInAFrame, made);
      if (afterTheEnd < 0 && Over())
        afterTheEnd = kFramesAfterTheEnd;
      else if (afterTheEnd > 0)
        --afterTheEnd;
    }
  });
  p.ended = afterTheEnd == 0;
  return p;
}

void BM_PlayLevel(benchmark::State& state, const std::string& level) {
  Game& game = TheGame();
  if (!PlayOnce(game, level).ended) {
    state.SkipWithError("the level did not end");
    return;
  }
  Play total;
  for (auto _ : state) {
    const Play p = PlayOnce(game, level);
    state.SetIterationTime(p.playNs / 1e9);
    total.reloadNs += p.reloadNs;
    total.playNs += p.playNs;
    total.reloadAllocations += p.reloadAllocations;
    total.allocations += p.allocations;
    total.allocatingFrames += p.allocatingFrames;
    total.mostInAFrame = std::max(total.mostInAFrame, p.mostInAFrame);
    total.frames += p.frames;
    if (!p.ended) state.SkipWithError("the level did not end");
  }
  const double plays = static_cast<double>(state.iterations());
  const double frames = static_cast<double>(total.frames);
  state.counters["frames"] = frames / plays;
  state.counters["us_per_frame"] = total.playNs / frames / 1000;
  state.counters["allocations_per_frame"] = static_cast<double>(total.allocations) / frames;
  state.counters["allocating_frames"] = static_cast<double>(total.allocatingFrames) / plays;
  state.counters["most_in_a_frame"] = static_cast<double>(total.mostInAFrame);
  state.counters["reload_us"] = total.reloadNs / plays / 1000;
  state.counters["reload_allocations"] = static_cast<double>(total.reloadAllocations) / plays;
  // Game seconds per second of the process's time, the reload included.
  const double realTime = frames * kFrame / ((total.playNs + total.reloadNs) / 1e9);
  state.counters["x_real_time"] = realTime;
  char line[256];
  std::snprintf(line, sizeof line,
                "level %s: %.0f frames, %.2f us per frame, %ld allocations in %ld of %.0f played "
                "frames (most %ld), reload %.0f us and %.0f allocations, %.0fx real time",
                level.c_str(), frames / plays, total.playNs / frames / 1000, total.allocations,
                total.allocatingFrames, frames, total.mostInAFrame, total.reloadNs / plays / 1000,
                static_cast<double>(total.reloadAllocations) / plays, realTime);
  summaries.emplace_back(line);
  if (total.allocations != 0) state.SkipWithError("played frames allocated");
}

}  // namespace

int main(int argc, char** argv) {
  for (const std::string& level : bench::ShippedLevels())
    benchmark::RegisterBenchmark(("BM_PlayLevel/" + level).c_str(), BM_PlayLevel, level)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // On the error stream, so that a JSON report on the standard output stays whole.
  for (const std::string& line : summaries) std::fprintf(stderr, "%s\n", line.c_str());
  return 0;
}
