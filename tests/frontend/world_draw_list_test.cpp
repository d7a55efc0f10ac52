#include <gtest/gtest.h>

#include "frontend/world_draw_list.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sr {
namespace {

class WorldDrawListTest : public ::testing::Test {
 protected:
  Renderer& Shown(const char* name, Transform* parent, const char* mesh, Color color) {
    Renderer& renderer = NewObject(name, parent).Add<Renderer>();
    renderer.mesh = mesh;
    renderer.material().color = color;
    return renderer;
  }

  Engine engine;
  WorldDrawList list;
};

TEST_F(WorldDrawListTest, DrawsShownRenderersWithTheirWorldPoseMeshAndColour) {
  GameObject& track = NewObject("Track");
  track.transform().position({0, 0, 10});
  track.transform().localScale(Vec3(2));
  Shown("Ball", &track.transform(), "sphere", {1, 0, 0, 1}).transform().localPosition({1, 0, 0});
  Shown("Hidden", &track.transform(), "cube", {}).enabled(false);
  Shown("Off", &track.transform(), "cube", {}).gameObject().SetActive(false);
  Shown("NaN", nullptr, "plane", {NAN, 2, -1, 1});

  list.Collect(engine.scene());
  ASSERT_EQ(list.shapes().size(), 2u);
  const WorldDrawList::Shape& ball = list.shapes()[0];
  EXPECT_EQ(ball.mesh, WorldDrawList::Mesh::Sphere);
  EXPECT_EQ(Vec3(ball.model[3]), Vec3(2, 0, 10));
  EXPECT_FLOAT_EQ(glm::length(Vec3(ball.model[0])), 2);
  EXPECT_EQ(ball.color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(list.shapes()[1].color, (Color{0, 1, 0, 1}));  // a bad colour draws clamped, never NaN
}

TEST_F(WorldDrawListTest, AnUnknownMeshDrawsAsACubeWithOneWarning) {
  LogCapture log;
  Shown("Donut", nullptr, "torus", {});
  list.Collect(engine.scene());
  list.Collect(engine.scene());
  ASSERT_EQ(list.shapes().size(), 1u);
  EXPECT_EQ(list.shapes()[0].mesh, WorldDrawList::Mesh::Cube);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(log.Count("'Donut': unknown mesh 'torus'"), 1);
}

// Screen canvases belong to the HUD; texts elsewhere (world canvases, loose labels) are labels.
TEST_F(WorldDrawListTest, ScreenCanvasesGoToTheHudAndWorldTextsBecomeLabels) {
  GameObject& hud = NewObject("HUD");
  hud.Add<Canvas>();
  Shown("HudModel", &hud.transform(), "cube", {});
  NewObject("HudText", &hud.transform()).Add<Text>().text = "STAGE 1";

  GameObject& gate = NewObject("GateCanvas");
  gate.Add<Canvas>().space = Canvas::Space::World;
  gate.transform().position({1, 2, 30});
  gate.transform().localScale(Vec3(0.5f));
  Text& value = NewObject("Value", &gate.transform()).Add<Text>();
  value.text = "+5";
  value.fontSize = 0.8f;
  NewObject("Empty", &gate.transform()).Add<Text>();

  list.Collect(engine.scene());
  EXPECT_TRUE(list.shapes().empty());
  ASSERT_EQ(list.screenCanvases().size(), 1u);
  EXPECT_EQ(&list.screenCanvases()[0]->gameObject(), &hud);
  ASSERT_EQ(list.labels().size(), 1u);
  EXPECT_EQ(list.labels()[0].text, &value);
  EXPECT_EQ(list.labels()[0].position, Vec3(1, 2, 30));
  EXPECT_FLOAT_EQ(list.labels()[0].worldHeight, 0.4f);
}

TEST_F(WorldDrawListTest, LinesAndPlayingEffectsBecomeSmallBoxes) {
  LineRenderer& line = NewObject("Tentacle").Add<LineRenderer>();
  const Vec3 points[] = {{0, 0, 0}, {0, 0, 2}, {0, 0, 2}, {0, 3, 2}};  // one repeated point
  line.SetPoints(points);
  line.width = 0.2f;
  list.Collect(engine.scene());
  ASSERT_EQ(list.shapes().size(), 2u);
  const Mat4& first = list.shapes()[0].model;
  EXPECT_EQ(Vec3(first[3]), Vec3(0, 0, 1));
  EXPECT_NEAR(glm::length(Vec3(first[2])), 2, 1e-5);  // stretched along the segment
  EXPECT_NEAR(glm::length(Vec3(first[0])), 0.2f, 1e-5);

  Destroy(line.gameObject());
  ParticleEffect& effect = NewObject("Burst").Add<ParticleEffect>();  // plays when enabled
  engine.RunFrame(0.01f);
  list.Collect(engine.scene());
  EXPECT_EQ(list.shapes().size(), static_cast<std::size_t>(WorldDrawList::kParticlesPerEffect));
  effect.Stop();
  list.Collect(engine.scene());
  EXPECT_TRUE(list.shapes().empty());
}

}  // namespace
}  // namespace sr
