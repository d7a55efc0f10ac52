// The worlds a level can stand in, from the "Worlds" section: each one's sky, fog, light, track
// pattern and colours, side props and music, registered as the templates "World0", "World1" ...
// A level names its world; the level loader puts the world's environment under the level root
// and dresses the track and props in its colours (DressLevelInWorld).
#include <string>
#include <vector>

#include "content/prefabs/game_scene.h"
#include "content/levels/level_world.h"
#include "platform/core/game_object.h"
#include "platform/render/environment.h"

namespace sr {

namespace {

// One world as configured. The initialisers describe a complete, usable world, which is what
// BuildWorldObjects starts from before it reads the section.
struct WorldValues {
  std::string name;
  Color horizon{0.72f, 0.88f, 1.0f, 1};
  Color zenith{0.33f, 0.6f, 0.96f, 1};
  Color below{0.52f, 0.78f, 0.97f, 1};
  Color skyLight{1.0f, 1.0f, 1.05f, 1};
  Color groundLight{0.62f, 0.6f, 0.7f, 1};
  float fogStart = 70, fogEnd = 260;
  std::string groundPattern = "tiles";
  Color floor{0.93f, 0.92f, 0.98f, 1};
  Color sides{0.35f, 0.4f, 0.55f, 1};
  std::string propMesh = "spool";
  std::vector<Color> propColors{{0.95f, 0.75f, 0.3f, 1}};
  bool glowingProps = false;
  int music = 0;
};

// Returns an empty string for a known pattern. The comparison is exact, so "Tiles" is refused.
// BuildWorldObjects calls this again as a plain yes-or-no test.
std::string PatternProblem(const WorldValues& w) {
  for (const char* p : {"tiles", "planks", "stone", "grid"})
    if (w.groundPattern == p) return {};
  return "expected tiles, planks, stone or grid";
}

std::string PropProblem(const WorldValues& w) {
  // The message below repeats this list by hand, so a new shape has to be added in both places.
  for (const char* m : {"cube", "sphere", "cylinder", "capsule", "spool", "coil", "cone", "ring",
                        "roundbox", "gem"})
    if (w.propMesh == m) return {};
  return "expected cube, sphere, cylinder, capsule, spool, coil, cone, ring, roundbox or gem";
}

const FieldTable<WorldValues> kWorldFields{
    "World",
    "One world: how the levels that name it look and sound.",
    {Field("name", &WorldValues::name, "the world's name, for people reading the file"),
     Field("horizon", &WorldValues::horizon, "sky colour at the horizon; the fog fades into it"),
     Field("zenith", &WorldValues::zenith, "sky colour high up"),
     Field("below", &WorldValues::below, "sky colour under the horizon"),
     Field("skyLight", &WorldValues::skyLight, "ambient light from above"),
     Field("groundLight", &WorldValues::groundLight, "ambient light from below"),
     Field("fogStart", &WorldValues::fogStart, {1, 10000}, "distance where the fog begins"),
     Field("fogEnd", &WorldValues::fogEnd, {2, 10000}, "distance where the fog is full")
         .Check([](const WorldValues& w) -> std::string {
           // Equal distances are refused too: fogStart 100 with fogEnd 100 is a problem, since the
           // fog needs a span greater than zero to fade over.
           return w.fogEnd > w.fogStart ? "" : "fogEnd must lie beyond fogStart";
         }),
     Field("groundPattern", &WorldValues::groundPattern, "tiles, planks, stone or grid")
         .Check(&PatternProblem),
     Field("floor", &WorldValues::floor, "colour of the track"),
     Field("sides", &WorldValues::sides, "colour of the ground beside the track"),
     Field("propMesh", &WorldValues::propMesh, "shape of the spinning props beside the track")
         .Check(&PropProblem),
     Field("propColors", &WorldValues::propColors, {1, 16}, "colours of the props, in turn"),
     Field("glowingProps", &WorldValues::glowingProps, "whether the props glow"),
     Field("music", &WorldValues::music, {0, 3}, "which of the four music loops plays")}};

struct WorldsValues {
  std::vector<WorldValues> worlds;
};

const FieldTable<WorldsValues> kWorldsFields{
    "Worlds",
    "The worlds levels stand in, in order: a level file names one by its index.",
    {Field("worlds", &WorldsValues::worlds, {1, 16}, kWorldFields, "the worlds")}};

}  // namespace

void BuildWorldObjects(Engine& engine, GameConfig& config) {
  WorldsValues values;
  // Starts the list with one world of default values, so that if the read leaves the list
  // untouched, "World0" is still registered.
  values.worlds.resize(1);
  config.Read(kWorldsFields, values);
  for (std::size_t i = 0; i < values.worlds.size(); ++i) {
    // A copy, because the fallbacks below may alter it and the builder then keeps it after
    // `values` is gone.
    WorldValues w = values.worlds[i];
    // A name that fails its check is replaced and not passed on: a pattern "brick" becomes
    // "tiles", and an unknown mesh becomes "spool". The Environment therefore only receives names
    // from the two lists above.
    if (!PatternProblem(w).empty()) w.groundPattern = "tiles";
    if (!PropProblem(w).empty()) w.propMesh = "spool";
    // The position in the list becomes the template's name, so inserting or reordering worlds
    // changes which world an existing level gets.
    engine.prefabs().Register(WorldTemplateName(static_cast<int>(i)), [w](GameObject& root) {
      // The template holds no geometry, only this component with the values copied in. The world's
      // `name` is the one value left out, as it serves readers of the configuration.
      Environment& e = root.Add<Environment>();
      e.horizon = w.horizon;
      e.zenith = w.zenith;
      e.below = w.below;
      e.skyLight = w.skyLight;
      e.groundLight = w.groundLight;
      e.fogStart = w.fogStart;
      e.fogEnd = w.fogEnd;
      e.groundPattern = w.groundPattern;
      e.music = w.music;
      e.floor = w.floor;
      e.sides = w.sides;
      e.propMesh = w.propMesh;
      e.propColors = w.propColors;
      e.glowingProps = w.glowingProps;
    });
  }
}

}  // namespace sr
