// The real game, headless: an engine with the shipped content installed, a fresh in-memory
// settings store (or a given one) and recording services. Tests load scene 0 and run frames.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/services/analytics_recorder.h"
#include "platform/services/app_event_recorder.h"
#include "platform/services/haptics_recorder.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "platform/ui/button.h"

namespace sr {

inline std::filesystem::path ShippedData() {
  return std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "data";
}

// The <name>s of the shipped data/Levels/Level_<name>.json, sorted.
std::vector<std::string> ShippedLevelNames();

// Clicks an on-screen control as a host does: queued in the current engine's input and run at the
// start of one frame of 1/60 s. False, with no frame run, when the control has no button or its
// button would not take the click (hidden, not interactable).
inline bool ClickInFrame(GameObject* control) {
  Button* button = control ? control->Get<Button>() : nullptr;
  if (!button || !button->interactable || !button->isActiveAndEnabled()) return false;
  Engine& engine = Engine::Current();
  engine.input().Click(*button);
  engine.RunFrame(1.0f / 60);
  return true;
}

class GameWorld {
 public:
  explicit GameWorld(SettingsStore* store = nullptr, std::filesystem::path data = ShippedData())
      : settings_(store ? *store : memory_) {
    SetDataFolder(std::move(data));
    InstallGame(engine);
  }

  // Loads scene 0 and runs its first frame (before-first-frame steps).
  void Start() {
    engine.LoadScene(0);
    host.RunFrames(1);
  }
  // Loads scene 0 without level content, for tests that place every element themselves.
  void StartWithoutLevel() {
    Settings().SetString("levels", "none");  // names no level file: the level is left empty
    LogCapture quiet;                        // the missing level is reported, as designed
    Start();
  }
  void Frames(long n, const HeadlessHost::Script& script = {}) { host.RunFrames(n, script); }
  void Seconds(float s, const HeadlessHost::Script& script = {}) { host.RunSeconds(s, script); }

  MemorySettingsStore memory_;
  ScopedSettings settings_;
  Engine engine;  // made before the services that are current in it
  HapticsRecorder haptics;
  AnalyticsRecorder analytics;
  AppEventRecorder appEvents{true};
  ScopedService<HapticsService> useHaptics{haptics};
  ScopedService<AnalyticsService> useAnalytics{analytics};
  ScopedService<AppEventService> useAppEvents{appEvents};
  HeadlessHost host{engine};
};

}  // namespace sr
