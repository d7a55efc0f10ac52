#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "economy_ui/ex_ui_manager.h"
#include "framework/ex_game_manager.h"
#include "frontend/draw/camera_view.h"
#include "frontend/frame_render.h"
#include "frontend/hud/label_visibility.h"
#include "frontend/view_coverage.h"
#include "frontend/draw/world_draw_list.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/storage/settings_store.h"
#include "frontend/draw/screen_fit.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "track/level_end.h"
#include "support/game_world.h"

namespace sr {
namespace {

// The phone-shaped view the window letterboxes the world into, whatever its own size.
constexpr Vec2 kView{1080, 1920};
constexpr float kMostCovered = 0.35f;
// Seconds in a row; one clear frame sets the count back to zero.
constexpr float kLongestHidden = 0.2f;
constexpr float kLongestRun = 240;  // seconds of game time

// A transform counts as under itself. A null ancestor never matches, so without a carousel Hidden
// skips all of the character's shapes.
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
    // The blocker is the first hit in list order, not the one nearest the camera.
    if (LabelVisibility::SegmentHits(shape, view.position(), point)) {
      blocker = shape.renderer->gameObject().name();
      return true;
    }
  }
  return false;
}

// The element of the level (or the scene's object) a transform belongs to: its ancestor just
// under the level root, or its top ancestor.
const Transform* ElementOf(const Transform* t, const Transform* levelRoot) {
  while (t->parent() && t->parent() != levelRoot) t = t->parent();
  return t;
}

// Whether `point` lies on what `element` draws: inside the box of its shapes, with some room.
bool OnItsObject(const WorldDrawList& world, const Transform* element, Vec3 point,
                 const Transform* levelRoot) {
  Vec3 min(1e9f), max(-1e9f);
  for (const WorldDrawList::Shape& shape : world.shapes()) {
    if (!shape.renderer || ElementOf(&shape.renderer->transform(), levelRoot) != element) continue;
    min = glm::min(min, shape.centre - Vec3(shape.radius));
    max = glm::max(max, shape.centre + Vec3(shape.radius));
  }
  constexpr float kRoom = 0.75f;
  return glm::all(glm::greaterThanEqual(point, min - Vec3(kRoom))) &&
         glm::all(glm::lessThanEqual(point, max + Vec3(kRoom)));
}

bool IconOnly(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == ' ') continue;
    if (c != 0xEF) return false;  // the icon font's code points, U+F000 .. U+FFFF
    i += 2;
  }
  return true;
}

// "U+F0E7" for an icon's text.
std::string IconName(const std::string& text) {
  if (text.size() < 3) return text;
  const unsigned c = ((static_cast<unsigned char>(text[0]) & 0x0Fu) << 12) |
                     ((static_cast<unsigned char>(text[1]) & 0x3Fu) << 6) |
                     (static_cast<unsigned char>(text[2]) & 0x3Fu);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", c);
  return name;
}

// Every text of a frame drawn at 540 x 960 stands at least 12 px tall (a font size of 12 px, the
// HUD font's line being 1.164 of it) and at 4.5:1 against what lies behind it (icons at 3:1): the
// contrast of its colour with nine in ten of the pixels its box covers in the frame drawn without
// texts. Returns what fails, one line each.
std::vector<std::string> UnreadableTexts(FrameRender& frame, Scene& scene, bool worldToo,
                                         float* smallest, float* lowest) {
  frame.Draw(scene, 1.0f / 60, true);
  const std::vector<HudPainter::Drawn> texts = frame.texts();
  std::vector<std::string> faults;
  // A card that cannot be bought is dimmed on purpose, as an inactive control may be.
  const ScreenFit fit({static_cast<float>(frame.width()), static_cast<float>(frame.height())});
  std::vector<std::pair<Vec2, Vec2>> inactive;
  for (const HudLayout::Element& e : frame.view().hud().elements())
    if (e.image && e.image->sprite == "UpgradeBlocked")
      inactive.push_back({fit.ToWindow({e.rect.min.x, e.rect.max.y}),
                          fit.ToWindow({e.rect.max.x, e.rect.min.y})});
  std::vector<float> contrasts;
  for (const HudPainter::Drawn& t : texts) {
    if (t.color.a < 0.99f || t.text.empty()) continue;
    const int x0 = static_cast<int>(std::floor(t.min.x)), y0 = static_cast<int>(std::floor(t.min.y));
    const int x1 = static_cast<int>(std::ceil(t.max.x)), y1 = static_cast<int>(std::ceil(t.max.y));
    if (x0 < 0 || y0 < 0 || x1 > frame.width() || y1 > frame.height()) continue;
    const bool icon = IconOnly(t.text);
    if (!worldToo && t.world) continue;
    bool dimmed = false;
    for (const auto& [a, b] : inactive)
      dimmed = dimmed || (t.min.x >= a.x && t.max.x <= b.x && t.min.y >= a.y && t.max.y <= b.y);
    if (dimmed) continue;
    const float em = t.size / 1.164f;
    if (!icon) {
      *smallest = std::min(*smallest, em);
      if (em < 12 - 1e-3f)
        faults.push_back("'" + t.text + "' is " + std::to_string(em) + " px high");
    }
    const float ink = Luminance({t.color.r, t.color.g, t.color.b});
    contrasts.clear();
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) contrasts.push_back(Contrast(ink, Luminance(frame.Pixel(x, y))));
    if (contrasts.empty()) continue;
    std::nth_element(contrasts.begin(), contrasts.begin() + contrasts.size() / 10, contrasts.end());
    const float c = contrasts[contrasts.size() / 10];
    if (!icon) *lowest = std::min(*lowest, c);
    if (c < (icon ? 3.0f : 4.5f)) {
      char where[64];
      std::snprintf(where, sizeof where, " at (%d, %d)", x0, y0);
      faults.push_back((icon ? "icon " + IconName(t.text) : "'" + t.text + "'") + where +
                       " stands at " + std::to_string(c) + ":1");
    }
  }
  return faults;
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
  EX_UIManager::Instance()->PlayButton();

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
  FrameRender frame(540, 960);
  ASSERT_TRUE(frame.ok()) << frame.error();
  float smallest = 1e9f, lowest = 1e9f;
  double nextLook = 0.5;
  const Transform* levelRoot =
      game.levelEnd ? game.levelEnd->transform().parent() : nullptr;
  auto look = [&](bool worldToo) {
    for (const std::string& f : UnreadableTexts(frame, world.engine.scene(), worldToo, &smallest,
                                                &lowest))
      fault(f);
  };
  while (game.state == EX_GameManager::STATE::Play && GameTime().time < kLongestRun) {
    world.Frames(1);
    ++frames;
    // Every so often the frame as a player sees it at 540 x 960.
    if (GameTime().time >= nextLook) {
      nextLook += 3;
      look(true);
    }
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
    // Each label once, and on what it names: none left in mid-air or copied.
    for (std::size_t i = 0; i < labels.placed().size(); ++i) {
      const LabelVisibility::Placed& p = labels.placed()[i];
      for (std::size_t j = i + 1; j < labels.placed().size(); ++j)
        if (labels.placed()[j].label->text == p.label->text)
          fault("label '" + p.label->text->text + "' shows twice");
      if (frames % 10 == 0 &&
          !OnItsObject(list, ElementOf(&p.label->text->transform(), levelRoot),
                       p.label->position, levelRoot))
        fault("label '" + p.label->text->text + "' of " +
              ElementOf(&p.label->text->transform(), levelRoot)->gameObject().name() +
              " stands off its object");
    }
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
  // The end as a player waits through it: the panel, its money counted up, the continue button.
  world.Seconds(2.5f);
  look(false);
  frame.Draw(world.engine.scene(), 0);
  frame.SavePng(FramesFolder() / ("Level_" + GetParam() + "_end.png"));
  std::printf("Level_%s: smallest text %.1f px, lowest contrast %.2f:1\n", GetParam().c_str(),
              static_cast<double>(smallest), static_cast<double>(lowest));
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
