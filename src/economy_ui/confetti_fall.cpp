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

void ConfettiFall::OnEnabled() {
  const auto& children = transform().children();
  _pieces.resize(children.size());
  for (std::size_t i = 0; i < _pieces.size(); ++i) {
    Piece& p = _pieces[i];
    p.speed = 380 + 420 * Spread(i, 1);
    p.sway = 30 + 50 * Spread(i, 2);
    p.phase = 6.283f * Spread(i, 3);
    p.spin = 4 + 8 * Spread(i, 4);
    // Some start above the top, so the pieces keep arriving rather than falling as one sheet.
    p.drop = -fallHeight * 0.45f * Spread(i, 5);
  }
  _time = 0;
}

void ConfettiFall::OnFrame() {
  const float dt = GameTime().deltaTime;
  _time += dt;
  const auto& children = transform().children();
  for (std::size_t i = 0; i < _pieces.size() && i < children.size(); ++i) {
    Piece& p = _pieces[i];
    p.drop += p.speed * dt;
    if (p.drop > fallHeight) p.drop -= fallHeight + 200;
    Transform& piece = *children[i];
    const float x = p.sway * std::sin(_time * 2.2f + p.phase);
    // A piece still waiting (drop below 0) hangs above its place, out of sight over the top.
    piece.localPosition({x, -p.drop, 0});
    piece.localScale({std::cos(_time * p.spin + p.phase), 1, 1});
  }
}

}  // namespace sr
