/*
 * Gathers letter taps into a code that opens a cheat panel, and carries out the panel's actions.
 * The panel, speed button and ads switches live in the settings store: an action writes the new
 * value and then updates the scene, and OnFirstFrame reads the values back so that a fresh load
 * shows the same state. Money and level actions are handed to the currency and HUD managers and do
 * nothing when those have no instance. Scene objects go through Require before use, and
 * CallOperation reaches the actions by name.
 */
#include "economy_ui/cheat_manager.h"

#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "framework/dp_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

// Reads use these keys and writes use the stored:: entries they come from, so both sides stay on
// the same key.
constexpr std::string_view kPanelOnKey = stored::kCheatPanelOn.key;
constexpr std::string_view kSpeedButtonKey = stored::kCheatSpeedBtn.key;
constexpr std::string_view kShowAdsKey = stored::kShowAds.key;
constexpr Color kClear{0, 0, 0, 0};

void MakeClear(GameObject* object) {
  if (!object) return;
  if (Image* image = object->Get<Image>()) image->color = kClear;
}

}  // namespace

// The oldest tap is dropped before the check, so CheckCheat sees at most kMaxTaps taps.
void CheatManager::AddTap(const char* letter) {
  CurrentCheatText.emplace_back(letter);
  if (CurrentCheatText.size() > kMaxTaps) CurrentCheatText.erase(CurrentCheatText.begin());
  CheckCheat();
}

// The list is kept on a match and on a mismatch, so a six-letter code opens whenever the last six
// taps spell it, and a shorter one only when the first taps after a load do.
void CheatManager::CheckCheat() {
  std::string joined;
  for (const std::string& tap : CurrentCheatText) joined += tap;
  if (joined == PanelCode) OpenCheatPanel();
}

// The stored 1 makes OnFirstFrame open the panel again after a load, until CloseCheatPanel writes
// 0. The flag and the stopped time don't depend on CheatPanel being there.
void CheatManager::OpenCheatPanel() {
  if (Require(CheatPanel, *this, "CheatPanel")) CheatPanel->SetActive(true);
  stored::kCheatPanelOn.WriteInt(1);
  GameTime().timeScale = 0;
}

// Time runs at 1 again, whatever its scale was before the panel opened.
void CheatManager::CloseCheatPanel() {
  if (Require(CheatPanel, *this, "CheatPanel")) CheatPanel->SetActive(false);
  stored::kCheatPanelOn.WriteInt(0);
  GameTime().timeScale = 1;
}

void CheatManager::CloseCheatButtons() {
  if (Require(Buttons, *this, "Buttons")) Buttons->SetActive(false);
  HideSpeedButtonImages();
}

// `a` is the value before the switch: a stored 0 becomes 1, the button shows and the label reads
// ON; any other value becomes 0 and hides it.
void CheatManager::ShowSpeedButton() {
  const int a = Settings().GetInt(kSpeedButtonKey, 0);
  stored::kCheatSpeedBtn.WriteInt(a == 0 ? 1 : 0);
  if (Require(SpeedButton, *this, "SpeedButton")) SpeedButton->SetActive(a == 0);
  SetSpeedLabel(a == 0);
}

// The new value is stored before ReplayButton is called. With nothing stored and no DPManager, ads
// count as on, so the first call turns them off.
void CheatManager::ShowAds() {
  if (StoredShowAds() != 0) {
    stored::kShowAds.WriteInt(0);
    SetAdsLabel(false);
  } else {
    stored::kShowAds.WriteInt(1);
    SetAdsLabel(true);
  }
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->ReplayButton();
}

void CheatManager::AddMoney() {
  if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) currency->EarnMoney(10000, 1);
}

void CheatManager::NextLevel() {
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->NextLevelButtonForLevelDesign();
}

void CheatManager::PrevLevel() {
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->PreviousLevelButtonForLevelDesign();
}

// This empties the whole store, not just the cheat switches, so until something is written again
// the reads here give their defaults: panel closed, speed button off.
void CheatManager::ResetGame() {
  Settings().DeleteAll();
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->ReplayButton();
}

void CheatManager::OnFirstFrame() {
  if (Settings().GetInt(kPanelOnKey, 0) == 1) OpenCheatPanel();
  HideSpeedButtonImages();
  const bool speedButtonOn = Settings().GetInt(kSpeedButtonKey, 0) != 0;
  if (Require(SpeedButton, *this, "SpeedButton")) SpeedButton->SetActive(speedButtonOn);
  SetSpeedLabel(speedButtonOn);
  SetAdsLabel(StoredShowAds() != 0);
  // The zones stay invisible but still take taps.
  if (Require(Buttons, *this, "Buttons")) {
    RecycledVector<Image*> images;
    Buttons->GetAllInChildren(images, true);
    for (Image* image : images) image->color = kClear;
  }
}

// A tester's key: the desktop host passes it on only in dev mode.
void CheatManager::OnFrame() {
  if (CurrentInput().KeyPressed(Key::Z)) SetSpeedMode();
}

// Changes the text alone; storing the value is left to the caller.
void CheatManager::SetSpeedLabel(bool on) {
  if (!Require(SpeedONOFFButton, *this, "SpeedONOFFButton")) return;
  Text* label = SpeedONOFFButton->GetInChildren<Text>(true);
  if (Require(label, *this, "SpeedONOFFButton label"))
    label->text = on ? "Speed: ON" : "Speed: OFF";
}

void CheatManager::SetAdsLabel(bool on) {
  if (!Require(AdsONOFFButton, *this, "AdsONOFFButton")) return;
  Text* label = AdsONOFFButton->GetInChildren<Text>(true);
  if (Require(label, *this, "AdsONOFFButton label")) label->text = on ? "ADS: ON" : "ADS: OFF";
}

// Clears the button's own image and its first child's; the objects' active state stays as it was.
void CheatManager::HideSpeedButtonImages() {
  if (!Require(SpeedButton, *this, "SpeedButton")) return;
  MakeClear(SpeedButton.get());
  if (Transform* first = SpeedButton->transform().GetChild(0)) MakeClear(&first->gameObject());
}

// A stored value wins over DPManager's ShowAds, and 1 stands in when there is no manager either.
int CheatManager::StoredShowAds() {
  const DPManager* dp = DPManager::Instance();
  return Settings().GetInt(kShowAdsKey, dp ? dp->ShowAds : 1);
}

// CallOperation looks up these strings, so renaming a method must not change the string its
// callers pass.
const OperationTable<CheatManager> kCheatManagerOperations{
    {"AddLeft", &CheatManager::AddLeft},
    {"AddRight", &CheatManager::AddRight},
    {"CheckCheat", &CheatManager::CheckCheat},
    {"OpenCheatPanel", &CheatManager::OpenCheatPanel},
    {"CloseCheatPanel", &CheatManager::CloseCheatPanel},
    {"CloseCheatButtons", &CheatManager::CloseCheatButtons},
    {"SetSpeedMode", &CheatManager::SetSpeedMode},
    {"ShowSpeedButton", &CheatManager::ShowSpeedButton},
    {"ShowAds", &CheatManager::ShowAds},
    {"AddMoney", &CheatManager::AddMoney},
    {"NextLevel", &CheatManager::NextLevel},
    {"PrevLevel", &CheatManager::PrevLevel},
    {"ResetGame", &CheatManager::ResetGame}};

bool CheatManager::CallOperation(std::string_view name, const OpArg& arg) {
  return kCheatManagerOperations.Call(*this, name, arg);
}

}  // namespace sr
