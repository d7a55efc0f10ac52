/*
 * Plays the game through its own screens, frame by frame. Play repeats one cycle: let the start
 * screen settle, buy upgrades, press start, let the bot steer until the watch sees the end, then
 * leave through the panel that fits the outcome. All of its frames pass through Frame, which sets
 * the input, records it, runs the engine and lets the watch look, in that order. Replay drives the
 * engine from a recording instead, with neither bot nor purchases.
 */
#include "apps/simulation.h"

#include <cstdio>

#include "apps/progress_bar.h"
#include "apps/startup_marks.h"
#include "economy_ui/ex_incremental_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"

namespace sr {

namespace {

// The start screen settles (the upgrade strip has slid up) within this many frames.
constexpr long kSettleFrames = 36;
// A player's clicks on the strip come a few frames apart.
constexpr long kClickGap = 6;
// The panels' buttons show 1 s after the panel; give them a little more.
constexpr long kPanelFrames = 150;
// A player reads the game-over panel for a second before moving on.
constexpr long kLostPanelFrames = 60;
// Bounds one visit to the strip, so that a buy button which never becomes blocked cannot hold the
// sim for ever.
constexpr int kMostPurchases = 60;

}  // namespace

// The finger is lifted whenever no run is on, so a drag does not carry over into the menus.
void Simulation::Frame(bool steer) {
  Input& input = engine_.input();
  if (steer && watch_.running())
    bot_.Steer(input, engine_.screen);
  else
    bot_.Release(input);
  // Must come before RunFrame, so that the recording holds the input this frame is about to use.
  if (recording_) recording_->Capture(input, frameSeconds_, engine_.screen);
  engine_.RunFrame(frameSeconds_);
  watch_.Observe();
  // Static, so the mark is made once per process, however many simulations run.
  static bool marked = false;
  if (!marked) {
    marked = true;
    StartupMark("first game frame");
  }
  if (options_.afterFrame) options_.afterFrame();
}

void Simulation::Frames(long n, bool steer) {
  for (long i = 0; i < n; ++i) Frame(steer);
}

// Tests before each frame and once more after the last. A condition that already holds costs no
// frame, and one met by the very last frame still counts.
template <class Done>
bool Simulation::Until(Done done, long limit, bool steer) {
  for (long i = 0; i < limit; ++i) {
    if (done()) return true;
    Frame(steer);
  }
  return done();
}

// Searching the scene every frame would be slow, so the list is kept until the scene or its epoch
// changes. It says nothing of whether a button is active; Control tests that afresh.
const std::vector<Ref<Button>>& Simulation::Buttons() {
  const Scene& scene = CurrentScene();
  if (&scene != buttonsScene_ || scene.behavioursEpoch() != buttonsEpoch_) {
    buttons_.clear();
    for (Button* button : scene.FindAll<Button>(true)) buttons_.emplace_back(button);
    buttonsScene_ = &scene;
    buttonsEpoch_ = scene.behavioursEpoch();
  }
  return buttons_;
}

// Finds the first button a player could press now that is bound to `operation`. An empty
// `argument` accepts any binding; otherwise the binding must carry that same text. Null when there
// is none.
Button* Simulation::Control(const std::string& operation, const std::string& argument) {
  for (const Ref<Button>& ref : Buttons()) {
    Button* button = ref.get();
    if (!button || !button->gameObject().activeInHierarchy() || !button->enabled() ||
        !button->interactable)
      continue;
    for (const Button::Binding& b : button->onClick) {
      if (b.operation != operation) continue;
      const auto* text = std::get_if<std::string>(&b.argument);
      if (argument.empty() || (text && *text == argument)) return button;
    }
  }
  return nullptr;
}

void Simulation::Click(Button& button) {
  engine_.input().Click(button);
}

void Simulation::BuyUpgrades() {
  if (options_.buy == "none") return;
  for (int bought = 0; bought < kMostPurchases; ++bought) {
    // Fetched anew on each pass, because the frames run after a click may have changed the scene.
    EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance();
    if (!upgrades) return;
    const auto& list = upgrades->IncrementalList;
    // What the strip shows: a buy button not covered by its blocked overlay can be bought.
    auto buyable = [&](std::size_t i) {
      const auto& inc = list[i];
      return inc.EnabledBtn && inc.EnabledBtn->activeInHierarchy() &&
             !(inc.DisableBtn && inc.DisableBtn->activeInHierarchy());
    };
    // The list's size stands for "nothing picked".
    std::size_t pick = list.size();
    // On equal cost the earlier upgrade wins, because the comparison is strict.
    if (options_.buy == "cheapest") {
      for (std::size_t i = 0; i < list.size(); ++i)
        if (buyable(i) && (pick == list.size() || list[i].currentCost < list[pick].currentCost))
          pick = i;
    } else {
      // Every policy but "none" and "cheapest" takes turns. With three upgrades and roundRobin_ at
      // 2 the order tried is 2, 0, 1; buying 0 makes the next search begin at 1. The member
      // outlives the call, so the turn carries on across levels.
      for (std::size_t k = 0; k < list.size() && pick == list.size(); ++k)
        if (const std::size_t i = (roundRobin_ + k) % list.size(); buyable(i)) pick = i;
      if (pick < list.size()) roundRobin_ = pick + 1;
    }
    if (pick == list.size()) return;
    Button* button = list[pick].EnabledBtn->Get<Button>();
    if (!button) return;
    Click(*button);
    Frames(kClickGap);
  }
}

// Leaves a level that was not won. The request is only queued, so one more frame is needed to
// carry it out.
bool Simulation::LeaveLevel() {
  EX_UIManager* hud = EX_UIManager::Instance();
  if (!hud) return false;
  Frames(kLostPanelFrames);
  engine_.input().Queue(*hud, "NextLevelButtonForLevelDesign");
  Frame(false);
  return true;
}

// True when every level came to an end within the frame cap, whether won or lost; a timeout makes
// it false.
bool Simulation::Play() {
  ProgressBar bar(stderr, options_.progress ? options_.levels : 0);
  bool allEnded = true;
  // Makes one pass more than there are levels: for two, passes 0 and 1 play, and pass 2 only
  // spends the money won in the second before returning.
  for (int played = 0;; ++played) {
    Frames(kSettleFrames);
    if (watch_.failed()) return false;
    // Purchases after a level are made on the next level's start screen, where the bank shows
    // the money just banked.
    BuyUpgrades();
    if (played == options_.levels) return allEnded;
    bar.Show(played, "playing level " + std::to_string(EX_GameManager::LevelNumber()));
    Button* start = Control("StartGame");
    if (!start) {
      LogError("sim: no start control on the screen");
      return false;
    }
    if (options_.beforeStart) options_.beforeStart();
    Click(*start);
    // A level not won is left for the next one, unless it was the last to play (which leaves
    // the stored level where it was).
    const bool last = played + 1 == options_.levels;
    if (!Until([this] { return watch_.ended(); }, options_.frameCap, true)) {
      watch_.Stop("timeout");
      if (last || !LeaveLevel()) return false;
      allEnded = false;
      continue;
    }
    EX_GameManager* gm = EX_GameManager::Instance();
    if (gm && gm->state == EX_GameManager::STATE::Lose) {
      if (last) return allEnded;
      if (!LeaveLevel()) return false;
      continue;
    }
    if (!gm || gm->state != EX_GameManager::STATE::Win) return false;
    Button* next = nullptr;
    // The order matters: the reward control is pressed first, and the next-level control is waited
    // for afterwards. Each gets up to 150 frames to appear.
    for (const char* operation : {"ShowReward", "NextLevelButton"}) {
      if (!Until([&] { return (next = Control(operation)) != nullptr; }, kPanelFrames)) {
        LogError(std::string("sim: the level-complete panel shows no control for ") + operation);
        return false;
      }
      Click(*next);
      Frame(false);
    }
  }
}

// Each frame uses the recorded screen and time step, not this simulation's own. A request whose
// target is not found makes the result false, but the remaining frames still run.
bool Simulation::Replay(const InputRecording& recording) {
  bool ok = true;
  for (std::size_t i = 0; i < recording.frameCount(); ++i) {
    const InputRecording::Frame& f = recording.Apply(i, engine_.input());
    engine_.screen = f.screen;
    for (const InputRecording::Request& r : f.requests) {
      Behaviour* target = InputRecording::FindTarget(CurrentScene(), r);
      if (!target) {
        LogError("sim: the recording asks " + r.behaviour + " '" + r.path + "' for " + r.operation +
                 ", which this run does not show");
        ok = false;
        continue;
      }
      engine_.input().Queue(*target, r.operation);
    }
    engine_.RunFrame(f.delta);
    watch_.Observe();
    if (watch_.failed()) return false;
  }
  watch_.Stop("unfinished");
  return ok;
}

}  // namespace sr
