// One frame of the window's drawing while the heaviest shipped level plays, at 1280 x 720 in an
// offscreen SDL2 window (llvmpipe where there is no GPU): the world, its labels, the feedback and
// the HUD, finished on the GPU. Each iteration also times a clear-only frame of the same size, the
// floor of what any frame costs on this GL; the two alternate, so drift on a shared machine hits
// both alike. Reports ms per frame, the floor and their ratio (each as min, median and max of
// five repetitions), shapes drawn and draw calls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "framework/ex_game_manager.h"
#include "frontend/draw/game_view.h"
#include "frontend/draw/gl_api.h"
#include "frontend/hud/hud_font.h"
#include "frontend/draw/screen_fit.h"
#include "paired_timing.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "platform/storage/settings_store.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60.0f;

using Clock = std::chrono::steady_clock;

std::filesystem::path Data() {
  return std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data";
}

// A level of the shipped game in its own in-memory profile, loaded and one frame in.
struct PlayedLevel {
  explicit PlayedLevel(const std::string& name) {
    sr::Settings().SetString("levels", name);
    sr::SetDataFolder(Data());
    sr::InstallGame(engine);
    engine.LoadScene(0);
    engine.RunFrame(kFrame);
  }
  sr::MemorySettingsStore store;
  sr::ScopedSettings use{store};
  sr::Engine engine;
};

// The level whose first frame draws the most shapes.
std::string HeaviestLevel() {
  std::string best;
  std::size_t most = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Data() / "Levels")) {
    const std::string file = entry.path().filename().string();
    if (file.rfind("Level_", 0) != 0 || entry.path().extension() != ".json") continue;
    const std::string name = file.substr(6, file.size() - 11);
    PlayedLevel level(name);
    sr::WorldDrawList world;
    world.Collect(level.engine.scene());
    if (world.shapes().size() > most) {
      most = world.shapes().size();
      best = name;
    }
  }
  return best;
}

struct Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  ImFont* font = nullptr;

  bool Open() {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl = SDL_CreateWindow("render bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (!sdl || !(context = SDL_GL_CreateContext(sdl))) return false;
    SDL_GL_MakeCurrent(sdl, context);
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    font = sr::LoadHudFont(io);
    return ImGui_ImplSDL2_InitForOpenGL(sdl, context) &&
           ImGui_ImplOpenGL3_Init("#version 330 core");
  }
  ~Window() {
    if (ImGui::GetCurrentContext()) {
      ImGui_ImplOpenGL3_Shutdown();
      ImGui_ImplSDL2_Shutdown();
      ImGui::DestroyContext();
    }
    if (context) SDL_GL_DeleteContext(context);
    if (sdl) SDL_DestroyWindow(sdl);
    SDL_Quit();
  }
};

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_WindowFrame(benchmark::State& state) {
  sr::LogCapture quiet;
  const std::string level = HeaviestLevel();
  Window window;
  if (!window.Open()) {
    state.SkipWithError("no OpenGL 3.3 context (offscreen SDL2 video)");
    return;
  }
  PlayedLevel played(level);
  sr::Engine& engine = played.engine;
  sr::EX_GameManager::Instance()->StartGame();

  sr::GameView view;
  std::string error;
  if (!view.Init(sr::GlslDialect::Desktop330, window.font, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const sr::ScreenFit fit({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  engine.screen = {static_cast<int>(fit.screen().x), static_cast<int>(fit.screen().y)};

  double frameSeconds = 0, floorSeconds = 0;
  long frames = 0;
  for (auto _ : state) {
    // The game moves on untimed; a finished level starts again.
    const sr::EX_GameManager* game = sr::EX_GameManager::Instance();
    if (!game || game->state != sr::EX_GameManager::STATE::Play) {
      engine.ReloadScene();
      engine.RunFrame(kFrame);
      sr::EX_GameManager::Instance()->StartGame();
    }
    engine.RunFrame(kFrame);

    const auto floorStart = Clock::now();
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFinish();
    floorSeconds += Since(floorStart);

    const auto start = Clock::now();
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    view.Draw(engine.scene(), fit, {static_cast<float>(kWidth), static_cast<float>(kHeight)},
              kFrame, *ImGui::GetBackgroundDrawList());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    glFinish();
    const double seconds = Since(start);
    frameSeconds += seconds;
    state.SetIterationTime(seconds);
    ++frames;
  }
  const double n = static_cast<double>(std::max(frames, 1L));
  state.counters["frame_ms"] = 1e3 * frameSeconds / n;
  state.counters["clear_floor_ms"] = 1e3 * floorSeconds / n;
  state.counters["ratio_to_floor"] = frameSeconds / std::max(floorSeconds, 1e-12);
  state.counters["shapes_drawn"] = view.renderer().drawnShapes();
  state.counters["draw_calls"] = view.renderer().drawCalls();
  state.counters["triangles"] = static_cast<double>(view.renderer().drawnTriangles());
  state.SetLabel("Level_" + level + ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}
BENCHMARK(BM_WindowFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(400)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::Repeated(b); });

}  // namespace

BENCHMARK_MAIN();
