// The character's figure, built from meshes: legs, arms, torso, head with a face, one outfit and
// one hair per evolution level, posed by the host (run cycle, firing arm, evolve spin) from the
// character's animator. Limbs and face wear the skin and shoe slots of the body renderer on the
// outfits object, so the rig's material swaps show on them.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace sr {

class GameObject;
class Transform;

struct FigureLook {
  std::vector<Color> bodyColors;    // body material slots: 0 skin ... 5 shoes
  std::vector<Color> outfitColors;  // one per evolution level
  std::vector<Color> hairColors;
};

struct FigureParts {
  Transform* model = nullptr;    // what bobs and spins; the carousel hangs here
  Transform* outfits = nullptr;  // its renderer holds the body materials; children: the outfits
  Transform* hairs = nullptr;    // children: the hairs
};

// Builds the figure under `character`, feet at its origin, facing its +z.
FigureParts BuildFigure(GameObject& character, const FigureLook& look);

// Height of the figure's shoulders above its feet (the carousel hangs behind them).
inline constexpr float kFigureShoulder = 1.27f;

}  // namespace sr
