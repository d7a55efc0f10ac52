/*
 * Lays out the running game's HUD for several window sizes and checks by geometry that its parts
 * stay apart, on the screen, clickable and off the character. The fixture starts the world and
 * fits the screen to the window; each test then moves the game to one moment and calls Layout,
 * which fills the element list that the helpers and ButtonAt read. Layout has to come after the
 * last step of game time, because the helpers never rebuild the list and would judge old
 * positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ex_game_manager.h"
#include "frontend/draw/camera_view.h"
#include "frontend/hud/hud_layout.h"
#include "frontend/draw/screen_fit.h"
#include "frontend/draw/world_draw_list.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character_controller.h"
#include "player/player_controller.h"
#include "support/game_world.h"

namespace sr {
namespace {

using Rect = LayoutRect::Rect;

struct WindowSize {
  const char* name;
  Vec2 points;
};

// Strict comparisons let neighbours share an edge: x ranges 0 to 100 and 100 to 200 do not
// overlap.
bool Overlap(const Rect& a, const Rect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool Contains(const Rect& r, Vec2 p) {
  return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y;
}
bool Within(const Rect& inner, const Rect& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
         inner.max.y <= outer.max.y;
}
// Casting drops the fraction, so an edge at 1080.4 prints as 1080: a crossing of less than one
// unit can look like a fit in the failure message.
std::string Show(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.min.x)) + "," +
         std::to_string(static_cast<int>(r.min.y)) + ")-(" +
         std::to_string(static_cast<int>(r.max.x)) + "," +
         std::to_string(static_cast<int>(r.max.y)) + ")";
}

// The real game's HUD laid out as a window of each size lays it out, at the moments a player sees
// it: before the run, during it, and on the level-complete panel.
class HudScreens : public ::testing::TestWithParam<WindowSize> {
 protected:
  void SetUp() override {
    world.Start();
    fit.emplace(GetParam().points);
    // The engine's screen takes whole units, while the layout keeps the unrounded fitted size. It
    // is set before the second of game time below, so those frames already run at this size.
    world.engine.screen = {static_cast<int>(fit->screen().x), static_cast<int>(fit->screen().y)};
    world.Seconds(1);  // the counter and the upgrade strip have slid in
  }

  void Layout() {
    list.Collect(world.engine.scene());
    hud.Build(list.screenCanvases(), fit->screen());
  }
  // The union of what `name` and everything under it draws.
  Rect Box(const std::string& name) {
    // Starts inside out so that the first drawn element sets both corners. Left like this it
    // overlaps nothing, and ExpectApart would pass for a missing name; the check on found catches
    // that.
    Rect box{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    bool found = false;
    for (std::size_t i = 0; i < hud.elements().size(); ++i) {
      const HudLayout::Element& e = hud.elements()[i];
      bool under = false;
      // Climbs from the element itself through the parent indices until the name matches or the
      // index turns negative. Objects that share the name are merged into one box.
      for (int at = static_cast<int>(i); at >= 0 && !under; at = hud.elements()[at].parent)
        under = hud.elements()[at].object->name() == name;
      if (!under || !(e.image || e.text || e.slider)) continue;
      if (e.text && e.text->text.empty()) continue;
      if (e.image && e.image->color.a <= 0) continue;
      box.min = glm::min(box.min, e.rect.min);
      box.max = glm::max(box.max, e.rect.max);
      found = true;
    }
    EXPECT_TRUE(found) << name << " draws nothing";
    return box;
  }
  // Each pair is compared once. The names must not be nested in one another, since a parent's box
  // takes in what its children draw.
  void ExpectApart(const std::vector<std::string>& names) {
    std::vector<Rect> boxes;
    for (const std::string& n : names) boxes.push_back(Box(n));
    for (std::size_t i = 0; i < names.size(); ++i)
      for (std::size_t j = i + 1; j < names.size(); ++j)
        EXPECT_FALSE(Overlap(boxes[i], boxes[j]))
            << names[i] << " " << Show(boxes[i]) << " overlaps " << names[j] << " "
            << Show(boxes[j]);
  }
  // Every drawn part lies inside the screen or wholly off it (slid away), never across its edge;
  // falling confetti comes in over the top and leaves at the bottom.
  void ExpectNothingAcrossTheEdges() {
    const Rect screen{{0, 0}, fit->screen()};
    for (const HudLayout::Element& e : hud.elements()) {
      if (e.object->name() == "Piece") continue;
      if (!(e.image || (e.text && !e.text->text.empty()) || e.slider)) continue;
      if (e.image && e.image->color.a <= 0) continue;
      // On a screen 1080 wide, an element from x 1000 to 1200 fails both tests; one from 1080 to
      // 1300 only touches the edge and counts as off the screen.
      EXPECT_TRUE(Within(e.rect, screen) || !Overlap(e.rect, screen))
          << e.object->name() << " " << Show(e.rect) << " crosses the edge of " << Show(screen);
    }
  }
  // Where the character's head and body show on the screen (y up).
  std::vector<Vec2> Character() {
    const Camera* camera = Camera::Main();
    const Transform& ct = camera->transform();
    const CameraView view(ct.position(), ct.rotation(), camera->fieldOfView,
                          fit->screen().x / fit->screen().y);
    const CharacterController& rig = *EX_GameManager::Instance()->player->characterController();
    std::vector<Vec2> points;
    for (const Transform* t : {rig._outfits.get(), rig._hairs.get()}) {
      Vec2 at;
      float depth;
      // Flips the projected y to match the layout's rectangles: on a screen 1920 high, 500 becomes
      // 1420.
      if (view.Project(t->position(), fit->screen(), at, depth))
        points.push_back({at.x, fit->screen().y - at.y});
    }
    return points;
  }
  // No part of the HUD but the full-screen ones (the tap-anywhere control, dimming panels) covers
  // the character.
  void ExpectCharacterInView() {
    const std::vector<Vec2> points = Character();
    // A point that does not project is left out of the list, so without this count a character out
    // of view would pass unnoticed.
    ASSERT_EQ(points.size(), 2u);
    const Vec2 screen = fit->screen();
    for (const HudLayout::Element& e : hud.elements()) {
      if (!(e.image || (e.text && !e.text->text.empty()) || e.slider)) continue;
      if (e.image && e.image->color.a <= 0) continue;
      const Vec2 size = e.rect.max - e.rect.min;
      // Both sides must reach 99 % of the screen to be exempt; a band of full width but little
      // height is still checked.
      if (size.x >= screen.x * 0.99f && size.y >= screen.y * 0.99f) continue;
      for (const Vec2 p : points)
        EXPECT_FALSE(Contains(e.rect, p)) << e.object->name() << " covers the character";
    }
  }

  GameWorld world;
  std::optional<ScreenFit> fit;
  WorldDrawList list;
  HudLayout hud;
};

TEST_P(HudScreens, BeforeTheRunTheTopBandCardsAndStartCaptionStayApartAndClickable) {
  Layout();
  EXPECT_EQ(fit->screen().x, ScreenFit::kScreenWidth);
  // 16:9 upright is about 1.778, less 0.01 for rounding. A 1280 by 720 window is only 0.5625 high
  // for its width, so it passes only if the fit gives it an upright screen of its own.
  EXPECT_GE(fit->screen().y / fit->screen().x, 16.0f / 9.0f - 0.01f);
  ExpectNothingAcrossTheEdges();
  // The first level has no dress stands: its fashion bar stays hidden.
  ExpectApart({"HapticButton", "SoundButton", "MusicButton", "StageCaption", "MoneyPanel",
               "ProgressSlider", "StartCaption", "IncrementalButtons"});
  ExpectCharacterInView();

  // The toggles take their own clicks: the cheat tap zones lie elsewhere, though they still work.
  for (const char* toggle : {"HapticButton", "SoundButton", "MusicButton"}) {
    const Rect r = Box(toggle);
    // Asks at the middle of what the toggle draws; comparing names shows that no other button in
    // front takes the click.
    const Button* hit = hud.ButtonAt((r.min + r.max) * 0.5f);
    ASSERT_NE(hit, nullptr) << toggle;
    EXPECT_EQ(hit->gameObject().name(), toggle);
  }
  for (const char* zone : {"LeftZone", "RightZone"}) {
    bool found = false;
    // Searches the elements directly and uses their own rectangles, because Box counts only what
    // is drawn and would fail for a zone that draws nothing.
    for (const HudLayout::Element& e : hud.elements())
      if (e.object->name() == zone) {
        found = true;
        const Button* hit = hud.ButtonAt((e.rect.min + e.rect.max) * 0.5f);
        ASSERT_NE(hit, nullptr) << zone;
        EXPECT_EQ(hit->gameObject().name(), zone);
        for (const char* other :
             {"HapticButton", "SoundButton", "MusicButton", "MoneyPanel", "IncrementalButtons"})
          EXPECT_FALSE(Overlap(e.rect, Box(other))) << zone << " lies on " << other;
      }
    EXPECT_TRUE(found) << zone;
  }
}

TEST_P(HudScreens, DuringTheRunTheBandsHintAndRopePanelStayApartAndOffTheCharacter) {
  EX_GameManager::Instance()->StartGame();
  world.Seconds(1);
  Layout();
  ExpectNothingAcrossTheEdges();
  ExpectApart({"HapticButton", "SoundButton", "MusicButton", "StageCaption", "ProgressSlider",
               "DragHint", "RopePanel"});
  ExpectCharacterInView();
}

TEST_P(HudScreens, TheLevelCompletePanelShowsItsMoneyAndButtonsApart) {
  EX_GameManager::Instance()->StartGame();
  world.Seconds(0.5f);
  EX_GameManager::Instance()->Win();
  // The panel is measured where it stands a second and a half after the win, not at the moment it
  // is called up.
  world.Seconds(1.5f);
  Layout();
  ExpectNothingAcrossTheEdges();
  ExpectApart({"Title", "MoneyLine", "ContinueButton", "ReplayButton", "MoneyPanel"});
}

// Two upright windows, one at 9:16 and one narrower, and two landscape ones of equal shape but
// different size, which shows whether the layout depends on size alone.
INSTANTIATE_TEST_SUITE_P(Windows, HudScreens,
                         ::testing::Values(WindowSize{"Phone540x960", {540, 960}},
                                           WindowSize{"Landscape1280x720", {1280, 720}},
                                           WindowSize{"Landscape1920x1080", {1920, 1080}},
                                           WindowSize{"TallPhone390x844", {390, 844}}),
                         [](const ::testing::TestParamInfo<WindowSize>& size) {
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // each name must be unique.
                           return std::string(size.param.name);
                         });

}  // namespace
}  // namespace sr
