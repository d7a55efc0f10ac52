/*
 * Implements the changes to an object that its scene has to hear about: a switch of activity or a
 * new behaviour first wakes the object's sleep unit, then is made, then is reported to the scene.
 */
#include "platform/core/game_object.h"

#include <mutex>
#include <set>

#include "platform/core/scene.h"

namespace sr {

namespace {

// Nodes of a std::set stay put, so the returned pointer holds while more tags are added. The lock
// is there because all scenes share the one set.
const std::string* InternedTag(std::string_view text) {
  static std::mutex lock;
  static std::set<std::string, std::less<>> tags;
  const std::lock_guard<std::mutex> hold(lock);
  auto it = tags.find(text);
  if (it == tags.end()) it = tags.emplace(text).first;
  return &*it;
}

}  // namespace

GameObject::GameObject(Scene& scene, std::string_view name)
    : scene_(scene), name_(name), transform_(*this) {
  static const std::string* const untagged = InternedTag("Untagged");
  tag_ = untagged;
}

void GameObject::tag(std::string_view value) {
  tag_ = InternedTag(value);
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  scene_.WakeUnitOf(*this);
  activeSelf_ = value;
  scene_.ActiveSelfChanged(*this);
}

void GameObject::AddBehaviour(std::unique_ptr<Behaviour> behaviour) {
  scene_.WakeUnitOf(*this);
  Behaviour& b = *behaviour;
  b.owner_ = this;
  b.transform_ = &transform_;
  behaviours_.push_back(std::move(behaviour));
  ++behavioursVersion_;
  scene_.BehaviourAdded(b);
}

}  // namespace sr
