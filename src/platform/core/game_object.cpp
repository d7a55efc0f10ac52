#include "platform/core/game_object.h"

#include "platform/core/scene.h"

namespace sr {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  scene_.ActiveSelfChanged(*this);
}

void GameObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  Behaviour& b = *behaviour;
  b.owner_ = this;
  b.transform_ = &transform_;
  behaviours_.push_back(std::move(behaviour));
  ++behavioursVersion_;
  scene_.BehaviourAdded(b);
}

}  // namespace sr
