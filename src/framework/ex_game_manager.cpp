/*
 * Carries one level from its start to a single outcome. StartGame puts the state to Play,
 * NextStage moves on a stage or ends in Win, and Win and Lose both return early once the state is
 * Win or Lose. Win is also where the stored level counter moves on. Managers are reached through
 * Instance() and checked for null at each use, because it returns null after the application
 * quits.
 */
#include "framework/ex_game_manager.h"

#include <cstdint>

#include "economy_ui/cheat_manager.h"
#include "economy_ui/ex_currency_manager.h"
#include "economy_ui/ex_incremental_manager.h"
#include "economy_ui/ex_ui_manager.h"
#include "economy_ui/stage_ui_manager.h"
#include "framework/event_manager.h"
#include "framework/ex_camera_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/stored_keys.h"
#include "platform/anim/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/analytics_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/sound_service.h"
#include "platform/storage/settings_store.h"

namespace sr {

namespace {
// The stored counter plus one, wrapping as the game's 32-bit ints do.
int CounterPlusOne() {
  // The counter is the level manager's field, filled from the store at its creation, and 0 stands
  // in without a manager. The sum is made unsigned because signed overflow is undefined:
  // 2147483647 gives -2147483648.
  const EX_LevelManager* levels = EX_LevelManager::Instance();
  return static_cast<int>(static_cast<std::uint32_t>(levels ? levels->currentLevelNumber : 0) + 1u);
}
}  // namespace

// Win stores the next counter but leaves currentLevelNumber alone, so this number does not change
// when the level is won.
int EX_GameManager::LevelNumber() {
  return CounterPlusOne();
}

// Reaching a threshold exactly counts: with 10, 20 and 30, a damage of 20 gives 2 and 9.5 gives 0.
// An empty list gives 0.
long long EX_GameManager::EvolveThresholdsReached(float damage) const {
  long long count = 0;
  for (int t : evolveDamages)
    if (damage >= static_cast<float>(t)) ++count;
  return count;
}

// Room for the elements of a long level (and the road's doors) in every registry.
constexpr std::size_t kRegistryRoom = 256;

// This sets capacity only, so the lists stay as long as they were and may still grow past 256 by
// reallocating.
void EX_GameManager::OnCreated() {
  collectibleSpoolsList.reserve(kRegistryRoom);
  levelEndfashionDoorList.reserve(kRegistryRoom);
  fashionGateList.reserve(kRegistryRoom);
  dressCollectableList.reserve(kRegistryRoom);
}

void EX_GameManager::OnFirstFrame() {
  Analytics().LevelStarted(LevelNumber());
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->SetLevelNumber();
  if (GameObject* banner = Banner.get()) banner->SetActive(false);
}

void EX_GameManager::StartGame() {
  // Handlers run before the state changes, so on a first start they still see Pause.
  if (!EventManager::OnGameStart.empty()) EventManager::OnGameStart.Raise();
  state = STATE::Play;
  if (CheatManager* cheats = CheatManager::Instance()) cheats->CloseCheatButtons();
  if (EX_IncrementalManager* upgrades = EX_IncrementalManager::Instance())
    upgrades->CloseIncrementalButtons();
  if (EX_CurrencyManager* currency = EX_CurrencyManager::Instance()) currency->CloseCurrency();
  if (EX_CameraManager* camera = EX_CameraManager::Instance())
    camera->ChangeCamState(EX_CameraManager::CameraState::Run, 0.35f);
}

void EX_GameManager::Win() {
  // The first outcome stands: a late Lose after a Win, or a second Win, must not report, store or
  // show a panel again.
  if (state == STATE::Lose || state == STATE::Win) return;
  Analytics().LevelCompleted(LevelNumber());
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->ConfettiEnable();
  // A counter of 4 is reported as level 5 and stores 5, the zero-based index of the following
  // entry.
  stored::kLevel.WriteInt(CounterPlusOne());
  state = STATE::Win;
  Haptics().Play(HapticPreset::Success);
  Sounds().Play(SoundEffect::Win);
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->ShowLevelCompletePanel(3);
}

void EX_GameManager::Lose() {
  // Nothing is written to the level counter on a loss, so the next load reads the same one.
  if (state == STATE::Lose || state == STATE::Win) return;
  Analytics().LevelFailed(LevelNumber());
  state = STATE::Lose;
  Haptics().Play(HapticPreset::Failure);
  Sounds().Play(SoundEffect::Lose);
  if (EX_UIManager* hud = EX_UIManager::Instance()) hud->ShowGameOverPanel();
}

void EX_GameManager::NextStage() {
  // With a stageCount of 3, two calls move the index to 1 and 2 and the third wins. With the
  // default of 1 the first call wins.
  if (currentStageIndex + 1 < stageCount) {
    ++currentStageIndex;
    if (StageUIManager* row = StageUIManager::Instance()) row->NextStage();
  } else {
    if (StageUIManager* row = StageUIManager::Instance()) row->Finish();
    Win();
  }
}

namespace {
// The object's own body and those of its active descendants.
void CollectBodies(GameObject& root, std::vector<Rigidbody*>& out) {
  root.GetAll<Rigidbody>(out);
  for (Transform* child : root.transform().children())
    child->gameObject().GetAllInChildren<Rigidbody>(out, false);
}
}  // namespace

void EX_GameManager::CharacterRagdoll(Transform& characterParent) {
  GameObject& root = characterParent.gameObject();
  std::vector<Rigidbody*> bodies;
  CollectBodies(root, bodies);
  // The loop frees the root's own body too, so the root must be made kinematic after it, not
  // before.
  for (Rigidbody* body : bodies) body->isKinematic = false;
  if (auto* animator = root.Get<Animator>()) animator->enabled(false);
  if (auto* body = root.Get<Rigidbody>()) body->isKinematic = true;
}

void EX_GameManager::CharacterUnRagdoll(Transform& characterParent) {
  GameObject& root = characterParent.gameObject();
  std::vector<Rigidbody*> bodies;
  CollectBodies(root, bodies);
  // The mirror of the ragdoll switch, with the same order: all bodies are held first, then the
  // root's is released to physics.
  for (Rigidbody* body : bodies) body->isKinematic = true;
  if (auto* animator = root.Get<Animator>()) animator->enabled(true);
  if (auto* body = root.Get<Rigidbody>()) body->isKinematic = false;
}

const OperationTable<EX_GameManager> kEX_GameManagerOperations{
    {"StartGame", &EX_GameManager::StartGame},
    {"Win", &EX_GameManager::Win},
    {"Lose", &EX_GameManager::Lose},
    {"NextStage", &EX_GameManager::NextStage},
    {"Perfect", &EX_GameManager::Perfect}};

bool EX_GameManager::CallOperation(std::string_view name, const OpArg& arg) {
  return kEX_GameManagerOperations.Call(*this, name, arg);
}

}  // namespace sr
