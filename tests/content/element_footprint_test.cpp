#include "content/checks/element_footprint.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/game_world.h"
#include "track/obstacle_fixture.h"

namespace sr {
namespace {

struct Measured {
  std::vector<ElementPart> parts;
};

Measured Measure(const std::string& json, const ElementKind* kind = nullptr) {
  GameObject& element = PlaceElement(json);
  Measured m;
  ElementFootprint::AddParts(0, kind ? *kind : *ElementKindNamed(element.name()), element, m.parts);
  return m;
}

void ExpectX(const Aabb& box, float lo, float hi) {
  EXPECT_NEAR(box.min.x, lo, 1e-4f);
  EXPECT_NEAR(box.max.x, hi, 1e-4f);
}

// The movements the checks know are swept in full; touches decide what stands in the way for
// good.
TEST(ElementFootprint, MovementsAreSweptAndTouchesDecideWhatBlocks) {
  GameWorld world;
  world.StartWithoutLevel();

  auto idle = Measure(R"({"kind": "Obstacle", "position": [0, 1, 50], "scale": [2, 2, 1],
      "destroyOnHit": false, "movement": {"hasIdleMovement": true, "target": [3, 0, 4],
      "targetTime": 2}})");
  ASSERT_EQ(idle.parts.size(), 1u);
  ExpectX(idle.parts[0].atRest, -1, 1);
  ExpectX(idle.parts[0].swept, -1, 4);
  EXPECT_NEAR(idle.parts[0].swept.max.z, 54.5f, 1e-4f);
  EXPECT_TRUE(idle.parts[0].blocksForGood);

  auto breaks = Measure(R"({"kind": "Obstacle", "position": [0, 1, 50], "health": 3})");
  EXPECT_FALSE(breaks.parts[0].blocksForGood);

  auto trap = Measure(R"({"kind": "Trap", "position": [0, 1, 50], "scale": [2, 2, 1],
      "phases": [{"mode": "move", "vector": [5, 0, 0], "time": 1},
                 {"mode": "move", "vector": [-5, 0, 0], "time": 1}]})");
  ExpectX(trap.parts[0].swept, -1, 6);
  EXPECT_EQ(trap.parts[0].drift, Vec3(0, 0, 0));
  EXPECT_TRUE(trap.parts[0].blocksForGood) << "a trap never breaks unless told to";

  auto drifting = Measure(R"({"kind": "Trap", "position": [0, 1, 50],
      "phases": [{"mode": "move", "vector": [0, 0, 2], "time": 1}]})");
  EXPECT_EQ(drifting.parts[0].drift, Vec3(0, 0, 2));

  auto turning = Measure(R"({"kind": "Trap", "position": [0, 1, 50], "scale": [2, 2, 1],
      "phases": [{"mode": "rotate", "vector": [0, 90, 0], "time": 1}]})");
  ExpectX(turning.parts[0].swept, -1.5f, 1.5f);

  // Of the three shapes only the chosen one shows, sliding to either side.
  auto slider = Measure(R"({"kind": "ObstacleRL", "position": [0, 1, 50], "shape": "Wall"})");
  ASSERT_EQ(slider.parts.size(), 1u);
  EXPECT_EQ(slider.parts[0].label, "WallObs 1");
  ExpectX(slider.parts[0].swept, -4.5f, 4.5f);
  EXPECT_FALSE(slider.parts[0].blocksForGood);
}

// A kind is measured by what it declares: this one loses the run when touched and swings wide its
// own way, as a hazard kind would declare it.
TEST(ElementFootprint, AKindIsMeasuredByWhatItDeclares) {
  GameWorld world;
  world.StartWithoutLevel();
  const ElementKind hazard{ElementKindNamed("Obstacle")->fields,
                           nullptr,
                           {.touch = ElementTraits::Touch::Kills,
                            .sweep = [](const GameObject&, const Aabb& box) -> std::optional<Aabb> {
                              return Aabb{box.min - Vec3(2, 0, 0), box.max + Vec3(2, 0, 0)};
                            }}};
  auto m = Measure(R"({"kind": "Obstacle", "position": [1, 1, 50]})", &hazard);
  ASSERT_EQ(m.parts.size(), 1u);
  EXPECT_TRUE(m.parts[0].kills);
  ExpectX(m.parts[0].swept, -1.5f, 3.5f);
}

}  // namespace
}  // namespace sr
