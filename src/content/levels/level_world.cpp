/*
 * Gives a built level the look of its world: it instantiates the world's prefab under the level
 * root, reads the Environment on it, and recolours the root's children by object name. The
 * elements must exist before the call. The same walk notes whether a dress stand is present, which
 * decides whether the fashion bar's look is hidden.
 */
#include "content/levels/level_world.h"

#include <vector>

#include "fashion/fashion_bar_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/environment.h"
#include "platform/render/renderer.h"

namespace sr {

std::string WorldTemplateName(int world) {
  return "World" + std::to_string(world);
}

void DressLevelInWorld(GameObject& levelRoot, int world) {
  const Prefab* prefab = Engine::Current().prefabs().Find(WorldTemplateName(world));
  if (!prefab) return;
  const GameObject& worldObject = Engine::Current().prefabs().Instantiate(*prefab,
                                                                          &levelRoot.transform());
  const Environment* look = worldObject.Get<Environment>();
  // Returning here, or above for a missing template, leaves the fashion bar as it is too.
  if (!look) return;
  std::size_t prop = 0;
  bool fashion = false;
  for (Transform* child : levelRoot.transform().children()) {
    GameObject& element = child->gameObject();
    fashion = fashion || element.name() == "DressStand";
    Renderer* renderer = element.Get<Renderer>();
    if (!renderer) continue;
    if (element.name() == "Floor") {
      renderer->material().color = look->floor;
    } else if (element.name() == "ShineGround") {
      renderer->material().color = look->sides;
    } else if (element.name() == "Spinner" && !look->propColors.empty()) {
      renderer->mesh = look->propMesh;
      // `prop` moves on once per coloured spinner: with three colours the fourth takes the first
      // again. The empty test above keeps the modulo from a zero divisor.
      renderer->material().color = look->propColors[prop++ % look->propColors.size()];
      if (look->glowingProps) renderer->material().name = "GlowProp";
    }
  }
  // The fashion bar fills only with dresses: in a level without dress stands it stays hidden.
  if (!fashion)
    if (FashionBarController* bar = CurrentScene().FindFirstActive<FashionBarController>())
      if (Transform* shown = bar->transform().GetChild(0); shown && shown->gameObject().name() == "Look")
        shown->gameObject().SetActive(false);
}

}  // namespace sr
