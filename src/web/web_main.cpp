// The game in a browser: the profile folder in browser storage, the content from the page's data
// bundle, and the web host on the page's canvas. The page's tests and render benchmark reach it
// through the exported spoolrun_web_* functions.
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "content/data_folder.h"
#include "content/game_scene.h"
#include "framework/ex_game_manager.h"
#include "frontend/game_audio.h"
#include "frontend/mixer.h"
#include "frontend/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/json_lines_app_events.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/profile_store.h"
#include "platform/storage/scoped_settings.h"
#include "player/player_controller.h"
#include "web/browser_storage.h"
#include "web/synced_settings_store.h"
#include "web/vibration_haptics.h"
#include "web/web_audio_output.h"
#include "web/web_host.h"

namespace sr {
namespace {

constexpr const char* kDataFolder = "/data";  // where the page's data bundle lands
constexpr const char* kCanvas = "#canvas";

// Everything a running page holds, in the order it must be built and torn down.
struct WebGame {
  std::unique_ptr<SettingsStore> file = OpenProfileStore(BrowserStorage::kProfileFolder);
  SyncedSettingsStore store{*file};
  ScopedSettings useStore{store};
  VibrationHaptics haptics;
  JsonLinesAnalytics analytics{BrowserStorage::kProfileFolder};
  JsonLinesAppEvents appEvents{BrowserStorage::kProfileFolder};
  ScopedService<HapticsService> useHaptics{haptics};
  ScopedService<AnalyticsService> useAnalytics{analytics};
  ScopedService<AppEventService> useAppEvents{appEvents};
  // The game's sounds, synthesised at start, mixed and played through Web Audio; the mixer follows
  // the SOUND toggle.
  SoundBank bank;
  Mixer mixer;
  GameAudio audio{mixer, bank};
  WebAudioOutput output{mixer};
  ScopedService<SoundService> useSounds{audio};
  Engine engine;
  WebHost host{engine, kCanvas, [this](float seconds) { AfterFrame(seconds); },
               [this] { SaveAll(); }};

  void AfterFrame(float seconds) {
    audio.Update(seconds);
    SaveWrites();
  }

  // Every frame's stored writes go to the browser's storage together.
  void SaveWrites() {
    if (store.TakeWrites()) BrowserStorage::Save();
  }
  // The whole folder, logs included, before the page may be closed.
  void SaveAll() {
    (void)store.TakeWrites();
    BrowserStorage::Save();
  }
};

std::unique_ptr<WebGame> game;

// clang-format off
// The page's own handlers: it hides its loading text, or shows why the game cannot run.
EM_JS(void, TellPageStarted, (), { Module.spoolrunStarted(); });
EM_JS(void, TellPageFailed, (const char* why), { Module.spoolrunFailed(UTF8ToString(why)); });
// clang-format on

}  // namespace
}  // namespace sr

extern "C" {

EMSCRIPTEN_KEEPALIVE void spoolrun_web_storage_ready(int /*persistent*/) {
  using namespace sr;
  game = std::make_unique<WebGame>();
  game->output.Open();
  InstallGame(game->engine);
  game->engine.LoadScene(0);
  std::string error;
  if (!game->host.Open(error)) {
    LogError("the game cannot draw on this page: " + error);
    TellPageFailed(error.c_str());
    return;
  }
  game->host.Start();
  TellPageStarted();
}

// Runs `frames` frames of 1/60 s at once, without drawing.
EMSCRIPTEN_KEEPALIVE void spoolrun_web_advance(int frames) {
  if (sr::game) sr::game->host.Advance(frames);
}

// Mean milliseconds of drawing one frame, over `frames` frames.
EMSCRIPTEN_KEEPALIVE double spoolrun_web_time_draws(int frames) {
  return sr::game ? sr::game->host.TimeDraws(frames) : -1;
}

// Mean microseconds of one frame of the game itself, over `frames` frames (no drawing).
EMSCRIPTEN_KEEPALIVE double spoolrun_web_time_frames(int frames) {
  if (!sr::game) return -1;
  const double start = emscripten_get_now();
  sr::game->host.Advance(frames);
  return (emscripten_get_now() - start) * 1000.0 / (frames > 0 ? frames : 1);
}

// The running game as JSON: the level number, the game state, frames run and the runner's x.
EMSCRIPTEN_KEEPALIVE const char* spoolrun_web_status() {
  using namespace sr;
  static char text[160];
  if (!game) return "{\"running\":false}";
  // Looked up, not through Instance(), which would make a manager where the scene has none.
  const EX_GameManager* gm = CurrentScene().FindFirstActive<EX_GameManager>();
  const char* state = !gm                                        ? "none"
                      : gm->state == EX_GameManager::STATE::Play ? "play"
                      : gm->state == EX_GameManager::STATE::Win  ? "win"
                      : gm->state == EX_GameManager::STATE::Lose ? "lose"
                                                                 : "pause";
  float x = 0;
  if (gm && gm->player) x = gm->player->transform().position().x;
  std::snprintf(text, sizeof text,
                "{\"running\":true,\"level\":%d,\"state\":\"%s\",\"frames\":%ld,\"runnerX\":%.4f}",
                EX_GameManager::LevelNumber(), state, game->engine.time().frameCount,
                static_cast<double>(x));
  return text;
}

}  // extern "C"

int main() {
  sr::SetDataFolder(sr::kDataFolder);
  sr::BrowserStorage::Load();
  return 0;
}
