/*
 * Fits the ground texture's tiling to the object's world length, before the first frame or
 * whenever the "Adjust" operation is called by name.
 */
#include "scenery/ground_texture_adjuster.h"

#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"

namespace sr {

void GroundTextureAdjuster::Adjust() {
  Renderer* renderer = gameObject().Get<Renderer>();
  if (!Require(renderer, *this, "Renderer")) return;
  // A z scale of 50 gives -5: five repeats, mirrored by the sign.
  renderer->material().mainTextureScale = {1, transform().lossyScale().z / -10.0f};
}

const OperationTable<GroundTextureAdjuster> kGroundTextureAdjusterOperations{
    {"Adjust", &GroundTextureAdjuster::Adjust}};

bool GroundTextureAdjuster::CallOperation(std::string_view name, const OpArg& arg) {
  return kGroundTextureAdjusterOperations.Call(*this, name, arg);
}

}  // namespace sr
