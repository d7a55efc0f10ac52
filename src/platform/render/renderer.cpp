/*
 * Creates the first material on demand, so callers can edit it.
 */
#include "platform/render/renderer.h"

namespace sr {

Material& Renderer::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

}  // namespace sr
