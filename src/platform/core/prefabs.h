// Templates: named builder functions that make a fresh object tree with its designer values.
// Instantiating one names the root after the template and runs the creation hooks of the whole
// tree once it is built.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace sr {

class GameObject;
class Scene;
class Transform;

class Prefab {
 public:
  using Builder = std::function<void(GameObject& root)>;
  Prefab(std::string name, Builder build) : name_(std::move(name)), build_(std::move(build)) {}
  [[nodiscard]] const std::string& name() const { return name_; }
  void Build(GameObject& root) const { build_(root); }

 private:
  std::string name_;
  Builder build_;
};

class Prefabs {
 public:
  explicit Prefabs(Scene& scene) : scene_(scene) {}

  // Adds or replaces a template; the pointer stays valid for the life of the engine.
  const Prefab* Register(std::string name, Prefab::Builder build);
  [[nodiscard]] const Prefab* Find(std::string_view name) const;

  // At the template's own pose, under `parent` (local pose kept) or at the scene root.
  GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  // At a world pose, under `parent` (null: the scene root).
  GameObject& Instantiate(const Prefab& prefab, Vec3 position, Quat rotation,
                          Transform* parent = nullptr);

 private:
  Scene& scene_;
  std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs_;
};

}  // namespace sr
