// The hidden tester panel: opens after a sequence of taps on two invisible zones (or the C key),
// freezes game time while open, and offers speed mode, the ads flag, money, level skips and a
// full reset. Talks to the currency manager and the HUD manager.
#pragma once

#include <string>
#include <vector>

#include "framework/singleton.h"

namespace sr {

class CheatManager : public Singleton<CheatManager> {
 public:
  // Most recent zone taps, "L" or "R", oldest first; at most six.
  std::vector<std::string> CurrentCheatText;
  // The unlock sequence of "L" and "R" letters; longer than six never opens.
  std::string PanelCode;
  Ref<GameObject> CheatPanel;
  // The two invisible tap zones; closed when the run starts.
  Ref<GameObject> Buttons;
  // Panel buttons whose child label shows the speed-button and ads states.
  Ref<GameObject> SpeedONOFFButton;
  Ref<GameObject> AdsONOFFButton;
  // Invisible in-play control that toggles speed mode; shown only when enabled from the panel.
  Ref<GameObject> SpeedButton;
  // The runner runs faster while set; every scene load starts with it off.
  bool speedMode = false;

  static constexpr std::size_t kMaxTaps = 6;

  void AddLeft() { AddTap("L"); }
  void AddRight() { AddTap("R"); }
  // Opens the panel when the recorded taps, joined, equal PanelCode.
  void CheckCheat();
  // Shows the panel, stores "CheatPanelOn" = 1 and freezes game time.
  void OpenCheatPanel();
  // Hides the panel, stores "CheatPanelOn" = 0 and lets time run.
  void CloseCheatPanel();
  // Deactivates the tap zones and makes the speed button (and its first child) transparent.
  void CloseCheatButtons();
  void SetSpeedMode() { speedMode = !speedMode; }
  // Flips "CheatSpeedBtn": shows or hides the in-play speed button and updates its panel label.
  void ShowSpeedButton();
  // Flips the stored ads flag, updates its label and replays the level (the scene reloads).
  void ShowAds();
  // Banks 10000 (times the income multiplier).
  void AddMoney();
  void NextLevel();
  void PrevLevel();
  // Clears the whole settings store, then replays the level.
  void ResetGame();

  void OnFirstFrame() override;
  void OnFrame() override;
  bool CallOperation(std::string_view name, const OpArg& arg) override;

 private:
  void AddTap(const char* letter);
  void SetSpeedLabel(bool on);
  void SetAdsLabel(bool on);
  void HideSpeedButtonImages();
  [[nodiscard]] static int StoredShowAds();
};

}  // namespace sr
