/*
 * Keeps builders by name and turns them into object trees, with a BeginBuild/EndBuild pair holding
 * back creation hooks until the tree is built, parented and posed.
 */
#include "platform/core/prefabs.h"

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace sr {

const Prefab* Prefabs::Register(std::string name, Prefab::Builder build) {
  auto& slot = prefabs_[name];
  // A known name is overwritten in place, so pointers handed out earlier stay valid and use the
  // new builder.
  if (slot)
    *slot = Prefab(std::move(name), std::move(build));
  else
    slot = std::make_unique<Prefab>(std::move(name), std::move(build));
  return slot.get();
}

const Prefab* Prefabs::Find(std::string_view name) const {
  const auto it = prefabs_.find(name);
  return it == prefabs_.end() ? nullptr : it->second.get();
}

GameObject& Prefabs::Instantiate(const Prefab& prefab, Transform* parent) {
  scene_.BeginBuild();
  GameObject& root = scene_.CreateObject(prefab.name());
  prefab.Build(root);
  if (parent) root.transform().SetParent(parent, false);
  scene_.EndBuild();
  return root;
}

GameObject& Prefabs::Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                                 Transform* parent) {
  scene_.BeginBuild();
  GameObject& root = scene_.CreateObject(prefab.name());
  prefab.Build(root);
  // Parent first, then pose: the pose is in world space, so setting it last makes it hold whatever
  // SetParent did.
  if (parent) root.transform().SetParent(parent, true);
  root.transform().SetPositionAndRotation(position, rotation);
  scene_.EndBuild();
  return root;
}

}  // namespace sr
