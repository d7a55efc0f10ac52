#include "platform/render/environment.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace sr {

namespace {
// As the cameras keep theirs: every environment leaves in OnDisabled, so the list never outlives
// its entries and Current() scans these few, never the scene.
std::vector<Environment*>& LiveEnvironments() {
  static std::vector<Environment*> live;
  return live;
}
}  // namespace

void Environment::OnEnabled() {
  LiveEnvironments().push_back(this);
}

void Environment::OnDisabled() {
  auto& live = LiveEnvironments();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

const Environment* Environment::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  const Scene& scene = CurrentScene();
  for (const Environment* e : LiveEnvironments())
    if (&e->gameObject().scene() == &scene) return e;
  return nullptr;
}

}  // namespace sr
