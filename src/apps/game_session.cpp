/*
 * Turns a parsed command line into one run of the game and an exit status. RunGame has the output
 * files checked, then goes to RunPlay when the command is play and a driver was given, and to
 * RunSim otherwise. Both put a settings store in place before they make the engine, and make the
 * profile's services current before StartGame loads scene 0, so that the scene starts on the right
 * profile. A recording is described after that load but before the first frame is played, and
 * written once the run is over.
 */
#include "apps/game_session.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>

#include "apps/output_files.h"
#include "apps/sim_plot.h"
#include "apps/sim_recording.h"
#include "apps/sim_report.h"
#include "apps/simulation.h"
#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "economy_ui/ex_incremental_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/input_recording.h"
#include "platform/core/log.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/json_lines_app_events.h"
#include "platform/services/json_lines_haptics.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/memory_settings_store.h"
#include "platform/storage/profile_lock.h"
#include "platform/storage/profile_store.h"
#include "platform/storage/scoped_settings.h"
#include "player/player_controller.h"

namespace sr {

namespace {

// The services of a profile folder: logs of haptics, analytics and app events, current in the
// running engine.
struct ProfileServices {
  // Opens the three logs on the same folder. Make this after the engine it is to serve, since the
  // scopes below act on the engine that is running then.
  explicit ProfileServices(const std::filesystem::path& folder)
      : haptics(folder), analytics(folder), appEvents(folder) {}
  JsonLinesHaptics haptics;
  JsonLinesAnalytics analytics;
  JsonLinesAppEvents appEvents;
  // The scopes stand after the logs on purpose: members are destroyed in reverse order, so each
  // scope ends while the log it refers to still exists.
  ScopedService<HapticsService> useHaptics{haptics};
  ScopedService<AnalyticsService> useAnalytics{analytics};
  ScopedService<AppEventService> useAppEvents{appEvents};
};

// Takes the lock of the profile in `folder` into `lock`: one running game per profile, since a
// second would write over the first one's progress. False, after saying so, when another running
// game holds it or it cannot be locked (nothing would keep a second game off it).
bool OwnProfile(const std::filesystem::path& folder, std::optional<ProfileLock>& lock) {
  // The lock is built inside the caller's optional, so the profile stays held until the caller's
  // own scope ends and not just for this check.
  lock.emplace(folder);
  if (lock->state() == ProfileLock::State::Busy) {
    std::fprintf(stderr,
                 "spoolrun: the profile %s is in use by another running game; close that game "
                 "first, or play on another profile with --profile DIR\n",
                 EscapeControlCharacters(folder.string()).c_str());
    return false;
  }
  if (lock->state() == ProfileLock::State::Unavailable) {
    std::fprintf(stderr,
                 "spoolrun: the profile %s cannot be locked (%s), so another game could write over "
                 "its progress; make the folder readable and writable, or play on another profile "
                 "with --profile DIR\n",
                 EscapeControlCharacters(folder.string()).c_str(),
                 EscapeControlCharacters(lock->reason()).c_str());
    return false;
  }
  return true;
}

// The game in `engine` on the command's data folder, scene 0 loaded.
void StartGame(Engine& engine, const CommandLine& cl) {
  // The folder has to be set before the scene loads, because the level is read from it. With none
  // on the command line, the folder already in force is used.
  if (cl.dataFolder) SetDataFolder(*cl.dataFolder);
  InstallGame(engine);
  engine.LoadScene(0);
}

// True only when the whole text is one number that fits T. The parse stops at the first character
// it cannot use, so "12x" ends short of the text's end, while an empty text or a number too large
// sets ec. For "12x" `out` already holds 12 when this returns false, so a caller must not go on
// with it.
template <class T>
bool ParseWhole(const std::string& text, T& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Asks the upgrade manager, so the scene has to be loaded first; without a manager the list is
// empty.
std::vector<std::string> UpgradeIds() {
  std::vector<std::string> ids;
  if (const EX_IncrementalManager* m = EX_IncrementalManager::Instance())
    for (const auto& inc : m->IncrementalList) ids.push_back(inc.ID);
  return ids;
}

// Prints the reason of a failure here, so the callers only have to turn false into their exit
// status.
bool Save(const InputRecording& recording, const std::filesystem::path& file) {
  std::string error;
  if (recording.Save(file, error)) return true;
  std::fprintf(stderr, "spoolrun: %s\n", error.c_str());
  return false;
}

// A sim plays in a fresh profile held in memory (a player's progress is never touched) unless a
// profile folder is named; a replay in a fresh one seeded from its recording.
int RunSim(const CommandLine& cl) {
  // Returns 2 when the input cannot be used and 1 when the run or its files fail. The stores and
  // the lock are declared ahead of the settings scope and the engine because locals are destroyed
  // in reverse: the engine goes first, then the scope, then the folder's store, and only then the
  // lock.
  InputRecording replay;
  std::map<std::string, std::string> run;
  MemorySettingsStore memory;
  std::optional<ProfileLock> lock;
  std::unique_ptr<SettingsStore> folderStore;
  std::optional<std::filesystem::path> servicesFolder;
  // A replay fills both the memory store and the run values from its recording, and takes no lock,
  // since it opens no profile folder even when one is named.
  if (cl.replay) {
    std::string error;
    if (!replay.Load(*cl.replay, error)) {
      std::fprintf(stderr, "spoolrun: %s\n", error.c_str());
      return 2;
    }
    if (!SimRecording::Restore(replay, memory, run, error)) {
      std::fprintf(stderr, "spoolrun: %s: %s\n", cl.replay->string().c_str(), error.c_str());
      return 2;
    }
  } else {
    // The run's settings as text, kept for the report and for a recording, from which a later
    // replay takes its seed and level count. "stored" says that the start level came from the
    // profile and not from the command line.
    run = {{"seed", std::to_string(cl.seed)},
           {"buy", cl.buy},
           {"bot", cl.bot},
           {"levels", std::to_string(cl.levels)},
           {"startLevel", cl.level ? std::to_string(*cl.level) : "stored"}};
    if (cl.profile) {
      const auto folder = ProfileFolder(cl.profile);
      // The lock comes before the store is opened, so a profile that another game holds is never
      // read or written here.
      if (!OwnProfile(folder, lock)) return 1;
      folderStore = OpenProfileStore(folder);
      servicesFolder = folder;
    }
  }
  SettingsStore& store = folderStore ? *folderStore : memory;
  ScopedSettings settings(store);
  // Has to be in the store before the scene loads. A replay skips it, so that the level restored
  // from the recording stands.
  if (cl.level && !cl.replay) stored::kLevel.WriteInt(store, *cl.level);

  // A recording is a file from outside: its run values are checked like the command line's.
  unsigned long long seed = cl.seed;
  // A value the recording lacks leaves the command line's one in force. The whole text must be a
  // number, so a level count of "3.5" is refused, and so is "0" for being below 1.
  int levels = cl.levels;
  if (const auto it = run.find("seed"); it != run.end() && !ParseWhole(it->second, seed)) {
    std::fprintf(stderr, "spoolrun: the recording's seed is not a whole number\n");
    return 2;
  }
  if (const auto it = run.find("levels");
      it != run.end() && (!ParseWhole(it->second, levels) || levels < 1)) {
    std::fprintf(stderr,
                 "spoolrun: the recording's level count is not a whole number of 1 or more\n");
    return 2;
  }
  Engine engine(seed);
  std::optional<ProfileServices> services;
  if (servicesFolder) services.emplace(*servicesFolder);
  StartGame(engine, cl);

  SimReport report;
  report.run = run;
  InputRecording recording;
  // Done before the first frame, while the store still holds the values this run starts from; a
  // replay restores its profile from them.
  if (cl.record) SimRecording::Describe(recording, run, store, UpgradeIds());
  Simulation::Options options;
  options.levels = levels;
  options.buy = cl.buy;
  // A bot name that is not known plays as Best instead of ending the run.
  options.bot = SimBot::ModeNamed(cl.bot).value_or(SimBot::Mode::Best);
  options.seed = seed;
  options.frameCap = cl.framesGiven ? cl.frames : Simulation::kLevelFrames;
  options.progress = true;
  Simulation sim(engine, report, options, cl.record ? &recording : nullptr);
  const bool ok = cl.replay ? sim.Replay(replay) : sim.Play();
  report.simulatedSeconds = engine.time().time;

  report.PrintTable(stdout);
  std::printf("spoolrun sim: %zu level(s), %s\n", report.levels.size(),
              report.AllWon() ? "all won" : "not all won");
  if (const LevelRecord* failed = report.LoadError())
    std::fprintf(stderr, "spoolrun: level %d did not load, so the sim stopped: %s\n", failed->level,
                 EscapeControlCharacters(failed->error).c_str());
  std::string error;
  bool written = true;
  // Each output is tried even when the one before it failed, so one bad path does not cost the
  // other files.
  if (cl.report && !report.WriteJson(*cl.report, error)) written = false;
  if (cl.plot && !SimPlot::Write(report, *cl.plot, error)) written = false;
  if (!written) std::fprintf(stderr, "spoolrun: %s\n", error.c_str());
  if (cl.record && !Save(recording, *cl.record)) written = false;
  // Zero needs all three: the sim went through, every asked file was written and each level was
  // won. A run that merely loses a level therefore exits with 1.
  return ok && written && report.AllWon() ? 0 : 1;
}

// A session on the player's profile, driven by a window host.
int RunPlay(const CommandLine& cl, const GameDriver& drive) {
  // The order of the locals is the order of ownership: lock, store, settings scope, engine,
  // services. Undone in reverse, the services leave while the engine still exists, and the lock is
  // released last.
  const auto profile = ProfileFolder(cl.profile);
  std::optional<ProfileLock> lock;
  if (!OwnProfile(profile, lock)) return 1;
  auto store = OpenProfileStore(profile);
  ScopedSettings settings(*store);
  Engine engine(cl.seed);
  ProfileServices services(profile);
  StartGame(engine, cl);
  InputRecording recording;
  if (cl.record)
    SimRecording::Describe(recording, {{"seed", std::to_string(cl.seed)}}, *store, UpgradeIds());
  const int status = drive(engine, cl.record ? &recording : nullptr);
  // A recording that cannot be saved turns even a good status from the driver into 1.
  if (cl.record && !Save(recording, *cl.record)) return 1;
  return status;
}

}  // namespace

int RunGame(const CommandLine& cl, const GameDriver& drive) {
  // An empty driver counts as false, so the command play without one runs as a sim.
  const bool play = cl.command == "play" && drive;
  // The folder the run will open, if there is one: play has one in each case, a sim only with a
  // named profile and no replay. The check gets it before anything is opened or locked.
  const std::optional<std::filesystem::path> profile =
      play || (cl.profile && !cl.replay) ? std::optional(ProfileFolder(cl.profile)) : std::nullopt;
  if (const std::string problem = OutputFiles::Check(cl, profile); !problem.empty()) {
    std::fprintf(stderr, "spoolrun: %s; nothing was played\n",
                 EscapeControlCharacters(problem).c_str());
    return 2;
  }
  return play ? RunPlay(cl, drive) : RunSim(cl);
}

// Also works when no game manager exists: the state is then "none" and the runner's place is left
// out.
void PrintRunSummary(const char* command, Engine& engine) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  const char* state = !gm                                        ? "none"
                      : gm->state == EX_GameManager::STATE::Win  ? "won"
                      : gm->state == EX_GameManager::STATE::Lose ? "lost"
                                                                 : "still running";
  std::printf("spoolrun %s: level %d %s after %.1f s of game time (%ld frames)", command,
              EX_GameManager::LevelNumber(), state, engine.time().time, engine.time().frameCount);
  if (gm && gm->player) {
    const Vec3 at = gm->player->transform().position();
    std::printf("; runner at x %.2f, z %.2f", at.x, at.z);
  }
  std::printf("\n");
}

}  // namespace sr
