// Stat gates placed into the real game scene through the level files' "GateGroup" element, so the
// tests drive the same objects a level builds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "platform/core/engine.h"
#include "support/game_world.h"
#include "track/gate_behaviour.h"

namespace sr {

// Builds a group from `gatesJson` (the element's "gates" array) at `at`; set-up runs on the next
// frame. Returns the gates in authored order.
inline std::vector<GateBehaviour*> PlaceGateGroup(Vec3 at, const std::string& gatesJson) {
  ContentFile file("Levels/Level_Test.json");
  EXPECT_TRUE(file.Parse(R"({"kind": "GateGroup", "gates": )" + gatesJson + "}"));
  const ElementBuilder build = FindElementKind("GateGroup")(Fields(file, file.root(), ""));
  for (const std::string& p : file.problems()) ADD_FAILURE() << p;
  Scene& scene = CurrentScene();
  scene.BeginBuild();
  GameObject& group = scene.CreateObject("GateGroup");
  group.transform().position(at);
  build(group);
  scene.EndBuild();
  std::vector<GateBehaviour*> gates;
  group.GetAllInChildren(gates, true);
  return gates;
}

}  // namespace sr
