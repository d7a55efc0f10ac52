/*
 * Builds small scenes and checks what WorldDrawList makes of them. Each test sets up objects in
 * the fixture's engine, calls Collect on its scene and reads back the shapes, labels or screen
 * canvases. The same list is often collected several times, with changes in between, because it
 * has to follow the scene rather than keep its first picture. Some changes show at the next
 * Collect alone; sleeping and animator state also need engine frames to run first.
 */
#include <gtest/gtest.h>

#include <memory>
#include "frontend/draw/world_draw_list.h"

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/headless_host.h"
#include "platform/core/log.h"
#include "platform/render/limb_pose.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_effect.h"
#include "platform/render/renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace sr {
namespace {

class WorldDrawListTest : public ::testing::Test {
 protected:
  // Returns the renderer so that a test can go on to place, disable or deactivate the new object
  // in the same statement.
  Renderer& Shown(const char* name, Transform* parent, const char* mesh, Color color) {
    Renderer& renderer = NewObject(name, parent).Add<Renderer>();
    renderer.mesh = mesh;
    renderer.material().color = color;
    return renderer;
  }

  // Declared before the list so that it is destroyed after it: shapes and labels hold pointers to
  // components living in this engine.
  Engine engine;
  WorldDrawList list;
};

TEST_F(WorldDrawListTest, DrawsShownRenderersWithTheirWorldPoseMeshAndColour) {
  GameObject& track = NewObject("Track");
  track.transform().position({0, 0, 10});
  track.transform().localScale(Vec3(2));
  // The parent's scale of 2 doubles the local offset and its position adds z 10, so the ball lands
  // at (2, 0, 10) with axes of length 2.
  Shown("Ball", &track.transform(), "sphere", {1, 0, 0, 1}).transform().localPosition({1, 0, 0});
  // A disabled renderer and an inactive object are separate ways to be hidden; neither may leave a
  // shape, so four renderers give two.
  Shown("Hidden", &track.transform(), "cube", {}).enabled(false);
  Shown("Off", &track.transform(), "cube", {}).gameObject().SetActive(false);
  // Channel by channel, NaN becomes 0, 2 becomes 1 and -1 becomes 0, which gives the plain green
  // expected below.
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
  // Collecting again meets the same bad mesh name; the warning count below must stay at one, or
  // the log would fill up frame by frame.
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
  // A renderer under a screen canvas must give no shape in the world, which the empty shape list
  // below checks.
  Shown("HudModel", &hud.transform(), "cube", {});
  NewObject("HudText", &hud.transform()).Add<Text>().text = "STAGE 1";

  GameObject& gate = NewObject("GateCanvas");
  gate.Add<Canvas>().space = Canvas::Space::World;
  gate.transform().position({1, 2, 30});
  gate.transform().localScale(Vec3(0.5f));
  Text& value = NewObject("Value", &gate.transform()).Add<Text>();
  value.text = "+5";
  // Label height is the font size times the canvas scale: 0.8 * 0.5 = 0.4 world units.
  value.fontSize = 0.8f;
  // A text component that was given nothing to say must not become a label.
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
  // Four points make three segments, but the one between the repeated points has no length or
  // direction and is left out, so two boxes remain. The first runs from z 0 to z 2, so its centre
  // is at z 1.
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
  // No frame runs after the stop: the next collection alone must drop the effect's boxes.
  effect.Stop();
  list.Collect(engine.scene());
  EXPECT_TRUE(list.shapes().empty());
}

// The list keeps a record per drawable: a move or a new parent shows at the next collection, and
// what sleeps with its part of the track leaves the list until it wakes.
TEST_F(WorldDrawListTest, RecordsFollowMovesNewParentsAndSleep) {
  HeadlessHost host(engine, 0.02f);
  GameObject& runner = NewObject("Runner");
  engine.scene().sleepIndex().Follow(&runner.transform());
  engine.scene().sleepIndex().reach = {50, 10, 1};
  GameObject& far = NewObject("Far");
  far.transform().position({0, 0, 400});
  Shown("Gate", &far.transform(), "cube", {0, 0, 1, 1});
  engine.scene().sleepIndex().Add(far);
  Renderer& near = Shown("Ball", nullptr, "sphere", {1, 0, 0, 1});
  GameObject& hud = NewObject("HUD");
  hud.Add<Canvas>();
  Text& caption = NewObject("Caption", &hud.transform()).Add<Text>();
  caption.text = "GO";
  // Collected before any frame has run, so the far gate is still awake and both renderers show.
  // This also makes the list build its records, which the changes below must then update.
  list.Collect(engine.scene());
  EXPECT_EQ(list.shapes().size(), 2u);
  EXPECT_TRUE(list.labels().empty());

  host.RunFrames(3);  // the far gate sleeps
  ASSERT_TRUE(far.sleepUnit()->asleep());
  near.transform().position({0, 2, 0});
  // The same Text object changes sides, so a record that remembered its old canvas would keep it
  // out of the labels.
  caption.transform().SetParent(nullptr);  // out of the HUD: a world label now
  list.Collect(engine.scene());
  ASSERT_EQ(list.shapes().size(), 1u);
  EXPECT_EQ(Vec3(list.shapes()[0].model[3]), Vec3(0, 2, 0));
  EXPECT_EQ(list.shapes()[0].centre, Vec3(0, 2, 0));
  ASSERT_EQ(list.labels().size(), 1u);
  EXPECT_EQ(list.labels()[0].text, &caption);

  runner.transform().position({0, 0, 360});
  // The gate at z 400 is now 40 ahead of the runner instead of 400. After this one frame it must
  // be awake and drawn again.
  host.RunFrames(1);
  list.Collect(engine.scene());
  EXPECT_EQ(list.shapes().size(), 2u);
}

// A figure running along z: its leg swings with the distance run while "Running" holds and hangs
// still otherwise, its arm turns to the animator's right-hand goal by the goal's weight, and its
// body spins through the "Evolve" clip. The game's own transforms stay as they are.
TEST_F(WorldDrawListTest, LimbsArePosedFromTheirAnimatorWithoutMovingTheGame) {
  auto controller = std::make_shared<AnimatorController>();
  controller->parameters = {{"Running", AnimatorController::ParameterType::Bool, 0},
                            {"Evolve", AnimatorController::ParameterType::Trigger, 0}};
  controller->states = {{"Run", 1, true}, {"Evolve", 1, false}};
  controller->transitions = {{"", "Evolve", {{"Evolve", AnimatorController::Check::Set, 0}}}};
  GameObject& figure = NewObject("Figure");
  Animator& animator = figure.Add<Animator>();
  animator.SetController(controller);
  GameObject& leg = NewObject("Leg", &figure.transform());
  leg.transform().localPosition({0, 1, 0});
  LimbPose& swing = leg.Add<LimbPose>();
  swing.swing = 30;
  swing.stride = 2;
  Shown("Shin", &leg.transform(), "capsule", {1, 1, 1, 1}).transform().localPosition({0, -1, 0});
  GameObject& arm = NewObject("Arm", &figure.transform());
  arm.transform().localPosition({0.5f, 1.5f, 0});
  arm.Add<LimbPose>().aimGoal = static_cast<int>(IKGoal::RightHand);
  Shown("Hand", &arm.transform(), "sphere", {1, 1, 1, 1}).transform().localPosition({0, -1, 0});
  engine.RunFrame(0.01f);
  // Collects afresh on each call, so a moved figure or a changed animator value shows without
  // running a frame. Returns the part's drawn world position; a part that is not drawn fails the
  // test and yields zero.
  auto at = [&](const char* part) {
    list.Collect(engine.scene());
    for (const auto& shape : list.shapes())
      if (shape.renderer->gameObject().name() == part) return Vec3(shape.model[3]);
    ADD_FAILURE() << part << " is not drawn";
    return Vec3(0);
  };

  figure.transform().position({0, 0, 0.5f});  // a quarter of a stride: the swing at its widest
  EXPECT_NEAR(glm::length(at("Shin") - Vec3(0, 1, 0.5f)), 1, 1e-4) << "hangs from the hip";
  EXPECT_NEAR(at("Shin").z, 0.5f, 1e-4) << "standing: no swing";
  animator.SetBool("Running", true);
  // At z 0.5 with a stride of 2 the swing is at its full 30 degrees. The shin hangs 1 below the
  // hip, so it shifts by sin 30 = 0.5 and ends up at z 0.
  EXPECT_NEAR(at("Shin").z, 0.5f - std::sin(glm::radians(30.0f)), 1e-4);
  figure.transform().position({0, 0, 1});  // half a stride: back through the middle
  EXPECT_NEAR(at("Shin").z, 1, 1e-4);
  // The swing goes into the drawn matrix only; game code reading this transform must still see the
  // leg unturned.
  EXPECT_EQ(leg.transform().localRotation(), kIdentity);

  EXPECT_NEAR(at("Hand").y, 0.5f, 1e-4) << "no goal weight: the arm hangs";
  // The shoulder is at (0.5, 1.5, 1), as the figure stands at z 1, so the goal lies straight ahead
  // at the same height. The hand, 1 from the shoulder, must then be drawn at z 2.
  animator.SetIKPosition(IKGoal::RightHand, {0.5f, 1.5f, 3});
  animator.SetIKPositionWeight(IKGoal::RightHand, 1);
  const Vec3 hand = at("Hand");
  EXPECT_NEAR(hand.y, 1.5f, 1e-4) << "pointing straight at the goal ahead";
  EXPECT_NEAR(hand.z, 2, 1e-4);

  GameObject& body = NewObject("Body", &figure.transform());
  body.Add<LimbPose>().spinState = "Evolve";
  Shown("Bow", &body.transform(), "sphere", {1, 1, 1, 1}).transform().localPosition({0.3f, 0, 0});
  EXPECT_NEAR(at("Bow").x, 0.3f, 1e-4);
  animator.SetTrigger("Evolve");
  engine.RunFrame(0.01f);  // the evolve clip starts
  // Taken after the clip has begun, so the check below measures just the two quarter-second
  // frames, whatever the starting frame added.
  const double start = animator.normalizedTime();
  engine.RunFrame(0.25f);
  engine.RunFrame(0.25f);  // half the clip on: half a turn
  ASSERT_TRUE(animator.IsInState("Evolve"));
  EXPECT_NEAR(animator.normalizedTime() - start, 0.5, 1e-4);
  // The angle comes from the animator's real time rather than an assumed half, because the
  // starting frame may already have moved the clip on a little.
  EXPECT_NEAR(at("Bow").x,
              0.3f * std::cos(2 * 3.14159265f * static_cast<float>(animator.normalizedTime())),
              1e-3);
  // Near half a turn the bow is on the other side of the body, which a spin that never started
  // could not produce.
  EXPECT_LT(at("Bow").x, 0);
  EXPECT_EQ(body.transform().localRotation(), kIdentity);
}

}  // namespace
}  // namespace sr
