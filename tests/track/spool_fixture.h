// Spool stacks and spool gates placed into the real game scene through the level files' element
// kinds, so the tests drive the same objects a level builds.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/fields/content_file.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "platform/core/engine.h"
#include "support/game_world.h"

namespace sr {

// Builds one element of `kind` from the element's JSON fields (without "kind") at `at`; creation
// steps run at once, set-up on the next frame.
inline GameObject& PlaceSpoolElement(const std::string& kind, Vec3 at,
                                     const std::string& fieldsJson = "") {
  ContentFile file("Levels/Level_Test.json");
  const std::string json =
      R"({"kind": ")" + kind + "\"" + (fieldsJson.empty() ? "" : ", " + fieldsJson) + "}";
  EXPECT_TRUE(file.Parse(json));
  const ElementBuilder build = FindElementKind(kind)(Fields(file, file.root(), ""));
  for (const std::string& p : file.problems()) ADD_FAILURE() << p;
  Scene& scene = CurrentScene();
  scene.BeginBuild();
  GameObject& object = scene.CreateObject(kind);
  object.transform().position(at);
  build(object);
  scene.EndBuild();
  return object;
}

}  // namespace sr
