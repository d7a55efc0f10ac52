// Building scene 0 with Level_1 from the shipped content, and reloading it.
#include <benchmark/benchmark.h>

#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"

namespace {

struct Game {
  Game() {
    sr::SetDataFolder(std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data");
    sr::InstallGame(engine);
  }
  // Declaration order matters: the store must exist before `use` takes it, and the engine,
  // declared last, is destroyed first, while the settings and log capture are still in place.
  sr::MemorySettingsStore store;
  sr::ScopedSettings use{store};
  sr::LogCapture quiet;
  sr::Engine engine;
};

// Setting up and tearing down the whole Game falls inside the timed loop, so the figure covers
// more than LoadScene.
void BM_BuildScene0(benchmark::State& state) {
  for (auto _ : state) {
    Game game;
    game.engine.LoadScene(0);
    benchmark::DoNotOptimize(game.engine.scene().objectCount());
  }
}
BENCHMARK(BM_BuildScene0)->Unit(benchmark::kMicrosecond);

void BM_ReloadScene0(benchmark::State& state) {
  Game game;
  game.engine.LoadScene(0);
  // The first load stays untimed; each iteration then pays for a reload plus one 1/60 s frame.
  for (auto _ : state) {
    game.engine.ReloadScene();
    game.engine.RunFrame(1.0f / 60.0f);
  }
  state.counters["objects"] = static_cast<double>(game.engine.scene().objectCount());
}
BENCHMARK(BM_ReloadScene0)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
