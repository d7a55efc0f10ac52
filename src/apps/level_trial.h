// "Play from here": a run of the level being edited from a place on its track. It plays on a
// fresh profile held in memory that starts the level as `spoolrun sim --level K` does (K: the
// level's first place in the game's level order; a level the order does not name is played as
// the only one), with the runner set down at the place just before the start. The bot's run plays
// headless in an engine of its own, exactly as the sim's; a run by hand plays in the window's
// engine, followed frame by frame. Either way it keeps the runner's path and the LevelWatch's
// record of the run: the gates taken, the end, the walls broken.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "apps/level_watch.h"
#include "apps/sim_bot.h"
#include "apps/sim_report.h"
#include "platform/core/math.h"

namespace sr {

class Button;
class Engine;
class SettingsStore;

class LevelTrial {
 public:
  struct Result {
    LevelRecord record;
    std::vector<Vec3> path;  // the runner's place, a few times a second and at the end
    float fromZ = 0;         // where the run started
    int stars = 0;           // on a win
    // "won: 9 of 15 walls, 2 stars", "lost to Saw@z120", "timeout".
    [[nodiscard]] std::string Summary() const;
  };
  struct Bot {
    SimBot::Mode mode = SimBot::Mode::Best;
    std::uint64_t seed = 0x5eed;
  };

  // The stored values that start level `levelName` on a fresh profile, with the level order of
  // `dataFolder`/game.json.
  static void StartProfile(SettingsStore& store, const std::string& levelName,
                           const std::filesystem::path& dataFolder);
  // Sets the runner of the current scene down at `z` (its x and height kept), the camera rig with
  // it; nothing when `z` is not ahead of where the runner stands.
  static void PlaceRunner(float z);
  // The start control of the current scene, or null.
  [[nodiscard]] static Button* StartControl();

  // The bot's run of level `levelName` as `text` holds it, from `fromZ`, headless; the data
  // folder's game.json and other files as the game reads them. Call between the frames of a
  // running game (it makes an engine of its own, with its own profile and silent services).
  static Result RunBot(const std::string& levelName, const std::string& text, float fromZ,
                       const Bot& bot, const std::filesystem::path& dataFolder);

  // A run by hand: after the scene has loaded on the fresh profile, Begin; then After each frame
  // the window runs. `done()` once the run has ended (or Stop ends it).
  void Begin(float fromZ);
  void After(Engine& engine);
  void Stop();
  [[nodiscard]] bool done() const { return done_; }
  [[nodiscard]] const Result& result() const { return result_; }

 private:
  static constexpr int kSampleEvery = 6;  // frames between two points of the path

  void Sample(bool always);
  void Finish();

  SimReport report_;
  LevelWatch watch_{report_};
  Result result_;
  long frames_ = 0;
  bool started_ = false, done_ = false;
};

}  // namespace sr
