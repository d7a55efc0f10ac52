/*
 * Turns the fields of two scenery elements into builders. Each parser rejects unknown keys, reads
 * the authored values over its defaults and returns a function holding copies of them, so the
 * builder does not need the fields afterwards.
 */
#include "content/scenery_elements.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "scenery/ground_texture_adjuster.h"
#include "scenery/hexagon_shine_movement.h"
#include "scenery/rotation.h"

namespace sr {

namespace {
// The match is exact and case-sensitive: "Cube" is not known.
bool KnownMesh(const std::string& mesh) {
  for (const char* m : {"cube", "sphere", "cylinder", "capsule", "plane", "quad"})
    if (mesh == m) return true;
  return false;
}
}  // namespace

ElementBuilder ParseSpinner(const Fields& f) {
  // The first four keys are not read here but must be listed, or they would count as unknown.
  f.RejectUnknown({"kind", "position", "rotation", "scale", "mesh", "color", "speed"});
  std::string mesh = "cylinder";
  Color color{0.95f, 0.75f, 0.3f, 1};
  float speed = 10;
  f.Read("mesh", mesh);
  f.Read("color", color);
  f.Read("speed", speed);
  if (!KnownMesh(mesh)) {
    f.Problem("mesh", "expected cube, sphere, cylinder, capsule, plane or quad");
    // The problem is recorded, yet parsing goes on with a mesh that is known to exist.
    mesh = "cylinder";
  }
  return [mesh, color, speed](GameObject& object) {
    Renderer& renderer = object.Add<Renderer>();
    renderer.mesh = mesh;
    renderer.material().color = color;
    object.Add<Rotation>().speed = speed;
  };
}

ElementBuilder ParseShineGround(const Fields& f) {
  f.RejectUnknown({"kind", "position", "rotation", "scale", "color", "offsetSpeed"});
  Color color{0.35f, 0.4f, 0.55f, 1};
  float offsetSpeed = 0.05f;
  f.Read("color", color);
  f.Read("offsetSpeed", offsetSpeed);
  return [color, offsetSpeed](GameObject& object) {
    Renderer& renderer = object.Add<Renderer>();
    renderer.material().name = "HexagonGround";
    renderer.ground = true;
    renderer.material().color = color;
    object.Add<GroundTextureAdjuster>();
    object.Add<HexagonShineMovement>()._offsetSpeed = offsetSpeed;
  };
}

}  // namespace sr
