/*
 * Builds the bonus road and keeps a flag at the best distance reached on it. OnCreated makes
 * throwaway copies of the pieces while the level loads; OnFirstFrame then has SpawnRoad destroy
 * them and lay the real road. SpawnRoad moves RoadSpawnZ forward piece by piece, while count
 * decides where doors go and how each row looks. When a run stops, RunStoppedAt stores a better
 * distance and has ShowHighScore raise the flag, which OnFrame carries along with a runner who
 * passes it.
 */
#include "track/level_end.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string_view>

#include "framework/dp_manager.h"
#include "framework/ex_game_manager.h"
#include "framework/ex_time_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/content_checks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tween_engine.h"
#include "player/player_controller.h"
#include "track/fin_wall.h"
#include "track/level_end_fashion_door_controller.h"
#include "track/money_pickup.h"

namespace sr {

namespace {

// The first piece is 10 long and placed by its centre, so 5 makes the road begin at this object's
// own z.
constexpr float kFirstPieceZ = 5;
constexpr float kRoadWidth = 9;
constexpr int kRowsPerGroup = 5;
constexpr float kArmorFactor = 1.5f;
// Only x and y are used, as the flag's start below the road; ShowHighScore works out z from the
// stored score.
constexpr Vec3 kFlagRise{-4.75f, -10, 0};
constexpr float kFlagUpY = -3.5f;
constexpr float kFlagUpSeconds = 0.35f;
constexpr float kFlagRideX = -4.7f;
// Names the rise so that OnFrame can tell whether it is still running.
const TweenId kFlagUpId{"HSFlagUp"};

// The result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Whole text as a 32-bit integer with an optional sign, surrounding blanks allowed.
bool ParseInt32(std::string_view text, int& out) {
  // std::from_chars takes a minus sign but neither leading blanks nor a plus sign, so both are
  // removed beforehand.
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number has to use up the whole text: "12a" stops at the "a" and is refused, and 3000000000
  // is refused as out of range. In both cases out keeps its old value.
  if (error != std::errc() || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

// The product as 32-bit ints multiply: wrapping, never overflowing.
int WrappingProduct(int a, int b) {
  const auto wide = static_cast<std::int64_t>(a) * static_cast<std::int64_t>(b);
  // 2000000000 times 2 is 4000000000, which wraps to -294967296. The 64-bit product cannot
  // overflow, and cutting it down through unsigned types drops the high bits.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
}

// Passes a null parent on, so a chain of calls needs just one test at its end.
Transform* ChildOf(Transform* parent, int index) {
  return parent ? parent->GetChild(index) : nullptr;
}

// The piece's surface (child 0) takes its size; the renderer's own material tiles along it.
Renderer* Surface(GameObject& piece, const LevelEnd& owner) {
  Transform* surface = piece.transform().GetChild(0);
  Renderer* renderer = surface ? surface->gameObject().Get<Renderer>() : nullptr;
  if (!renderer)
    ReportContentError(owner, "FinRoadPrefab", "child 0 of a road piece needs a renderer");
  return renderer;
}

}  // namespace

std::vector<int> LevelEnd::ParseHealths(const std::string& list, const Behaviour& owner) {
  std::vector<int> healths;
  ParseHealths(list, owner, healths);
  return healths;
}

void LevelEnd::ParseHealths(const std::string& list, const Behaviour& owner,
                            std::vector<int>& healths) {
  healths.clear();
  std::string rejected;
  const std::string_view text = list;
  // "10,,x,20" gives 10 and 20 and reports "x". An empty list, or a comma at the end, yields one
  // empty entry that is dropped, while an entry of blanks alone is not empty and gets reported.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) comma = text.size();
    const std::string_view entry = text.substr(start, comma - start);
    start = comma + 1;
    if (entry.empty()) continue;
    int value = 0;
    if (ParseInt32(entry, value))
      healths.push_back(value);
    else
      rejected += (rejected.empty() ? "\"" : ", \"") + std::string(entry) + "\"";
  }
  if (!rejected.empty())
    ReportContentError(owner, "LevelEndWallHealths",
                       "LevelEndWallHealths holds entries that are not 32-bit integers (" +
                           rejected + "); their wall rows are left out");
}

// Builds the road's pieces once, unseen (under an inactive holder, so that no hook of theirs runs),
// and keeps them until the first frame builds the road, which destroys them first: the memory,
// lists and handles they took are then there for the road to take. Nothing else of the scene
// changes; later objects' ids all move up alike.
void LevelEnd::OnCreated() {
  if (!FinRoadPrefab) return;
  const DPManager* dp = DPManager::Instance();
  // At most one row per entry of the list (the first frame reports the entries it leaves out).
  healthList_ = stored::kLevelEndWallHealths.ReadText(
      Settings(), dp ? dp->LevelEndWallHealths : DPManager::kDefaultLevelEndWallHealths);
  // Commas plus one is an upper limit, since empty and unreadable entries count here but build no
  // row.
  const std::size_t rows =
      static_cast<std::size_t>(std::count(healthList_.begin(), healthList_.end(), ',')) + 1;
  healths_.reserve(rows);
  walls_.reserve(64);
  // A door stands before the 6th row, the 11th and so on: 11 rows give (11 - 1) / 5 = 2 doors, and
  // 5 rows give none.
  const std::size_t doors = rows > 0 ? (rows - 1) / kRowsPerGroup : 0;
  // The extra slot is for the end piece; the bare first piece is never added to the index.
  gameObject().scene().sleepIndex().Reserve(rows + doors + 1);
  Prefabs& prefabs = gameObject().scene().engine().prefabs();
  GameObject& holder = NewObject("RoadRoom", &transform());
  holder.SetActive(false);
  // Runs once more than there are rows, because the first piece comes from the same prefab.
  for (std::size_t i = 0; i <= rows; ++i) prefabs.Instantiate(*FinRoadPrefab, &holder.transform());
  if (fashionGate)
    for (std::size_t i = 0; i < doors; ++i) prefabs.Instantiate(*fashionGate, &holder.transform());
  if (EndPrefab) prefabs.Instantiate(*EndPrefab, &holder.transform());
  roadRoom_ = holder;
}

void LevelEnd::OnFirstFrame() {
  // Registered before the road exists, so that a door which stops the run finds it through the
  // manager.
  if (EX_GameManager* gm = EX_GameManager::Instance()) gm->levelEnd = this;
  SpawnRoad();
  // Zero stands for no score stored yet, in which case the flag stays as it is.
  if (stored::kHighScoreZ.ReadFloat(0) != 0) ShowHighScore(0);
}

void LevelEnd::SpawnRoad() {
  const DPManager* dp = DPManager::Instance();
  SettingsStore& settings = Settings();
  // The whole list is read before the first piece is made.
  stored::kLevelEndWallHealths.ReadText(
      settings, dp ? dp->LevelEndWallHealths : DPManager::kDefaultLevelEndWallHealths, healthList_);
  ParseHealths(healthList_, *this, healths_);
  const std::vector<int>& healths = healths_;
  const float f = stored::kFinishWallDistance.ReadFloat(settings, dp ? dp->FinishWallDistance : 10);
  const int endCounter = stored::kEndCounter.ReadInt(settings, 1);
  if (!Require(FinRoadPrefab, *this, "FinRoadPrefab")) return;
  Prefabs& prefabs = gameObject().scene().engine().prefabs();
  Transform& self = transform();
  // Destroyed at once, before the first real piece is made, so that the road can take over the
  // room this frees.
  if (GameObject* room = roadRoom_.get()) gameObject().scene().DestroyNow(*room);
  // Each piece of the road sleeps and wakes on its own as the runner goes by.
  SleepIndex& sleep = gameObject().scene().sleepIndex();

  RoadSpawnZ = kFirstPieceZ;
  GameObject& first = prefabs.Instantiate(*FinRoadPrefab, &self);
  first.transform().localPosition({0, 0, RoadSpawnZ});
  if (Renderer* surface = Surface(first, *this)) {
    surface->transform().localScale({kRoadWidth, 1, 10});
    // The texture is tiled to the row length f: with f = 20 the scale is -0.5, half a texture over
    // this 10-long piece.
    surface->material().mainTextureScale = {1, -1 / (f / 10)};
  }
  // Places the next piece's centre at 10 + F / 2, right after this 10-long piece.
  RoadSpawnZ += (f / 10 - 1) * 5 + 10;
  // The first piece is plain road, so its wall holder is removed.
  if (Transform* walls = first.transform().GetChild(1)) Destroy(walls->gameObject());

  std::vector<FinWall*>& walls = walls_;
  for (const int h : healths) {
    // The door comes before the row that starts a new group and takes up a length f of its own.
    // With count 5 it asks for fashion level index 1 and with count 10 for index 2, so index 0 is
    // not used here.
    if (count > 0 && count % kRowsPerGroup == 0 && Require(fashionGate, *this, "fashionGate")) {
      GameObject& door = prefabs.Instantiate(*fashionGate, &self);
      Transform* holder = door.transform().GetChild(0);
      auto* controller =
          holder ? holder->gameObject().Get<LevelEndFashionDoorController>() : nullptr;
      if (controller)
        controller->fashionLevel(SaturatingCeilToInt(static_cast<double>(count) / kRowsPerGroup));
      else
        ReportContentError(*this, "fashionGate",
                           "child 0 of the door needs a LevelEndFashionDoorController");
      door.transform().localPosition({0, 0, RoadSpawnZ});
      sleep.Add(door);
      RoadSpawnZ += f;
    }

    GameObject& piece = prefabs.Instantiate(*FinRoadPrefab, &self);
    piece.transform().localPosition({0, 0, RoadSpawnZ});
    sleep.Add(piece);
    if (Renderer* surface = Surface(piece, *this))
      surface->transform().localScale({kRoadWidth, 1, f});
    RoadSpawnZ += f;

    // Rows 0 to 4 are tier 0 and rows 5 to 9 tier 1. The extra decorations below therefore start
    // at the 16th row (tier 3) and the 26th (tier 5).
    const int tier = count / kRowsPerGroup;
    // The buffer is shared by the rows; without clearing, a piece lacking child 1 would set up the
    // previous row's walls again.
    walls.clear();
    if (Transform* holder = piece.transform().GetChild(1))
      holder->gameObject().GetAllInChildren(walls);
    for (FinWall* wall : walls) {
      Transform* decoration = ChildOf(wall->transform().GetChild(1), 4);
      Transform* paint = ChildOf(decoration, 0);
      if (Renderer* renderer = paint ? paint->gameObject().Get<Renderer>() : nullptr)
        renderer->material() = At(Materials, tier, *this, "Materials");
      else
        ReportContentError(*this, "FinRoadPrefab",
                           "a wall needs a renderer at child 1 / child 4 / child 0");
      if (Transform* extra = ChildOf(decoration, 1); extra && tier >= 3)
        extra->gameObject().SetActive(true);
      if (Transform* extra = ChildOf(decoration, 2); extra && tier >= 5)
        extra->gameObject().SetActive(true);

      if (GameObject* money = wall->WallMoney.get())
        if (auto* pickup = money->Get<MoneyPickup>()) pickup->worth = moneyPerWall;

      const int health = WrappingProduct(h, endCounter);
      // Drawn for every wall, armour or not, so the random sequence does not depend on it.
      const int roll = Rng().Range(0, 2);
      if (roll == 0 && WallArmor) {
        // A health of 150 becomes 225. Unlike the product above, this step stops at the int limits
        // instead of wrapping.
        wall->WallHealth(static_cast<float>(
            SaturatingToInt(static_cast<double>(static_cast<float>(health) * kArmorFactor))));
        if (Require(wall->Armor, *wall, "Armor")) wall->Armor->SetActive(true);
      } else {
        wall->WallHealth(static_cast<float>(health));
      }
    }
    // Raised last, so the door test and the tier see the number of rows already built. SpawnRoad
    // relies on it being 0 at the start and does not reset it.
    ++count;
  }

  if (!Require(EndPrefab, *this, "EndPrefab")) return;
  GameObject& end = prefabs.Instantiate(*EndPrefab, &self);
  end.transform().localPosition({0, 0, RoadSpawnZ});
  sleep.Add(end);
}

void LevelEnd::RunStoppedAt(float runnerZ) {
  const float d = runnerZ - transform().position().z;
  // Written before the flag is raised, because ShowHighScore reads the stored value again when its
  // timer fires. A runner at z 180 with this object at z 100 scores 80.
  if (stored::kHighScoreZ.ReadFloat(0) < d) stored::kHighScoreZ.WriteFloat(d);
  if (Require(HighScoreFlag, *this, "HighScoreFlag") && !HighScoreFlag->activeSelf())
    ShowHighScore(0.1f);
}

void LevelEnd::ShowHighScore(float time) {
  EX_TimeManager::After(time, [self = Ref<LevelEnd>(this)] {
    // The object may be gone once the delay is over, so the Ref is tested before use.
    if (!self || !Require(self->HighScoreFlag, *self, "HighScoreFlag")) return;
    GameObject& flag = *self->HighScoreFlag;
    flag.SetActive(true);
    const float z = self->transform().position().z + stored::kHighScoreZ.ReadFloat(0);
    flag.transform().position({kFlagRise.x, kFlagRise.y, z});
    Tweens().MoveY(flag.transform(), kFlagUpY, kFlagUpSeconds).WithId(kFlagUpId);
  });
}

void LevelEnd::OnFrame() {
  GameObject* flag = HighScoreFlag.get();
  if (!flag || !flag->activeSelf()) return;
  const EX_GameManager* gm = EX_GameManager::Instance();
  const PlayerController* player = gm ? gm->player.get() : nullptr;
  if (!player) return;
  const float playerZ = player->transform().position().z;
  Transform& t = flag->transform();
  // The flag waits until the runner reaches it and its rise is over, since setting the position
  // earlier would fight the tween over y. It is never pulled back: if the runner moves backwards,
  // the flag stays at the farthest point.
  if (t.position().z <= playerZ && !Tweens().IsRunning(kFlagUpId))
    t.position({kFlagRideX, kFlagUpY, playerZ});
}

}  // namespace sr
