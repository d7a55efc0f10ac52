/*
 * Turns the authored fields of spinning props and shining ground pieces into builders. Each parser
 * fills a values struct through its field table and returns a lambda holding a copy of those
 * values, so the builder no longer needs the fields it was read from. Run on an object, the
 * builder adds the renderer and then the behaviours, which take their settings from the same
 * struct. The two kinds at the end pair table with parser and mark both as scenery.
 */
#include "content/levels/scenery_elements.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "scenery/ground_texture_adjuster.h"
#include "scenery/hexagon_shine_movement.h"
#include "scenery/rotation.h"

namespace sr {

namespace {

struct SpinnerValues : RotationValues {
  std::string mesh = "cylinder";
  Color color{0.95f, 0.75f, 0.3f, 1};
};

// Returns an empty text for an accepted mesh name, otherwise the message to report. The match is
// exact, so "Cube" is refused.
std::string MeshProblem(const SpinnerValues& v) {
  for (const char* m : {"cube", "sphere", "cylinder", "capsule", "plane", "quad"})
    if (v.mesh == m) return {};
  return "expected cube, sphere, cylinder, capsule, plane or quad";
}

const FieldTable<SpinnerValues> kSpinnerFields{
    "Spinner",
    "A prop, sized by its scale, that spins about its own up axis.",
    {Field("mesh", &SpinnerValues::mesh, "cube, sphere, cylinder, capsule, plane or quad")
         .Check(&MeshProblem),
     Field("color", &SpinnerValues::color, "colour of the prop"),
     Field("speed", &SpinnerValues::speed, {-1e4, 1e4}, "degrees a second")}};

ElementBuilder ParseSpinner(const Fields& f) {
  SpinnerValues v;
  ReadElement(f, kSpinnerFields, v);
  // A refused name must not reach the renderer: "cone", for instance, is replaced by the struct's
  // default, "cylinder".
  if (!MeshProblem(v).empty()) v.mesh = SpinnerValues{}.mesh;
  return [v](GameObject& object) {
    Renderer& renderer = object.Add<Renderer>();
    renderer.mesh = v.mesh;
    renderer.material().color = v.color;
    object.Add<Rotation>(v);
  };
}

struct GroundValues : HexagonShineMovementValues {
  Color color{0.35f, 0.4f, 0.55f, 1};
};

const FieldTable<GroundValues> kGroundFields{
    "ShineGround",
    "A flat ground piece, sized by its scale, whose texture tiles with its length and carries a "
    "drifting shine.",
    {Field("color", &GroundValues::color, "colour of the ground"),
     Field("offsetSpeed", &GroundValues::_offsetSpeed, {-100, 100},
           "texture widths a second the shine drifts")}};

ElementBuilder ParseShineGround(const Fields& f) {
  GroundValues v;
  ReadElement(f, kGroundFields, v);
  return [v](GameObject& object) {
    Renderer& renderer = object.Add<Renderer>();
    renderer.material().name = "HexagonGround";
    renderer.ground = true;
    renderer.material().color = v.color;
    object.Add<GroundTextureAdjuster>();
    object.Add<HexagonShineMovement>(v);
  };
}

}  // namespace

const ElementKind kSpinnerKind{
    kSpinnerFields, &ParseSpinner, {.place = ElementTraits::Place::Scenery}};
const ElementKind kShineGroundKind{
    kGroundFields, &ParseShineGround, {.place = ElementTraits::Place::Scenery}};

}  // namespace sr
