// Base of the HUD manager: stage captions, the play button, the level-complete, revive and
// game-over panels, confetti, the haptics and sound toggles, the progress bar, the scene-reloading
// buttons and the desktop shortcuts for testers. Talks to the currency, level, game and time
// managers. The members are defined in ui_manager.cpp for the one HUD the game has.
#pragma once

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sr {

template <class T>
class UIManager : public Singleton<T> {
 public:
  Ref<GameObject> revivePanel;
  Ref<Image> fillbar;  // countdown bar of the revive panel
  Ref<GameObject> gameOverPanel;
  Ref<GameObject> levelCompletePanel;
  Ref<Text> levelCollectedMoneyText;
  Ref<GameObject> playButton;                  // hidden when pressed
  std::vector<Ref<GameObject>> stars;          // not used by any operation
  std::vector<Ref<GameObject>> starParticles;  // not used by any operation
  std::vector<Ref<Text>> levelTxts;            // stage captions
  Ref<GameObject> confetti;
  Ref<Slider> progressionSlider;
  int starValue = 0;  // last value given to ShowLevelCompletePanel
  // The upgrade strip as the level-complete panel shows it; slides along its local x.
  Ref<Transform> Incrementals;
  Ref<GameObject> nextLevelButton;
  Ref<GameObject> cntIncButton;                  // continue button of the level-complete panel
  Ref<GameObject> reward;                        // shown after continuing
  Ref<GameObject> playUi;                        // in-play overlay, hidden when a panel opens
  std::vector<Ref<GameObject>> HapticButtonUIs;  // [1] the look for on, [0] for off
  std::vector<Ref<GameObject>> SoundButtonUIs;   // [1] the look for on, [0] for off
  float firstDistance = 0;                       // not used by any operation

  static constexpr int kReviveTweenId = 1;
  static constexpr int kFlyingCoins = 12;
  // The level's money rolls up on the panel over this long, before its continue button shows.
  static constexpr float kCountUpSeconds = 0.9f;

  void OnFirstFrame() override;
  void OnFrame() override;

  // Every stage caption reads "STAGE " + the level number (stored counter + 1).
  void SetLevelNumber();
  void ConfettiEnable();

  // Hides the play overlay, shows the money of the level and the panel, slides the upgrade strip
  // in, and offers the continue button one second later.
  void ShowLevelCompletePanel(int value);
  // The continue button: hides itself, slides the strip out, banks the level's money (times the
  // income multiplier), shows the reward and offers the next-level button one second later.
  void ShowReward();
  // Opens the revive offer; its bar fills in 3 s (tween id 1), then the game-over panel opens.
  void ShowRevivePanel();
  void HideRevivePanel();
  void ShowGameOverPanel();

  // Flips "HapticOn" (default 1); switching on gives a short confirming vibration.
  void HapticButton();
  // Shows the on or off look of the haptics toggle and sets the facility's enabled flag.
  void SetHaptic();
  // Flips "SoundOn" (default 1); switching on gives the same vibration as the haptics toggle.
  void SoundButton();
  // Shows the on or off look of the sound toggle; the main camera's audio listener hears only when
  // on.
  void SetSound();

  // Normal speed again, and the play button goes away.
  virtual void PlayButton();
  // Reloads the scene; the win has already advanced "level".
  virtual void NextLevelButton();
  // After a win, moves "level" back by one (undoing the win's advance), then reloads the scene.
  virtual void ReplayButton();
  void HomeButton();
  // Stops the revive countdown without its completion and closes the offer.
  virtual void ReviveButton();
  void SkipButton();

  // Level-design controls: store the next or previous level counter and reload. At counter 0 the
  // previous-level control does nothing at all.
  void NextLevelButtonForLevelDesign();
  void PreviousLevelButtonForLevelDesign();

  // progressionSlider shows player / finish.
  void UpdateProgressBar(float player, float finish);

  bool CallOperation(std::string_view name, const OpArg& arg) override;

 private:
  // Tested in this order within one frame; with left shift held, R replays, clears the store and
  // replays again. The desktop host hands these keys to the game only in dev mode.
  void HandleShortcuts();
  static int CurrentLevelNumber();
  void SetActive(const Ref<GameObject>& object, std::string_view field, bool on);
  // One second later (a delay on the time manager), unless the object is gone by then.
  void ActivateLater(const Ref<GameObject>& object, std::string_view field);
  void ShowToggleLook(const std::vector<Ref<GameObject>>& looks, std::string_view field, bool on);
  static void ConfirmHaptic();
};

}  // namespace sr
