// Fashion stations in the real game scene: dress stands through the level files' "DressStand"
// element, and a phase station with its progress door and dress conveyor built in place.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "content/fields/content_file.h"
#include "content/levels/fashion_elements.h"
#include "content/fields/fields.h"
#include "content/levels/level_elements.h"
#include "fashion/dress_collectable.h"
#include "fashion/phase_controller.h"
#include "fashion/progress_door_controller.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "support/game_world.h"

namespace sr {

// A stand from the element's authored fields (a JSON object body without "kind") at `at`; its
// first-frame step runs on the next frame.
inline DressCollectable* PlaceDressStand(Vec3 at, const std::string& fieldsJson) {
  ContentFile file("Levels/Level_Test.json");
  EXPECT_TRUE(file.Parse(R"({"kind": "DressStand", )" + fieldsJson + "}"));
  const ElementBuilder build = FindElementKind("DressStand")(Fields(file, file.root(), ""));
  for (const std::string& p : file.problems()) ADD_FAILURE() << p;
  Scene& scene = CurrentScene();
  scene.BeginBuild();
  GameObject& root = scene.CreateObject("DressStand");
  root.transform().position(at);
  build(root);
  scene.EndBuild();
  return root.Get<DressCollectable>();
}

// A station at `at` whose dress conveyor runs along +z from its root to the door at +`length`,
// where the dresses' ride ends; the door has `bars` bars.
inline PhaseController& PlaceStation(Vec3 at, int bars, float length = 10, int level = 0) {
  Scene& scene = CurrentScene();
  scene.BeginBuild();
  GameObject& root = scene.CreateObject("PhaseStation");
  root.transform().position(at);
  PhaseController& station = root.Add<PhaseController>();
  station._fashionLevel = level;
  GameObject& belt = scene.CreateObject("DressConveyor", &root.transform());
  station._fashionConveyorRenderer = belt.Add<Renderer>();
  GameObject& end = scene.CreateObject("Trigger", &root.transform());
  end.transform().localPosition({0, 1, length});
  station._trigger = end.transform();
  station._fashoinLevelText = scene.CreateObject("LevelText", &root.transform()).Add<Text>();
  BuildProgressDoor(root, {0, 0, length}, bars);
  scene.EndBuild();
  return station;
}

}  // namespace sr
