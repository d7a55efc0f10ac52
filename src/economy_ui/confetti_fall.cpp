#include "economy_ui/confetti_fall.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace sr {

namespace {

// A fixed spread per piece, so every run of the confetti looks alike.
float Spread(std::size_t i, unsigned salt) {
  unsigned h = static_cast<unsigned>(i) * 2654435761u + salt * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return static_cast<float>(h % 1000u) / 1000.0f;
}

}  // namespace

// A piece's fall so far is its height (its drop below its place); the rest of its motion is fixed
// by its index, so the confetti keeps no list of its own and takes no memory when it shows.
void ConfettiFall::OnEnabled() {
  const auto& children = transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    // Some start above the top, so the pieces keep arriving rather than falling as one sheet.
    const float drop = -fallHeight * 0.45f * Spread(i, 5);
    children[i]->localPosition({0, -drop, 0});
  }
  _time = 0;
}

void ConfettiFall::OnFrame() {
  const float dt = GameTime().deltaTime;
  _time += dt;
  const auto& children = transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const float speed = 380 + 420 * Spread(i, 1);
    const float sway = 30 + 50 * Spread(i, 2);
    const float phase = 6.283f * Spread(i, 3);
    const float spin = 4 + 8 * Spread(i, 4);
    Transform& piece = *children[i];
    float drop = -piece.localPosition().y + speed * dt;
    if (drop > fallHeight) drop -= fallHeight + 200;
    const float x = sway * std::sin(_time * 2.2f + phase);
    // A piece still waiting (drop below 0) hangs above its place, out of sight over the top.
    piece.localPosition({x, -drop, 0});
    piece.localScale({std::cos(_time * spin + phase), 1, 1});
  }
}

}  // namespace sr
