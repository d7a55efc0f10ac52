// `spoolrun sim`: the game played headless through its input and its wired controls only. The bot
// steers; the flow presses start, clicks continue and next level, and buys upgrades through the
// buy buttons between levels. A lost level, and one whose run took too long, is left for the
// next one with the designers' next-level control, so that every level is played once. Every
// frame's input and every click can be recorded, and a recording replays the run exactly. A
// LevelWatch writes the report in both cases; a level that did not load stops the sim.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "apps/level_watch.h"
#include "apps/sim_bot.h"
#include "apps/sim_report.h"
#include "platform/core/input_recording.h"

namespace sr {

class Button;

class Simulation {
 public:
  // Frames a level's run may take before it counts as a timeout, unless told otherwise.
  static constexpr long kLevelFrames = 3 * 60 * 60;

  struct Options {
    int levels = 1;
    std::string buy = "cheapest";  // none, cheapest or round-robin
    SimBot::Mode bot = SimBot::Mode::Best;
    std::uint64_t seed = 0;  // the bot's own draws (the noisy player's)
    long frameCap = 0;       // frames a level's run may take before it counts as a timeout
    bool progress = false;   // a progress bar on stderr
    // Called on each level's start screen just before the start control is clicked.
    std::function<void()> beforeStart;
    // Called after every frame, once the frame's watch has seen it.
    std::function<void()> afterFrame;
  };

  Simulation(Engine& engine, SimReport& report, Options options, InputRecording* recording)
      : engine_(engine),
        options_(std::move(options)),
        recording_(recording),
        watch_(report),
        bot_(options_.bot, options_.seed) {}

  // What the watch has seen so far.
  [[nodiscard]] const LevelWatch& watch() const { return watch_; }

  // Plays `levels` levels from scene 0 (already loaded); false when a run neither won nor lost
  // (it timed out, or a panel showed no control) or a level did not load.
  bool Play();
  // Feeds the recorded frames, clicks and other requests; false when a request finds no target or
  // a level did not load.
  bool Replay(const InputRecording& recording);

 private:
  void Frame(bool steer);
  void Frames(long n, bool steer = false);
  // Runs frames until `done` holds, at most `limit`; false when it never did.
  template <class Done>
  bool Until(Done done, long limit, bool steer = false);
  // The active control wired to `operation` (with `argument`, when given), or null.
  [[nodiscard]] Button* Control(const std::string& operation, const std::string& argument = "");
  void Click(Button& button);
  // Every button of the scene, inactive ones too, in scene order as of the last walk; walked
  // again only when a behaviour came or went, not every frame a panel is waited for.
  const std::vector<Ref<Button>>& Buttons();
  void BuyUpgrades();
  // Moves on from a level that was not won, as the designers' next-level control does.
  bool LeaveLevel();

  Engine& engine_;
  Options options_;
  InputRecording* recording_;
  LevelWatch watch_;
  SimBot bot_;
  std::size_t roundRobin_ = 0;
  std::vector<Ref<Button>> buttons_;
  const Scene* buttonsScene_ = nullptr;
  std::uint64_t buttonsEpoch_ = 0;
  const float frameSeconds_ = 1.0f / 60.0f;
};

}  // namespace sr
