// The level's goal on the HUD. Before the run the start screen shows how many walls of the
// level-end road earn three stars and the best stars won on this level so far; a win rates the run
// by the walls broken against that par on the level-complete panel and keeps the best in the
// settings store ("BestStars" + level name); a loss names on the game-over panel what the run was
// lost to. Reads the game state, the level's par and the level end's walls; decides nothing else.
#pragma once

#include <string>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/math.h"

namespace sr {

class Text;

class LevelGoal : public Singleton<LevelGoal> {
 public:
  static constexpr int kMaxStars = 3;

  // Start screen: three star labels and the goal line.
  std::vector<Ref<Text>> bestStars;
  Ref<Text> goalText;
  // Level-complete panel: three star labels and the line of walls broken.
  std::vector<Ref<Text>> wonStars;
  Ref<Text> wallsText;
  // Game-over panel: what ended the run.
  Ref<Text> lostText;
  Color starOnColor{1, 0.85f, 0.25f, 1};
  Color starOffColor{1, 1, 1, 0.35f};

  // Stars for `walls` broken against `par`: three at par, two at half of it (rounded up), else
  // one; with no par (0 or less) every win earns three.
  [[nodiscard]] static int StarsFor(int walls, int par);
  // The par of the level being played, 0 when it has none.
  [[nodiscard]] static int Par();
  // The name of the level being played in the level order ("3" for Levels/Level_3); empty when no
  // level is loaded.
  [[nodiscard]] static std::string LevelName();
  // Broken walls of the level-end road so far.
  [[nodiscard]] static int WallsBroken();
  // The stars of the last win on this scene, 0 before one.
  [[nodiscard]] int stars() const { return _stars; }

  // Shows the goal and the best stars of this level.
  // Makes room in the panel's lines for what the run writes into them.
  void OnCreated() override;
  void OnFirstFrame() override;
  // Rates the run once the level is won, or names its cause once lost.
  void OnFrame() override;

 private:
  void ShowStars();
  void ShowLoss();
  void Paint(const std::vector<Ref<Text>>& row, int lit, bool pop);

  int _stars = 0;
  bool _ended = false;
};

}  // namespace sr
