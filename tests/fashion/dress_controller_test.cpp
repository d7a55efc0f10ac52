/*
 * Checks that a dress picks the closest station's belt and, in the same call, stores that
 * station's trigger in _trigger.
 */
#include <gtest/gtest.h>

#include "fashion/dress_controller.h"
#include "fashion/fashion_fixture.h"

namespace sr {
namespace {

TEST(DressController, FindsTheNearestConveyorTheFirstOfEquals) {
  GameWorld world;
  world.StartWithoutLevel();  // only the two stations below
  PhaseController& left = PlaceStation({-10, 0, 50}, 3);
  PhaseController& right = PlaceStation({10, 0, 50}, 3);
  Scene& scene = CurrentScene();
  DressController& dress = scene.CreateObject("Dress").Add<DressController>();
  struct Case {
    float x;
    PhaseController* station;
  };
  for (const Case c : {Case{0, &left}, Case{-3, &left}, Case{2, &right}}) {
    // At x 0 both belts are equally far, so the one placed first wins; at 2 the right one is 8
    // across, the left 12.
    dress.transform().position({c.x, 0, 40});
    EXPECT_EQ(dress.FindNearestConveyor(), c.station->dressConveyor()) << c.x;
    EXPECT_EQ(dress._trigger.get(), c.station->trigger()) << c.x;
  }
}

}  // namespace
}  // namespace sr
