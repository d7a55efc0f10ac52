/*
 * Shows the level's goal and stored best stars before the run, then turns the outcome into stars
 * or a loss line. OnFrame polls the game state until the first Win or Lose, sets _ended, and runs
 * ShowStars or ShowLoss once. The static queries ask the level and game managers anew on each call
 * and fall back to 0 or an empty name, so the HUD still works without a loaded level. The best
 * stars are read and written under the key made from LevelName, so both sides must use the same
 * name.
 */
#include "economy_ui/level_goal.h"

#include <fmt/format.h>

#include <iterator>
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

// "Saw@z120" reads on the game-over panel as what happened to the runner. Written into `out`,
// which keeps its room: the panel opens inside a frame.
void LossLine(const std::string& lostTo, std::string& out) {
  // Without an '@', find gives npos and the whole string is the kind. An empty lostTo leaves the
  // line empty.
  const std::string_view kind = std::string_view(lostTo).substr(0, lostTo.find('@'));
  out.clear();
  if (kind == "Saw")
    out = "CUT DOWN BY A SAW";
  else if (kind == "Crusher")
    out = "FLATTENED BY A CRUSHER";
  else if (kind == "Pit")
    out = "FELL INTO A PIT";
  else if (kind == "Barrier")
    out = "STOPPED BY A BARRIER";
  else if (!kind.empty())
    fmt::format_to(std::back_inserter(out), "LOST TO {}", kind);
}

// Room for the panel's lines, made with the panel.
constexpr std::size_t kLineRoom = 64;

// The first entry of the level list counts as the level in play; null when there is no manager or
// the list is empty.
const EX_Level* CurrentLevel() {
  const EX_LevelManager* levels = EX_LevelManager::Instance();
  if (!levels || levels->levels.empty()) return nullptr;
  return levels->levels.front().get();
}

}  // namespace

// With par 5 the two-star mark is (5 + 1) / 2 = 3: 5 walls or more give three stars, 3 or 4 give
// two, 0 to 2 give one. With par 1 the mark equals par, so two stars cannot occur.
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
  // A path without the prefix is kept whole, so such a level still gets its own key for best
  // stars.
  return std::string(path.substr(0, kLevelPrefix.size()) == kLevelPrefix
                         ? path.substr(kLevelPrefix.size())
                         : path);
}

int LevelGoal::WallsBroken() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (!game || !game->levelEnd) return 0;
  // Counted as the walls are found: the win's frame takes no memory for a list of them.
  int broken = 0;
  // The lambda gets itself as an argument because it cannot name itself to recurse. It visits the
  // whole subtree, inactive objects too, and adds 1 for each wall whose health is exactly 0.
  auto count = [&broken](auto&& self, const GameObject& o) -> void {
    if (const FinWall* wall = o.Get<FinWall>()) broken += wall->WallHealth() == 0;
    for (const Transform* c : o.transform().children()) self(self, c->gameObject());
  };
  count(count, game->levelEnd->gameObject());
  return broken;
}

void LevelGoal::OnCreated() {
  for (const Ref<Text>& line : {goalText, wallsText, lostText})
    if (Text* text = line.get()) text->text.reserve(kLineRoom);
}

void LevelGoal::OnFirstFrame() {
  const std::string name = LevelName();
  // An unnamed level shows no best stars; the store is not asked with an empty name.
  const int best = name.empty() ? 0 : stored::kBestStars.ReadInt(0, stored::kBestStars.For(name));
  Paint(bestStars, best, false);
  if (Text* goal = goalText.get()) {
    const int par = Par();
    goal->text.clear();
    if (par > 0)
      fmt::format_to(std::back_inserter(goal->text), "BREAK {} {} FOR 3 STARS", par,
                     par == 1 ? "WALL" : "WALLS");
  }
}

void LevelGoal::OnFrame() {
  // Nothing resets _ended, so the outcome is rated once per object. Without it each later frame
  // would restart the star pop and rewrite the lines.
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
    const auto key = stored::kBestStars.For(name);
    // Written only when higher, so a weaker replay does not lower the best.
    if (stored::kBestStars.ReadInt(0, key) < _stars) stored::kBestStars.WriteInt(_stars, key);
  }
  Paint(wonStars, _stars, true);
  if (Text* line = wallsText.get()) {
    line->text.clear();
    fmt::format_to(std::back_inserter(line->text), "{} {}", walls, walls == 1 ? "WALL" : "WALLS");
    // Reads "3 WALLS OF 5" with par 5 and "3 WALLS" with no par.
    if (par > 0) fmt::format_to(std::back_inserter(line->text), " OF {}", par);
  }
}

void LevelGoal::ShowLoss() {
  const EX_GameManager* game = EX_GameManager::Instance();
  if (Text* line = lostText.get()) {
    if (game)
      LossLine(game->lostTo, line->text);
    else
      line->text.clear();
  }
}

void LevelGoal::Paint(const std::vector<Ref<Text>>& row, int lit, bool pop) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    Text* star = row[i].get();
    if (!star) continue;
    // lit is a count: with 2, indexes 0 and 1 light up and index 2 gets the off colour without a
    // pop.
    const bool on = static_cast<int>(i) < lit;
    star->color = on ? starOnColor : starOffColor;
    if (!pop || !on) continue;
    // The stars won pop in one after another.
    Transform& t = star->transform();
    // Taken before the scale is zeroed, as it is the size the tween grows back to.
    const Vec3 size = t.localScale();
    t.localScale({0, 0, 0});
    // Stars start at 0.3, 0.55 and 0.8 seconds, so a third one is done at 1.1.
    Tweens()
        .ScaleTo(t, size, kPopSeconds)
        .WithEase(Ease::OutBack)
        .WithDelay(kPopStagger * static_cast<float>(i) + 0.3f);
  }
}

}  // namespace sr
