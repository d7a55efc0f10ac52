// The game in a browser: the profile folder in browser storage, the content from the page's data
// bundle, and the web host on the page's canvas. The page's tests and render benchmark reach it
// through the exported spoolrun_web_* functions.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "content/fields/sound_recipe_file.h"
#include "framework/ex_game_manager.h"
#include "framework/stored_keys.h"
#include "frontend/audio/game_audio.h"
#include "frontend/audio/mixer.h"
#include "frontend/audio/sound_bank.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/json_lines_app_events.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/profile_store.h"
#include "platform/storage/scoped_settings.h"
#include "platform/storage/sqlite_settings_store.h"
#include "player/player_controller.h"
#include "web/browser_storage.h"
#include "web/browser_settings_store.h"
#include "web/vibration_haptics.h"
#include "web/web_audio_output.h"
#include "web/web_host.h"

namespace sr {
namespace {

constexpr const char* kDataFolder = "/data";  // where the page's data bundle lands
constexpr const char* kCanvas = "#canvas";

// The settings rows read from the browser before the game starts.
MemorySettingsStore& StoredRows() {
  static MemorySettingsStore rows;
  return rows;
}
std::vector<char>& RowBuffer() {
  static std::vector<char> buffer;
  return buffer;
}

// The settings file an earlier version kept in the profile folder: its values become the rows of
// a new database once, and it is then renamed to settings.db.imported, never to be read again.
// One that is damaged is reported and left untouched, and this page plays from nothing without
// saving, as the desktop game does. False in that case.
bool TakeEarlierStore(MemorySettingsStore& rows, bool fresh) {
  namespace fs = std::filesystem;
  const fs::path file = fs::path(BrowserStorage::kProfileFolder) / kSettingsFileName;
  std::error_code ec;
  if (!fs::exists(file, ec)) return true;
  {
    SqliteSettingsStore::OpenResult opened = SqliteSettingsStore::Open(file);
    if (!opened) {
      LogError(opened.message);
      StoredRows().DeleteAll();
      BrowserStorage::Note("The progress saved by an earlier version is damaged and was left as "
                           "it was: this game is not saved.");
      rows.DeleteAll();
      return false;
    }
    if (fresh)
      opened.store->values().ForEach(
          [&rows](std::string_view key, const SettingsStore::Value& value) { rows.Set(key, value); });
  }
  fs::rename(file, fs::path(file) += ".imported", ec);
  BrowserStorage::SaveFolder();
  return true;
}

// clang-format off
// Browsers may clear a site's storage when space runs short unless it is marked persistent.
EM_JS(void, AskToKeepStorage, (), {
  if (!navigator.storage || !navigator.storage.persist) return;
  navigator.storage.persisted()
    .then((kept) => kept || navigator.storage.persist())
    .then((kept) => { Module.spoolrunStorageKept = kept; })
    .catch(() => {});
});
// clang-format on

// Everything a running page holds, in the order it must be built and torn down.
struct WebGame {
  // `carried`: the values of an earlier version's store, which go to the database in one commit.
  explicit WebGame(const MemorySettingsStore& carried) : store(StoredRows()) {
    SettingsStore::Batch all(store);
    carried.ForEach([this](std::string_view key, const SettingsStore::Value& value) {
      store.Set(key, value);
    });
  }
  BrowserSettingsStore store;
  ScopedSettings useStore{store};
  // First made, last gone: the services below are current in it while they live.
  Engine engine;
  VibrationHaptics haptics;
  JsonLinesAnalytics analytics{BrowserStorage::kProfileFolder};
  JsonLinesAppEvents appEvents{BrowserStorage::kProfileFolder};
  ScopedService<HapticsService> useHaptics{haptics};
  ScopedService<AnalyticsService> useAnalytics{analytics};
  ScopedService<AppEventService> useAppEvents{appEvents};
  // The game's sounds, synthesised at start, mixed and played through Web Audio; the mixer follows
  // the SOUND toggle.
  SoundBank bank{LoadSoundRecipes(DataFolder())};
  // A page has no worker for it: the clips are made as the page starts, before its first frame,
  // and each world's music the first time it plays.
  bool soundsMade = (bank.MakeClips(), true);
  Mixer mixer;
  GameAudio audio{mixer, bank};
  WebAudioOutput output{mixer};
  ScopedService<SoundService> useSounds{audio};
  // Settings are committed as they are written; the folder's logs when the page is hidden, which
  // may be the last the page hears before it is closed.
  WebHost host{engine, kCanvas, [this](float seconds) { AfterFrame(seconds); },
               [] { BrowserStorage::SaveFolder(); }};

  int firstCounter = store.GetInt(stored::kLevel.key);
  bool askedToKeep = false;

  // A won level (the counter moved on) is the moment to ask the browser to keep the storage
  // through a clean-up.
  void AfterFrame(float seconds) {
    audio.Update(seconds);
    haptics.Flush(emscripten_get_now());
    if (!askedToKeep && store.GetInt(stored::kLevel.key) > firstCounter) {
      askedToKeep = true;
      AskToKeepStorage();
    }
  }
};

std::unique_ptr<WebGame> game;

// clang-format off
// The page's own handlers: it hides its loading text, or shows why the game cannot run.
EM_JS(void, TellPageStarted, (), { Module.spoolrunStarted(); });
EM_JS(void, TellPageFailed, (const char* why), { Module.spoolrunFailed(UTF8ToString(why)); });
// clang-format on

// The game's services as the native benchmark has them: none installed, each the silent one; the
// player's logs hear nothing of a benchmark's plays.
struct NoServices {
  HapticsService* haptics = SetCurrentHaptics(nullptr);
  AnalyticsService* analytics = SetCurrentAnalytics(nullptr);
  AppEventService* appEvents = SetCurrentAppEvents(nullptr);
  SoundService* sounds = SetCurrentSounds(nullptr);
  FeedbackService* feedback = SetCurrentFeedback(nullptr);
  NoServices() = default;
  NoServices(const NoServices&) = delete;
  NoServices& operator=(const NoServices&) = delete;
  ~NoServices() {
    SetCurrentHaptics(haptics);
    SetCurrentAnalytics(analytics);
    SetCurrentAppEvents(appEvents);
    SetCurrentSounds(sounds);
    SetCurrentFeedback(feedback);
  }
};

bool Over() {
  const EX_GameManager* gm = EX_GameManager::Instance();
  return gm &&
         (gm->state == EX_GameManager::STATE::Win || gm->state == EX_GameManager::STATE::Lose);
}

// Plays `level` as the native game-frame benchmark plays it: on a store of its own (a fresh one
// when `fresh`, else the one of the last call, whose level counter the wins move on, as in one
// run of that benchmark) with that level alone in the level order, reloaded, started, and run
// until it ends and two seconds on, without drawing or services. Then the player's own level
// comes back.
// Microseconds per frame; the frames in `frames`.
double TimeLevel(WebGame& g, int level, bool fresh, long& frames) {
  constexpr float kFrame = 1.0f / 60.0f;
  constexpr long kAfterTheEnd = 120, kLongest = 60 * 600;
  static std::unique_ptr<MemorySettingsStore> own;
  if (fresh || !own) own = std::make_unique<MemorySettingsStore>();
  double microseconds = 0;
  frames = 0;
  {
    own->SetString("levels", std::to_string(level));
    ScopedSettings use{*own};
    NoServices none;
    LogCapture quiet;
    g.engine.ReloadScene();
    g.engine.RunFrame(kFrame);
    g.engine.RunFrame(kFrame);
    if (EX_GameManager* gm = EX_GameManager::Instance()) gm->StartGame();
    long after = -1;
    const double start = emscripten_get_now();
    while (after != 0 && frames < kLongest) {
      g.engine.RunFrame(kFrame);
      ++frames;
      if (after < 0 && Over())
        after = kAfterTheEnd;
      else if (after > 0)
        --after;
    }
    microseconds = (emscripten_get_now() - start) * 1000.0 / static_cast<double>(frames);
  }
  g.engine.ReloadScene();
  return microseconds;
}

}  // namespace
}  // namespace sr

extern "C" {

// Room for one row's key and text, which the page copies in before spoolrun_web_storage_row.
EMSCRIPTEN_KEEPALIVE char* spoolrun_web_storage_buffer(int bytes) {
  sr::RowBuffer().resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0) + 1);
  return sr::RowBuffer().data();
}

// One settings row read from the browser: its type (0 int, 1 float bits, 2 text), its number, and
// its key and text in the buffer. A row of another shape is left out.
EMSCRIPTEN_KEEPALIVE void spoolrun_web_storage_row(int type, double number, int keyBytes,
                                                   int textBytes) {
  using namespace sr;
  const std::vector<char>& buffer = RowBuffer();
  if (keyBytes < 0 || textBytes < 0 ||
      static_cast<std::size_t>(keyBytes) + static_cast<std::size_t>(textBytes) > buffer.size())
    return;
  const std::string_view key(buffer.data(), static_cast<std::size_t>(keyBytes));
  if (type == 0 && number >= INT32_MIN && number <= INT32_MAX) {
    StoredRows().SetInt(key, static_cast<int>(number));
  } else if (type == 1 && number >= 0 && number <= UINT32_MAX) {
    const auto bits = static_cast<std::uint32_t>(number);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    StoredRows().SetFloat(key, f);
  } else if (type == 2) {
    StoredRows().SetString(key, std::string_view(buffer.data() + keyBytes,
                                                 static_cast<std::size_t>(textBytes)));
  }
}

// The rows are read: `keeping` says whether this page saves (BrowserStorage::Keeping), `fresh`
// whether the browser's database was new.
EMSCRIPTEN_KEEPALIVE void spoolrun_web_storage_ready(int keeping, int fresh) {
  using namespace sr;
  const bool owner = keeping == static_cast<int>(BrowserStorage::Keeping::Saving);
  MemorySettingsStore carried;
  if (owner && !TakeEarlierStore(carried, fresh != 0)) BrowserStorage::KeepNothing();
  game = std::make_unique<WebGame>(carried);
  game->output.Open();
  SetDataFolder(kDataFolder);
  InstallGame(game->engine);
  game->engine.LoadScene(0);
  std::string error;
  if (!game->host.Open(error)) {
    LogError("the game cannot draw on this page: " + error);
    TellPageFailed(error.c_str());
    return;
  }
  // Nothing new shows while a commit is under way: a won level is stored before its panel shows.
  game->host.HoldWhile([] { return BrowserStorage::Holding(); });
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

// Microseconds per frame of the game itself over a whole play of level `level`, and the frames
// played, as JSON (the web benchmark, beside the native one); `fresh` starts a new store.
EMSCRIPTEN_KEEPALIVE const char* spoolrun_web_time_level(int level, int fresh) {
  static char text[96];
  long frames = 0;
  const double us = sr::game ? sr::TimeLevel(*sr::game, level, fresh != 0, frames) : -1;
  std::snprintf(text, sizeof text, "{\"us\":%.4f,\"frames\":%ld}", us, frames);
  return text;
}

// The render scale on (1) or off (0).
EMSCRIPTEN_KEEPALIVE void spoolrun_web_render_scale(int on) {
  if (sr::game) sr::game->host.UseRenderScale(on != 0);
}

// The running game as JSON: the level number, the game state, frames run and the runner's x.
EMSCRIPTEN_KEEPALIVE const char* spoolrun_web_status() {
  using namespace sr;
  static char text[256];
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
                "{\"running\":true,\"level\":%d,\"state\":\"%s\",\"frames\":%ld,\"runnerX\":%.4f,"
                "\"paused\":%s,\"pixelRatio\":%.4f,\"drawn\":%ld}",
                EX_GameManager::LevelNumber(), state, game->engine.time().frameCount,
                static_cast<double>(x), game->host.paused() ? "true" : "false",
                game->host.pixelRatio(), game->host.drawnFrame());
  return text;
}

}  // extern "C"

int main() {
  sr::BrowserStorage::Load();
  return 0;
}
