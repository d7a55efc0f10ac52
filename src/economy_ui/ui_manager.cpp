/*
 * Runs the HUD's panels, buttons and settings toggles as a template base for the concrete HUD
 * class. A win goes through ShowLevelCompletePanel and then ShowReward, which hands over the
 * level's money; a revive offer ends in the game-over panel unless a button stops its countdown.
 * Toggle buttons write the store first and then call the matching Set method, which reads it back.
 * Level buttons work by changing the stored level and reloading the scene. Scene references are
 * checked at use, so an unset one skips its own step.
 */
#include "economy_ui/ui_manager.h"

#include <cstdint>
#include <string>

#include "economy_ui/cheat_manager.h"
#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/services/feedback_service.h"
#include "platform/services/haptics_service.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tween_engine.h"

namespace sr {

namespace {
constexpr std::string_view kHapticKey = stored::kHapticOn.key;
constexpr std::string_view kSoundKey = stored::kSoundOn.key;
constexpr std::string_view kLevelKey = stored::kLevel.key;
}  // namespace

template <class T>
void UIManager<T>::OnFirstFrame() {
  // The stored choices are applied at the start of each scene, not just when a button is pressed.
  SetHaptic();
  SetSound();
}

template <class T>
void UIManager<T>::OnFrame() {
  HandleShortcuts();
}

template <class T>
void UIManager<T>::SetLevelNumber() {
  const std::string caption = "STAGE " + std::to_string(EX_GameManager::LevelNumber());
  // An unset label is skipped by itself; the others still get the caption.
  for (const Ref<Text>& label : levelTxts)
    if (Require(label, *this, "levelTxts")) label->text = caption;
}

template <class T>
void UIManager<T>::ConfettiEnable() {
  SetActive(confetti, "confetti", true);
}

// Shows what the level earned without adding it to the player's money: 40 collected at a
// multiplier of 1.5 reads as 60. Without a currency manager the panel still opens, just without
// the amount.
template <class T>
void UIManager<T>::ShowLevelCompletePanel(int value) {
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
  // The button comes up after a delay, through a timer started here.
  ActivateLater(cntIncButton, "cntIncButton");
}

// Hands InGameMoney to the currency manager without clearing it here, so it is meant to run once
// per win.
template <class T>
void UIManager<T>::ShowReward() {
  SetActive(cntIncButton, "cntIncButton", false);
  if (Require(Incrementals, *this, "Incrementals")) {
    // The target depends on the screen: at a width of 1080 the strip slides to local x 1620,
    // undoing the slide to 0 made by the level-complete panel.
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
    // Kept outside the coin check, so the money is earned even when a label for the flight is
    // missing.
    currency->EarnMoney(currency->InGameMoney, 1);
  }
  SetActive(reward, "reward", true);
  ActivateLater(nextLevelButton, "nextLevelButton");
}

// Offers a revive for as long as the bar takes to fill, 3 seconds, then gives way to the game-over
// panel. Without a bar there is no countdown, and the panel stays until something else hides it.
template <class T>
void UIManager<T>::ShowRevivePanel() {
  if (Require(fillbar, *this, "fillbar")) fillbar->fillAmount(0);
  SetActive(revivePanel, "revivePanel", true);
  if (!fillbar) return;
  // The HUD may be gone when the tween ends, for example after a scene reload, so the callback
  // holds a Ref and tests it instead of using this.
  const Ref<T> self(static_cast<T*>(this));
  Tweens().FillTo(*fillbar, 1, 3).WithId(kReviveTweenId).OnDone([self] {
    if (!self) return;
    self->HideRevivePanel();
    self->ShowGameOverPanel();
  });
}

template <class T>
void UIManager<T>::HideRevivePanel() {
  SetActive(revivePanel, "revivePanel", false);
}

template <class T>
void UIManager<T>::ShowGameOverPanel() {
  SetActive(playUi, "playUi", false);
  SetActive(gameOverPanel, "gameOverPanel", true);
}

template <class T>
void UIManager<T>::HapticButton() {
  // Nothing stored reads as 1, so haptics start switched on. Any value other than 1 counts as off,
  // and the next press then writes 1.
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
  // Comes last because it reads the value just stored; it sets the looks and the facility for both
  // branches.
  SetHaptic();
}

template <class T>
void UIManager<T>::SetHaptic() {
  const bool on = Settings().GetInt(kHapticKey, 1) == 1;
  ShowToggleLook(HapticButtonUIs, "HapticButtonUIs", on);
  Haptics().enabled(on);
}

template <class T>
void UIManager<T>::SoundButton() {
  if (Settings().GetInt(kSoundKey, 1) == 1) {
    Haptics().Stop();
    Settings().SetInt(kSoundKey, 0);
  } else {
    Settings().SetInt(kSoundKey, 1);
    Haptics().Stop();
    // Unlike HapticButton, this does not enable haptics first, so the confirmation follows the
    // player's haptic setting.
    ConfirmHaptic();
  }
  SetSound();
}

template <class T>
void UIManager<T>::SetSound() {
  const bool on = Settings().GetInt(kSoundKey, 1) == 1;
  // The look is set before the listener is sought, so the button shows the choice even when the
  // camera has no listener.
  ShowToggleLook(SoundButtonUIs, "SoundButtonUIs", on);
  Camera* camera = Camera::Main();
  AudioListener* listener = camera ? camera->gameObject().template Get<AudioListener>() : nullptr;
  if (listener)
    listener->enabled(on);
  else
    ReportContentError(*this, "AudioListener", "the main camera has no audio listener");
}

template <class T>
void UIManager<T>::PlayButton() {
  GameTime().timeScale = 1;
  SetActive(playButton, "playButton", false);
}

template <class T>
void UIManager<T>::NextLevelButton() {
  Engine::Current().ReloadScene();
}

// After a win the stored level goes back by one before the reload, 4 becoming 3, which replays the
// same level on the understanding that the win has already raised it. In any other state the
// stored number is left as it is.
template <class T>
void UIManager<T>::ReplayButton() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (game && game->state == EX_GameManager::STATE::Win) {
    // Not below 0: after the store has been cleared (reset, left shift + R) the replay plays the
    // first level rather than storing -1.
    const int stored = Settings().GetInt(kLevelKey, 0);
    Settings().SetInt(kLevelKey, stored > 0 ? stored - 1 : 0);
  }
  Engine::Current().ReloadScene();
}

template <class T>
void UIManager<T>::HomeButton() {
  Engine::Current().LoadScene(0);
}

template <class T>
void UIManager<T>::ReviveButton() {
  // Stopped before the panel is hidden; left running, the countdown would bring up the game-over
  // panel after the player's choice.
  Tweens().StopTweens(kReviveTweenId);
  HideRevivePanel();
}

// Does at once what the countdown does when it runs out.
template <class T>
void UIManager<T>::SkipButton() {
  Tweens().StopTweens(kReviveTweenId);
  HideRevivePanel();
  ShowGameOverPanel();
}

template <class T>
void UIManager<T>::NextLevelButtonForLevelDesign() {
  const int current = CurrentLevelNumber();
  // Added as unsigned because signed overflow at the largest int would be undefined. The base is
  // the level manager's number, not the stored one.
  Settings().SetInt(kLevelKey, static_cast<int>(static_cast<std::uint32_t>(current) + 1u));
  Engine::Current().ReloadScene();
}

template <class T>
void UIManager<T>::PreviousLevelButtonForLevelDesign() {
  const int current = CurrentLevelNumber();
  // At level 0, or with no level manager, nothing is stored and the scene is not reloaded.
  if (current <= 0) return;
  Settings().SetInt(kLevelKey, current - 1);
  Engine::Current().ReloadScene();
}

// Sets the share of the way covered: 25 of 100 gives 0.25. finish must not be 0; ProgressTracker
// calls this only with a length above 0.
template <class T>
void UIManager<T>::UpdateProgressBar(float player, float finish) {
  if (Require(progressionSlider, *this, "progressionSlider"))
    progressionSlider->value(player / finish);
}

template <class T>
bool UIManager<T>::CallOperation(std::string_view name, const OpArg& arg) {
  // Built on the first call and shared by later ones. UpdateProgressBar takes two values and is
  // not in the table; code calls it directly.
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

template <class T>
void UIManager<T>::HandleShortcuts() {
  // Polled every frame with no check of the game state, so the keys act during play as well as on
  // the panels.
  const Input& input = CurrentInput();
  if (input.KeyPressed(Key::RightArrow)) NextLevelButtonForLevelDesign();
  if (input.KeyPressed(Key::LeftArrow)) PreviousLevelButtonForLevelDesign();
  if (input.KeyPressed(Key::C))
    if (CheatManager* cheats = CheatManager::Instance()) cheats->OpenCheatPanel();
  if (input.KeyPressed(Key::R)) ReplayButton();
  // The plain R test above has already run ReplayButton in this frame. Clearing the store
  // afterwards drops whatever that wrote, and the second call then finds no stored level and falls
  // back to 0.
  if (input.KeyHeld(Key::LeftShift) && input.KeyPressed(Key::R)) {
    Settings().DeleteAll();
    ReplayButton();
  }
}

template <class T>
int UIManager<T>::CurrentLevelNumber() {
  const EX_LevelManager* levels = EX_LevelManager::Instance();
  return levels ? levels->currentLevelNumber : 0;
}

template <class T>
void UIManager<T>::SetActive(const Ref<GameObject>& object, std::string_view field, bool on) {
  if (Require(object, *this, field)) object->SetActive(on);
}

// Checks the reference now, so a missing one is reported at once, and again when the timer fires,
// because the object may be destroyed during the wait.
template <class T>
void UIManager<T>::ActivateLater(const Ref<GameObject>& object, std::string_view field) {
  if (!Require(object, *this, field)) return;
  EX_TimeManager::After(1, [object] {
    if (object) object->SetActive(true);
  });
}

template <class T>
void UIManager<T>::ShowToggleLook(const std::vector<Ref<GameObject>>& looks,
                                  std::string_view field, bool on) {
  // Index 1 holds the look for on and index 0 the one for off. With fewer than two entries neither
  // is switched, so a button is not left with both looks hidden.
  const Ref<GameObject>& shown = At(looks, on ? 1 : 0, *this, field);
  const Ref<GameObject>& hidden = At(looks, on ? 0 : 1, *this, field);
  if (looks.size() < 2) return;
  if (Require(shown, *this, field)) shown->SetActive(true);
  if (Require(hidden, *this, field)) hidden->SetActive(false);
}

// Shared by both toggles, which stop any running haptics before calling it.
template <class T>
void UIManager<T>::ConfirmHaptic() {
  Haptics().PlayConstant(0.25f, 0.22f, 0.2f);
}

// The game has one HUD; its members are made here once.
template class UIManager<EX_UIManager>;

}  // namespace sr
