// One frame of the real game while it plays Level_1: the runner running, the character firing,
// shots hitting gates. Reports time and allocations per frame.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "content/data_folder.h"
#include "content/game_scene.h"
#include "framework/ex_game_manager.h"
#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

namespace {

void BM_PlayingFrame(benchmark::State& state) {
  sr::MemorySettingsStore store;
  sr::ScopedSettings use(store);
  sr::LogCapture quiet;
  sr::SetDataFolder(std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data");
  sr::Engine engine;
  sr::InstallGame(engine);
  engine.LoadScene(0);
  engine.RunFrame(1.0f / 60.0f);
  sr::EX_GameManager::Instance()->StartGame();
  for (int i = 0; i < 60; ++i) engine.RunFrame(1.0f / 60.0f);

  long frames = 0;
  long reloadAllocations = 0;
  const long before = bench::AllocationCount();
  for (auto _ : state) {
    // Replay the first seconds of the level so every iteration plays, not idles at the end.
    if (frames > 0 && frames % 600 == 0) {
      state.PauseTiming();
      const long reloadStart = bench::AllocationCount();
      engine.ReloadScene();
      engine.RunFrame(1.0f / 60.0f);
      sr::EX_GameManager::Instance()->StartGame();
      reloadAllocations += bench::AllocationCount() - reloadStart;
      state.ResumeTiming();
    }
    engine.RunFrame(1.0f / 60.0f);
    ++frames;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::AllocationCount() - before - reloadAllocations) /
      static_cast<double>(frames);
}
BENCHMARK(BM_PlayingFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
