#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "framework/ex_game_manager.h"
#include "frontend/camera_view.h"
#include "frontend/label_visibility.h"
#include "frontend/view_coverage.h"
#include "frontend/world_draw_list.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings_store.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

// The phone-shaped view the window letterboxes the world into, whatever its own size.
constexpr Vec2 kView{1080, 1920};
constexpr float kMostCovered = 0.35f;
constexpr float kLongestHidden = 0.2f;
constexpr float kLongestRun = 240;  // seconds of game time

bool Under(const Transform* t, const Transform* ancestor) {
  for (; t; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

// Whether an opaque shape that is not part of the character's own body lies between the camera
// and `point` (the spools it carries count: they must not hide it either).
bool Hidden(const WorldDrawList& world, const CameraView& view, Vec3 point,
            const Transform& character, const Transform* carousel, std::string& blocker) {
  for (const WorldDrawList::Shape& shape : world.shapes()) {
    if (!shape.opaque() || shape.ground || !shape.renderer) continue;
    const Transform* t = &shape.renderer->transform();
    if (Under(t, &character) && !Under(t, carousel)) continue;
    if (LabelVisibility::SegmentHits(shape, view.position(), point)) {
      blocker = shape.renderer->gameObject().name();
      return true;
    }
  }
  return false;
}

class LevelFrames : public ::testing::TestWithParam<std::string> {};

TEST_P(LevelFrames, NothingBlocksTheViewOrHidesTheRunnerAndLabelsStayInView) {
  GameWorld world;
  Settings().SetString("levels", GetParam());
  world.Start();
  EX_GameManager& game = *EX_GameManager::Instance();
  ASSERT_TRUE(game.player);
  CharacterController& rig = *game.player->characterController();
  const Transform& character = rig.transform();
  game.StartGame();

  WorldDrawList list;
  LabelVisibility labels;
  // Each kind of fault once, with the time it was first seen and how many frames showed it.
  struct Fault {
    std::string what;
    double first;
    int frames;
  };
  std::vector<Fault> faults;
  auto fault = [&](const std::string& what) {
    for (Fault& f : faults)
      if (f.what == what) {
        ++f.frames;
        return;
      }
    if (faults.size() < 20) faults.push_back({what, GameTime().time, 1});
  };
  float headHidden = 0, bodyHidden = 0;
  const float dt = world.host.frameSeconds();
  long frames = 0;
  while (game.state == EX_GameManager::STATE::Play && GameTime().time < kLongestRun) {
    world.Frames(1);
    ++frames;
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    const Transform& ct = camera->transform();
    const CameraView view(ct.position(), ct.rotation(), camera->fieldOfView, kView.x / kView.y);
    list.Collect(world.engine.scene());

    for (const WorldDrawList::Shape& shape : list.shapes()) {
      if (shape.ground) continue;
      const float share = ViewCoverage(shape, view, kView);
      if (share > kMostCovered) {
        std::ostringstream what;
        what << (shape.renderer ? shape.renderer->gameObject().name() : "an effect")
             << " covers more than " << static_cast<int>(kMostCovered * 100) << " % of the view";
        fault(what.str());
      }
    }

    const Transform* carousel = rig.spools();
    const Transform* hair = nullptr;
    if (rig._hairs)
      for (const Transform* h : rig._hairs->children())
        if (h->gameObject().activeSelf()) hair = h;
    const Vec3 head = hair ? hair->position() : character.position() + Vec3(0, 1.8f, 0);
    const Vec3 body = rig._outfits ? rig._outfits->position() : character.position();
    std::string blocker;
    headHidden = Hidden(list, view, head, character, carousel, blocker) ? headHidden + dt : 0;
    if (headHidden > kLongestHidden + 1e-4f)
      fault("the character's head is hidden behind " + blocker);
    bodyHidden = Hidden(list, view, body, character, carousel, blocker) ? bodyHidden + dt : 0;
    if (bodyHidden > kLongestHidden + 1e-4f)
      fault("the character's body is hidden behind " + blocker);

    const Vec3 subject = game.player->transform().position();
    labels.Compute(list, view, kView, &subject);
    for (const LabelVisibility::Placed& p : labels.placed()) {
      const float depth = glm::dot(p.label->position - view.position(), view.forward());
      const float half = LabelVisibility::EstimatedWidth(p.label->text->text, p.size) / 2;
      if (depth < CameraView::kNear) fault("label '" + p.label->text->text + "' behind the camera");
      if (p.at.x - half < 0 || p.at.x + half > kView.x || p.at.y - p.size / 2 < 0 ||
          p.at.y + p.size / 2 > kView.y)
        fault("label '" + p.label->text->text + "' over the edge of the view");
    }
  }
  EXPECT_NE(game.state, EX_GameManager::STATE::Play)
      << "the run did not end in " << kLongestRun << " s";
  EXPECT_GT(frames, 60);
  for (const Fault& f : faults)
    ADD_FAILURE() << "Level_" << GetParam() << " from " << f.first << " s, " << f.frames
                  << " frames: " << f.what;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelFrames, ::testing::ValuesIn(ShippedLevelNames()),
                         [](const ::testing::TestParamInfo<std::string>& level) {
                           return "Level_" + level.param;
                         });

}  // namespace
}  // namespace sr
