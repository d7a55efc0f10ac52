// A renderer whose mesh bends with a rig (rope pieces on dress stands); game code only switches it
// on and off and tints it like any other renderer.
#pragma once

#include "platform/render/renderer.h"

namespace sr {

class SkinnedRenderer : public Renderer {};

}  // namespace sr
