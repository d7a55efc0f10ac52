#include "content/level_elements.h"

#include <array>

#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "platform/render/renderer.h"

namespace sr {

namespace {

// A piece of plain track: a flat box the runner runs on.
ElementBuilder ParseFloor(const Fields& f) {
  f.RejectUnknown({"kind", "position", "rotation", "scale", "color"});
  Color color{0.55f, 0.6f, 0.68f, 1};
  f.Read("color", color);
  return [color](GameObject& object) {
    auto& renderer = object.Add<Renderer>();
    renderer.material().color = color;
  };
}

// A trigger volume with a tag the runner reacts to ("Finish", "End").
template <const char* Tag>
ElementBuilder ParseTagTrigger(const Fields& f) {
  f.RejectUnknown({"kind", "position", "rotation", "scale"});
  return [](GameObject& object) {
    object.tag(Tag);
    object.Add<BoxCollider>().isTrigger = true;
  };
}

constexpr char kFinish[] = "Finish";
constexpr char kEnd[] = "End";

struct Kind {
  std::string_view name;
  ElementParser parse;
};

constexpr std::array kKinds{
    Kind{"Floor", &ParseFloor},
    Kind{"Finish", &ParseTagTrigger<kFinish>},
    Kind{"End", &ParseTagTrigger<kEnd>},
};

}  // namespace

ElementParser FindElementKind(std::string_view kind) {
  for (const Kind& k : kKinds)
    if (k.name == kind) return k.parse;
  return nullptr;
}

}  // namespace sr
