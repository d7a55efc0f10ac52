// A level in its world: the world templates ("World0" ...) that BuildWorldObjects registers from
// the "Worlds" section, and the dressing of a built level in its world's look.
#pragma once

#include <string>

namespace sr {

class GameObject;

[[nodiscard]] std::string WorldTemplateName(int world);

// Puts world `world`'s environment under `levelRoot` and gives the track, the ground beside it
// and the spinning props the world's colours and shapes. A world without a template (content
// left it out) leaves the level as built.
void DressLevelInWorld(GameObject& levelRoot, int world);

}  // namespace sr
