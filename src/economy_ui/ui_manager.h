// Base of the HUD manager: stage captions, the play button, the level-complete, revive and
// game-over panels, confetti, the haptics and sound toggles, the progress bar, the scene-reloading
// buttons and the desktop shortcuts for testers. Talks to the currency, level, game and time
// managers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "economy_ui/cheat_manager.h"
#include "economy_ui/ex_currency_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/singleton.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/services/feedback_service.h"
#include "platform/services/haptics_service.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tween_engine.h"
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

  void OnFirstFrame() override {
    SetHaptic();
    SetSound();
  }
  void OnFrame() override { HandleShortcuts(); }

  // Every stage caption reads "STAGE " + the level number (stored counter + 1).
  void SetLevelNumber() {
    const std::string caption = "STAGE " + std::to_string(EX_GameManager::LevelNumber());
    for (const Ref<Text>& label : levelTxts)
      if (Require(label, *this, "levelTxts")) label->text = caption;
  }
  void ConfettiEnable() { SetActive(confetti, "confetti", true); }

  // Hides the play overlay, shows the money of the level and the panel, slides the upgrade strip
  // in, and offers the continue button one second later.
  void ShowLevelCompletePanel(int value) {
    starValue = value;
    SetActive(playUi, "playUi", false);
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) {
      if (Require(levelCollectedMoneyText, *this, "levelCollectedMoneyText")) {
        levelCollectedMoneyText->text =
            EX_CurrencyManager::MoneyToText(currency->InGameMoney * currency->IncomeMultiplier());
        Feedback().CountUp(*levelCollectedMoneyText, kCountUpSeconds);
      }
      SetActive(levelCompletePanel, "levelCompletePanel", true);
      currency->ShowCurrency();
    } else {
      SetActive(levelCompletePanel, "levelCompletePanel", true);
    }
    if (Require(Incrementals, *this, "Incrementals"))
      Tweens().MoveLocalX(*Incrementals, 0, 0.45f).WithEase(Ease::OutBack);
    ActivateLater(cntIncButton, "cntIncButton");
  }
  // The continue button: hides itself, slides the strip out, banks the level's money (times the
  // income multiplier), shows the reward and offers the next-level button one second later.
  void ShowReward() {
    SetActive(cntIncButton, "cntIncButton", false);
    if (Require(Incrementals, *this, "Incrementals")) {
      const float screenWidth = static_cast<float>(Engine::Current().screen.width);
      Tweens().MoveLocalX(*Incrementals, 1.5f * screenWidth, 0.2f).WithEase(Ease::InBack);
    }
    if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) {
      // Coins fly from the level's money to the counter, which counts up meanwhile; each coin
      // sounds as it lands.
      if (levelCollectedMoneyText && currency->MoneyText &&
          currency->MoneyText->transform().parent())
        Feedback().CoinFlight(levelCollectedMoneyText->transform(),
                              *currency->MoneyText->transform().parent(), kFlyingCoins);
      currency->EarnMoney(currency->InGameMoney, 1);
    }
    SetActive(reward, "reward", true);
    ActivateLater(nextLevelButton, "nextLevelButton");
  }
  // Opens the revive offer; its bar fills in 3 s (tween id 1), then the game-over panel opens.
  void ShowRevivePanel() {
    if (Require(fillbar, *this, "fillbar")) fillbar->fillAmount(0);
    SetActive(revivePanel, "revivePanel", true);
    if (!fillbar) return;
    const Ref<T> self(static_cast<T*>(this));
    Tweens().FillTo(*fillbar, 1, 3).WithId(kReviveTweenId).OnDone([self] {
      if (!self) return;
      self->HideRevivePanel();
      self->ShowGameOverPanel();
    });
  }
  void HideRevivePanel() { SetActive(revivePanel, "revivePanel", false); }
  void ShowGameOverPanel() {
    SetActive(playUi, "playUi", false);
    SetActive(gameOverPanel, "gameOverPanel", true);
  }

  // Flips "HapticOn" (default 1); switching on gives a short confirming vibration.
  void HapticButton() {
    if (Settings().GetInt(kHapticKey, 1) == 1) {
      Haptics().Stop();
      Settings().SetInt(kHapticKey, 0);
    } else {
      Settings().SetInt(kHapticKey, 1);
      Haptics().Stop();
      // The facility ignores plays while disabled, and it is still disabled here; without this
      // the confirming vibration would never be felt.
      Haptics().enabled(true);
      ConfirmHaptic();
    }
    SetHaptic();
  }
  // Shows the on or off look of the haptics toggle and sets the facility's enabled flag.
  void SetHaptic() {
    const bool on = Settings().GetInt(kHapticKey, 1) == 1;
    ShowToggleLook(HapticButtonUIs, "HapticButtonUIs", on);
    Haptics().enabled(on);
  }
  // Flips "SoundOn" (default 1); switching on gives the same vibration as the haptics toggle.
  void SoundButton() {
    if (Settings().GetInt(kSoundKey, 1) == 1) {
      Haptics().Stop();
      Settings().SetInt(kSoundKey, 0);
    } else {
      Settings().SetInt(kSoundKey, 1);
      Haptics().Stop();
      ConfirmHaptic();
    }
    SetSound();
  }
  // Shows the on or off look of the sound toggle; the main camera's audio listener hears only when
  // on.
  void SetSound() {
    const bool on = Settings().GetInt(kSoundKey, 1) == 1;
    ShowToggleLook(SoundButtonUIs, "SoundButtonUIs", on);
    Camera* camera = Camera::Main();
    AudioListener* listener = camera ? camera->gameObject().template Get<AudioListener>() : nullptr;
    if (listener)
      listener->enabled(on);
    else
      ReportContentError(*this, "AudioListener", "the main camera has no audio listener");
  }

  // Normal speed again, and the play button goes away.
  virtual void PlayButton() {
    GameTime().timeScale = 1;
    SetActive(playButton, "playButton", false);
  }
  // Reloads the scene; the win has already advanced "level".
  virtual void NextLevelButton() { Engine::Current().ReloadScene(); }
  // After a win, moves "level" back by one (undoing the win's advance), then reloads the scene.
  virtual void ReplayButton() {
    const EX_GameManager* game = EX_GameManager::Instance();
    if (game && game->state == EX_GameManager::STATE::Win) {
      // Not below 0: after the store has been cleared (reset, left shift + R) the replay plays the
      // first level rather than storing -1.
      const int stored = Settings().GetInt(kLevelKey, 0);
      Settings().SetInt(kLevelKey, stored > 0 ? stored - 1 : 0);
    }
    Engine::Current().ReloadScene();
  }
  void HomeButton() { Engine::Current().LoadScene(0); }
  // Stops the revive countdown without its completion and closes the offer.
  virtual void ReviveButton() {
    Tweens().StopTweens(kReviveTweenId);
    HideRevivePanel();
  }
  void SkipButton() {
    Tweens().StopTweens(kReviveTweenId);
    HideRevivePanel();
    ShowGameOverPanel();
  }

  // Level-design controls: store the next or previous level counter and reload. At counter 0 the
  // previous-level control does nothing at all.
  void NextLevelButtonForLevelDesign() {
    const int current = CurrentLevelNumber();
    Settings().SetInt(kLevelKey, static_cast<int>(static_cast<std::uint32_t>(current) + 1u));
    Engine::Current().ReloadScene();
  }
  void PreviousLevelButtonForLevelDesign() {
    const int current = CurrentLevelNumber();
    if (current <= 0) return;
    Settings().SetInt(kLevelKey, current - 1);
    Engine::Current().ReloadScene();
  }

  // progressionSlider shows player / finish.
  void UpdateProgressBar(float player, float finish) {
    if (Require(progressionSlider, *this, "progressionSlider"))
      progressionSlider->value(player / finish);
  }

  bool CallOperation(std::string_view name, const OpArg& arg) override {
    static const OperationTable<UIManager> table{
        {"SetLevelNumber", &UIManager::SetLevelNumber},
        {"ConfettiEnable", &UIManager::ConfettiEnable},
        {"ShowLevelCompletePanel", &UIManager::ShowLevelCompletePanel},
        {"ShowReward", &UIManager::ShowReward},
        {"ShowRevivePanel", &UIManager::ShowRevivePanel},
        {"HideRevivePanel", &UIManager::HideRevivePanel},
        {"ShowGameOverPanel", &UIManager::ShowGameOverPanel},
        {"HapticButton", &UIManager::HapticButton},
        {"SetHaptic", &UIManager::SetHaptic},
        {"SoundButton", &UIManager::SoundButton},
        {"SetSound", &UIManager::SetSound},
        {"PlayButton", &UIManager::PlayButton},
        {"NextLevelButton", &UIManager::NextLevelButton},
        {"ReplayButton", &UIManager::ReplayButton},
        {"HomeButton", &UIManager::HomeButton},
        {"ReviveButton", &UIManager::ReviveButton},
        {"SkipButton", &UIManager::SkipButton},
        {"NextLevelButtonForLevelDesign", &UIManager::NextLevelButtonForLevelDesign},
        {"PreviousLevelButtonForLevelDesign", &UIManager::PreviousLevelButtonForLevelDesign}};
    return table.Call(*this, name, arg);
  }

 private:
  static constexpr std::string_view kHapticKey = stored::kHapticOn.key;
  static constexpr std::string_view kSoundKey = stored::kSoundOn.key;
  static constexpr std::string_view kLevelKey = stored::kLevel.key;

  // Tested in this order within one frame; with left shift held, R replays, clears the store and
  // replays again. The desktop host hands these keys to the game only in dev mode.
  void HandleShortcuts() {
    const Input& input = CurrentInput();
    if (input.KeyPressed(Key::RightArrow)) NextLevelButtonForLevelDesign();
    if (input.KeyPressed(Key::LeftArrow)) PreviousLevelButtonForLevelDesign();
    if (input.KeyPressed(Key::C))
      if (CheatManager* cheats = CheatManager::Instance()) cheats->OpenCheatPanel();
    if (input.KeyPressed(Key::R)) ReplayButton();
    if (input.KeyHeld(Key::LeftShift) && input.KeyPressed(Key::R)) {
      Settings().DeleteAll();
      ReplayButton();
    }
  }

  static int CurrentLevelNumber() {
    const EX_LevelManager* levels = EX_LevelManager::Instance();
    return levels ? levels->currentLevelNumber : 0;
  }

  void SetActive(const Ref<GameObject>& object, std::string_view field, bool on) {
    if (Require(object, *this, field)) object->SetActive(on);
  }

  // One second later (a delay on the time manager), unless the object is gone by then.
  void ActivateLater(const Ref<GameObject>& object, std::string_view field) {
    if (!Require(object, *this, field)) return;
    EX_TimeManager::After(1, [object] {
      if (object) object->SetActive(true);
    });
  }

  void ShowToggleLook(const std::vector<Ref<GameObject>>& looks, std::string_view field, bool on) {
    const Ref<GameObject>& shown = At(looks, on ? 1 : 0, *this, field);
    const Ref<GameObject>& hidden = At(looks, on ? 0 : 1, *this, field);
    if (looks.size() < 2) return;
    if (Require(shown, *this, field)) shown->SetActive(true);
    if (Require(hidden, *this, field)) hidden->SetActive(false);
  }

  static void ConfirmHaptic() { Haptics().PlayConstant(0.25f, 0.22f, 0.2f); }
};

}  // namespace sr
