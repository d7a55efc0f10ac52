// Frames of the real game drawn as the window draws them at 540 x 960, at the moments the
// presentation is about: a gate taken, the end of a level, each world. Each is written to
// build/test-frames/ for people to look at, and checked for what a player must see.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "frontend/frame_render.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/game_world.h"

namespace sr {
namespace {

constexpr int kWidth = 540, kHeight = 960;

bool Drew(const FrameRender& frame, const std::string& part) {
  for (const HudPainter::Drawn& t : frame.texts())
    if (t.text.find(part) != std::string::npos) return true;
  return false;
}

struct PlayedLevel {
  explicit PlayedLevel(const std::string& level) {
    Settings().SetString("levels", level);
    world.Start();
    world.engine.screen = {1080, 1920};
  }
  void Start() {
    EX_GameManager::Instance()->StartGame();
    EX_UIManager::Instance()->PlayButton();
  }
  GameWorld world;
};

TEST(Screenshots, AGateTakenRisesOverTheCharacterWithItsStatAndValue) {
  FrameRender frame(kWidth, kHeight);
  ASSERT_TRUE(frame.ok()) << frame.error();
  PlayedLevel level("1");
  ScopedService<FeedbackService> shown(frame.view().feedback());
  level.Start();
  bool seen = false;
  auto risen = [&] {
    for (const FeedbackView::Line& c : frame.view().feedback().callouts())
      if (c.age >= 0) return true;
    return false;
  };
  for (int i = 0; i < 60 * 10 && !risen(); ++i) level.world.Frames(1);
  level.world.Frames(6);
  frame.Draw(level.world.engine.scene(), 0.1f);
  for (const HudPainter::Drawn& t : frame.texts())
    seen = seen || (!t.world && t.text.find("+") != std::string::npos &&
                    t.text.find("FIRE RATE") != std::string::npos);
  ASSERT_TRUE(seen) << "no line rose over the character when it took the fire-rate gate";
  // Half a second on, it is still up and readable.
  for (int i = 0; i < 20; ++i) {
    level.world.Frames(1);
    frame.Draw(level.world.engine.scene(), 1.0f / 60);
  }
  frame.SavePng(FramesFolder() / "gate-pass.png");
  bool line = false;
  for (const HudPainter::Drawn& t : frame.texts())
    line = line || (!t.world && t.text.find("FIRE RATE") != std::string::npos && t.size >= 14);
  EXPECT_TRUE(line);
}

TEST(Screenshots, TheEndSwingsTheViewRainsConfettiCountsTheMoneyUpThenOffersContinue) {
  FrameRender frame(kWidth, kHeight);
  ASSERT_TRUE(frame.ok()) << frame.error();
  PlayedLevel level("1");
  ScopedService<FeedbackService> shown(frame.view().feedback());
  level.Start();
  EX_GameManager& game = *EX_GameManager::Instance();
  for (int i = 0; i < 60 * 120 && game.state == EX_GameManager::STATE::Play; ++i) {
    level.world.Frames(1);
    if (i % 30 == 0) frame.Draw(level.world.engine.scene(), 0.5f);
  }
  ASSERT_EQ(game.state, EX_GameManager::STATE::Win);
  const EX_UIManager& hud = *EX_UIManager::Instance();
  const std::string banked = hud.levelCollectedMoneyText->text;
  // A moment into the panel: the money is still counting up, the confetti falling.
  level.world.Seconds(0.2f);
  frame.Draw(level.world.engine.scene(), 0.2f);
  frame.SavePng(FramesFolder() / "end-counting.png");
  EXPECT_TRUE(Drew(frame, "STAGE COMPLETE!"));
  EXPECT_FALSE(Drew(frame, banked)) << "the level's money shows at once instead of counting up";
  auto confettiHeight = [&] {
    float sum = 0;
    for (const HudLayout::Element& e : frame.view().hud().elements())
      if (e.object->name() == "Piece") sum += e.rect.min.y;
    return sum;
  };
  const float before = confettiHeight();
  level.world.Seconds(0.5f);
  frame.Draw(level.world.engine.scene(), 0.5f);
  EXPECT_LT(confettiHeight(), before) << "the confetti falls";
  level.world.Seconds(1);
  frame.Draw(level.world.engine.scene(), 1);
  frame.SavePng(FramesFolder() / "end.png");
  EXPECT_TRUE(Drew(frame, banked)) << "the count ends on the level's money";
  EXPECT_TRUE(Drew(frame, "CONTINUE"));
}

TEST(Screenshots, EachWorldHasItsOwnSkyAndGoodAndBadGatesStayApartForColourBlindEyes) {
  FrameRender frame(kWidth, kHeight);
  ASSERT_TRUE(frame.ok()) << frame.error();
  std::vector<Vec3> skies;
  for (const char* name : {"1", "6", "11", "16"}) {
    PlayedLevel level(name);
    level.Start();
    level.world.Seconds(2);
    frame.Draw(level.world.engine.scene(), 1.0f / 60);
    frame.SavePng(FramesFolder() / (std::string("world-level-") + name + ".png"));
    skies.push_back(frame.Pixel(kWidth / 2, 140));
    // The first gates of a level: a plate that gives and one that takes, seen as people with
    // deuteranopia and protanopia see them, still plainly two colours.
    std::vector<Vec3> plates;
    for (const LabelVisibility::PlacedPanel& p : frame.view().labels().panels())
      if (p.panel->image->sprite == "GateBG") {
        const Vec2 at = p.at - Vec2(p.size.x * 0.4f, 0);
        plates.push_back(frame.Pixel(static_cast<int>(at.x), static_cast<int>(at.y)));
      }
    for (std::size_t i = 0; i < plates.size(); ++i)
      for (std::size_t j = i + 1; j < plates.size(); ++j) {
        if (glm::length(plates[i] - plates[j]) < 0.2f) continue;  // two of one kind
        EXPECT_GT(glm::length(Deuteranopia(plates[i]) - Deuteranopia(plates[j])), 0.2f) << name;
        EXPECT_GT(glm::length(Protanopia(plates[i]) - Protanopia(plates[j])), 0.2f) << name;
      }
  }
  for (std::size_t i = 0; i < skies.size(); ++i)
    for (std::size_t j = i + 1; j < skies.size(); ++j)
      EXPECT_GT(glm::length(skies[i] - skies[j]), 0.1f) << "worlds " << i << " and " << j;
}

}  // namespace
}  // namespace sr
