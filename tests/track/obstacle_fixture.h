// Hazard elements ("Obstacle", "ObstacleRL", "Platform", "Trap") placed into the real game scene
// from the same JSON a level file holds, so the tests drive the objects a level builds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "platform/core/engine.h"
#include "support/game_world.h"

namespace sr {

// Builds the element `json` (with its "kind", "position", "rotation", "scale") as the level
// loader does; its set-up runs on the next frame.
inline GameObject& PlaceElement(const std::string& json) {
  ContentFile file("Levels/Level_Test.json");
  EXPECT_TRUE(file.Parse(json));
  const Fields f(file, file.root(), "");
  Vec3 position{0, 0, 0};
  Vec3 rotation{0, 0, 0};
  Vec3 scale{1, 1, 1};
  f.Read("position", position);
  f.Read("rotation", rotation);
  f.Read("scale", scale);
  const std::string kind = f.RequiredString("kind");
  const ElementParser parse = FindElementKind(kind);
  EXPECT_NE(parse, nullptr) << kind;
  const ElementBuilder build = parse ? parse(f) : ElementBuilder([](GameObject&) {});
  for (const std::string& p : file.problems()) ADD_FAILURE() << p;
  Scene& scene = CurrentScene();
  scene.BeginBuild();
  GameObject& object = scene.CreateObject(kind);
  object.transform().localPosition(position);
  object.transform().localEulerAngles(rotation);
  object.transform().localScale(scale);
  build(object);
  scene.EndBuild();
  return object;
}

}  // namespace sr
