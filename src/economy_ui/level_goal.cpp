#include "economy_ui/level_goal.h"

#include <string_view>

#include "framework/ex_game_manager.h"
#include "framework/ex_level_manager.h"
#include "framework/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/storage/settings_store.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/text.h"
#include "track/fin_wall.h"
#include "track/level_end.h"

namespace sr {

namespace {

constexpr std::string_view kLevelPrefix = "Levels/Level_";
constexpr float kPopSeconds = 0.3f;
constexpr float kPopStagger = 0.25f;

// "Saw@z120" reads on the game-over panel as what happened to the runner.
std::string LossLine(const std::string& lostTo) {
  const std::string kind = lostTo.substr(0, lostTo.find('@'));
  if (kind == "Saw") return "CUT DOWN BY A SAW";
  if (kind == "Crusher") return "FLATTENED BY A CRUSHER";
  if (kind == "Pit") return "FELL INTO A PIT";
  if (kind == "Barrier") return "STOPPED BY A BARRIER";
  return kind.empty() ? "" : "LOST TO " + kind;
}

const EX_Level* CurrentLevel() {
  const EX_LevelManager* levels = EX_LevelManager::Instance();
  if (!levels || levels->levels.empty()) return nullptr;
  return levels->levels.front().get();
}

}  // namespace

int LevelGoal::StarsFor(int walls, int par) {
  if (par <= 0 || walls >= par) return kMaxStars;
  return walls >= (par + 1) / 2 ? 2 : 1;
}

int LevelGoal::Par() {
  const EX_Level* level = CurrentLevel();
  return level ? level->par : 0;
}

std::string LevelGoal::LevelName() {
  const EX_Level* level = CurrentLevel();
  if (!level) return {};
  const std::string_view path = level->assetPath;
  return std::string(path.substr(0, kLevelPrefix.size()) == kLevelPrefix
                         ? path.substr(kLevelPrefix.size())
                         : path);
}

int LevelGoal::WallsBroken() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!game || !game->levelEnd) return 0;
  std::vector<FinWall*> walls;
  game->levelEnd->gameObject().GetAllInChildren(walls, true);
  int broken = 0;
  for (const FinWall* wall : walls) broken += wall->WallHealth() == 0;
  return broken;
}

void LevelGoal::OnFirstFrame() {
  const std::string name = LevelName();
  const int best = name.empty() ? 0 : stored::kBestStars.ReadInt(0, stored::kBestStars.For(name));
  Paint(bestStars, best, false);
  if (Text* goal = goalText.get()) {
    const int par = Par();
    goal->text = par > 0 ? "BREAK " + std::to_string(par) + (par == 1 ? " WALL" : " WALLS") +
                               " FOR 3 STARS"
                         : "";
  }
}

void LevelGoal::OnFrame() {
  if (_ended) return;
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!game) return;
  if (game->state == EX_GameManager::STATE::Win) {
    _ended = true;
    ShowStars();
  } else if (game->state == EX_GameManager::STATE::Lose) {
    _ended = true;
    ShowLoss();
  }
}

void LevelGoal::ShowStars() {
  const int walls = WallsBroken();
  const int par = Par();
  _stars = StarsFor(walls, par);
  if (const std::string name = LevelName(); !name.empty()) {
    const std::string key = stored::kBestStars.For(name);
    if (stored::kBestStars.ReadInt(0, key) < _stars) stored::kBestStars.WriteInt(_stars, key);
  }
  Paint(wonStars, _stars, true);
  if (Text* line = wallsText.get())
    line->text = std::to_string(walls) + (walls == 1 ? " WALL" : " WALLS") +
                 (par > 0 ? " OF " + std::to_string(par) : "");
}

void LevelGoal::ShowLoss() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (Text* line = lostText.get()) line->text = game ? LossLine(game->lostTo) : "";
}

void LevelGoal::Paint(const std::vector<Ref<Text>>& row, int lit, bool pop) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    Text* star = row[i].get();
    if (!star) continue;
    const bool on = static_cast<int>(i) < lit;
    star->color = on ? starOnColor : starOffColor;
    if (!pop || !on) continue;
    // The stars won pop in one after another.
    Transform& t = star->transform();
    const Vec3 size = t.localScale();
    t.localScale({0, 0, 0});
    Tweens()
        .ScaleTo(t, size, kPopSeconds)
        .WithEase(Ease::OutBack)
        .WithDelay(kPopStagger * static_cast<float>(i) + 0.3f);
  }
}

}  // namespace sr
