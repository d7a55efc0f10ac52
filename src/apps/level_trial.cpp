/*
 * Plays one level from a chosen place and gathers the outcome, in two ways that share the same
 * start helpers. RunBot does it all in one call: a second engine, its own store and services, and
 * a Simulation played to its end. A run by hand goes step by step: Begin sets the start, After is
 * called once a frame to settle, place the runner, click start and then sample the path, and the
 * run closes in Finish when the watch sees its end or Stop is called.
 */
#include "apps/level_trial.h"

#include <cstdio>

#include "apps/simulation.h"
#include "content/fields/data_folder.h"
#include "content/fields/game_config.h"
#include "content/prefabs/game_scene.h"
#include "economy_ui/level_goal.h"
#include "editor/level_override.h"
#include "framework/dp_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/engine.h"
#include "platform/services/analytics_recorder.h"
#include "platform/services/app_event_recorder.h"
#include "platform/services/feedback_recorder.h"
#include "platform/services/haptics_recorder.h"
#include "platform/services/scoped_service.h"
#include "platform/services/sound_recorder.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/scoped_settings.h"
#include "platform/ui/button.h"
#include "player/player_controller.h"

namespace sr {

namespace {

// Frames the start screen gets before a run by hand starts: its first steps have run by then.
constexpr long kHandSettleFrames = 2;

// The services of a headless run inside the window program: nothing it does reaches the
// player's speakers, haptics, logs or screen.
struct SilentServices {
  // The recorders come before the scopes that make them current, so they outlive them.
  HapticsRecorder haptics;
  AnalyticsRecorder analytics;
  AppEventRecorder appEvents;
  SoundRecorder sounds;
  FeedbackRecorder feedback;
  ScopedService<HapticsService> useHaptics{haptics};
  ScopedService<AnalyticsService> useAnalytics{analytics};
  ScopedService<AppEventService> useAppEvents{appEvents};
  ScopedService<SoundService> useSounds{sounds};
  ScopedService<FeedbackService> useFeedback{feedback};
};

// Begins with the built-in order, which stands when game.json does not load.
std::string LevelOrder(const std::filesystem::path& dataFolder) {
  GameConfig config;
  std::string order = DPManager::kDefaultLevels;
  if (config.Load(dataFolder)) config.Section("DPManager").Read("Levels", order);
  return order;
}

}  // namespace

// The buffer bounds the line to 159 characters, so a long load error is cut short. Nine of 15
// walls with two stars gives "won: 9 of 15 walls broken, 2 stars"; an end without a wording of its
// own, such as "stopped", is shown as it is.
std::string LevelTrial::Result::Summary() const {
  const LevelRecord& r = record;
  char text[160];
  if (r.end == "won")
    std::snprintf(text, sizeof text, "won: %d of %d walls broken, %d star%s", r.wallsBroken,
                  r.walls, stars, stars == 1 ? "" : "s");
  else if (r.end == "lost")
    std::snprintf(text, sizeof text, "lost to %s", r.lostTo.empty() ? "?" : r.lostTo.c_str());
  else if (r.end == "error")
    std::snprintf(text, sizeof text, "did not load: %s", r.error.c_str());
  else
    std::snprintf(text, sizeof text, "%s", r.end.c_str());
  return text;
}

// The stored level is an index counted from 0: in the order 3, 5, 7 the level named "5" is stored
// as 1. A name that occurs twice gets its first place.
void LevelTrial::StartProfile(SettingsStore& store, const std::string& levelName,
                              const std::filesystem::path& dataFolder) {
  const std::vector<std::string> order = EX_LevelManager::SplitLevelOrder(LevelOrder(dataFolder));
  for (std::size_t k = 0; k < order.size(); ++k)
    if (order[k] == levelName) {
      store.SetInt(stored::kLevel.key, static_cast<int>(k));
      return;
    }
  // For a level outside the order, the stored order is replaced by this one name, so index 0 leads
  // to it.
  store.SetString(stored::kLevels.key, levelName);
  store.SetInt(stored::kLevel.key, 0);
}

void LevelTrial::PlaceRunner(float z) {
  EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm || !gm->player) return;
  Transform& runner = gm->player->transform();
  const Vec3 at = runner.position();
  // Written as a negated test so that a z that is not a number also returns here. The runner is
  // never moved back.
  if (!(z > at.z)) return;
  runner.position({at.x, at.y, z});
  // The rig moves by the same distance, which keeps the view of the runner as it was: from z 2 to
  // z 50 both go 48 ahead.
  if (EX_CameraManager* camera = EX_CameraManager::Instance(); camera && camera->CameraParent)
    camera->CameraParent->position(camera->CameraParent->position() + Vec3(0, 0, z - at.z));
}

// Finds the button by the operation bound to its click and not by its name, and passes over one
// that cannot be pressed at the moment.
Button* LevelTrial::StartControl() {
  for (Button* button : CurrentScene().FindAll<Button>())
    for (const Button::Binding& b : button->onClick)
      if (b.operation == "StartGame" && button->interactable) return button;
  return nullptr;
}

LevelTrial::Result LevelTrial::RunBot(const std::string& levelName, const std::string& text,
                                      float fromZ, const Bot& bot,
                                      const std::filesystem::path& dataFolder) {
  // Store and scope stand outside the inner block, so they are in place before the engine is made
  // and still there when it goes.
  MemorySettingsStore store;
  ScopedSettings useStore(store);
  StartProfile(store, levelName, dataFolder);
  Result result;
  {
    // An engine of its own: its loader, data folder and services go with it, and the window's
    // engine keeps its own.
    Engine engine(bot.seed);
    SilentServices silent;
    SetDataFolder(dataFolder);
    InstallGame(engine);
    // Must exist before the scene loads, so that the edited text is read in place of the level's
    // file. The lambda refers to the caller's text, which lives as long as this call.
    const LevelOverride edited("Levels/Level_" + levelName, [&text] { return text; });
    engine.LoadScene(0);
    SimReport report;
    Simulation::Options options;
    options.bot = bot.mode;
    options.seed = bot.seed;
    options.frameCap = Simulation::kLevelFrames;
    long frame = 0;
    bool ended = false;
    options.beforeStart = [fromZ] { PlaceRunner(fromZ); };
    // The path ends where the run did: the sim goes on to the next level's start screen after a
    // win, where the runner stands at the start again.
    options.afterFrame = [&] {
      const EX_GameManager* gm = EX_GameManager::Instance();
      if (!gm || !gm->player || ended) return;
      using State = EX_GameManager::STATE;
      const bool over = gm->state == State::Win || gm->state == State::Lose;
      // The counter moves only in state Play, so points are taken at play frames 0, 6, 12 and so
      // on, and the frame that wins or loses adds the last one whatever its number.
      if (over || (gm->state == State::Play && frame++ % kSampleEvery == 0))
        result.path.push_back(gm->player->transform().position());
      ended = over;
    };
    Simulation sim(engine, report, options, nullptr);
    (void)sim.Play();
    if (!report.levels.empty()) result.record = report.levels.front();
    // Worked out inside the block, while the engine of the run still exists.
    if (result.record.end == "won")
      result.stars = LevelGoal::StarsFor(result.record.wallsBroken, LevelGoal::Par());
  }
  result.fromZ = fromZ;
  return result;
}

void LevelTrial::Begin(float fromZ) {
  result_ = Result{};
  result_.fromZ = fromZ;
  frames_ = 0;
  started_ = done_ = false;
}

// With kHandSettleFrames at 2, the first call only counts and observes, the second places the
// runner and clicks start, and sampling begins with the third.
void LevelTrial::After(Engine& engine) {
  if (done_) return;
  ++frames_;
  // Observed during the settling frames too, so the watch has listed the scene's gates and stacks
  // before the runner is moved.
  watch_.Observe();
  if (!started_) {
    if (frames_ < kHandSettleFrames) return;
    PlaceRunner(result_.fromZ);
    if (Button* start = StartControl()) engine.input().Click(*start);
    started_ = true;
    return;
  }
  Sample(false);
  if (watch_.ended()) Finish();
}

// The frame count includes the settling frames, so points fall on calls 6, 12, 18 while the state
// is Play. `always` passes over both conditions, for the closing point.
void LevelTrial::Sample(bool always) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  if (!gm || !gm->player) return;
  if (always || (gm->state == EX_GameManager::STATE::Play && frames_ % kSampleEvery == 0))
    result_.path.push_back(gm->player->transform().position());
}

void LevelTrial::Stop() {
  if (done_) return;
  // The watch has to close its record before Finish copies it. When no run has begun yet there is
  // nothing to close, and the result keeps an empty record.
  watch_.Stop("stopped");
  Finish();
}

// Takes the final place first, then marks the run done, after which After and Stop do nothing
// until the next Begin.
void LevelTrial::Finish() {
  Sample(true);
  done_ = true;
  if (!report_.levels.empty()) result_.record = report_.levels.back();
  if (result_.record.end == "won")
    result_.stars = LevelGoal::StarsFor(result_.record.wallsBroken, LevelGoal::Par());
}

}  // namespace sr
