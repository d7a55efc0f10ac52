#include "platform/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace sr {

detail::Anchor* AnchorOf(Transform* transform) {
  return transform->gameObject().AnchorForRefs();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : owner_.scene().roots();
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

Mat4 Transform::localToWorld() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorld() * m : m;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocal() * Vec4(world, 1.0f));
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::position(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::rotation(Quat world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPositionAndRotation(Vec3 world, Quat rot) {
  position(world);
  rotation(rot);
}

void Transform::DetachFromParent() {
  auto& list = parent_ ? parent_->children_ : owner_.scene().rootsMutable();
  const auto it = std::find(list.begin(), list.end(), this);
  if (it != list.end()) list.erase(it);
  parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  // A transform cannot hang under itself or its own descendants.
  if (newParent && newParent->IsChildOf(*this)) return;
  const Vec3 worldPos = position();
  const Quat worldRot = rotation();
  const Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(this);
  else
    owner_.scene().rootsMutable().push_back(this);
  if (keepWorldPose) {
    position(worldPos);
    rotation(worldRot);
    const Vec3 ps = newParent ? newParent->lossyScale() : Vec3(1.0f);
    localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                   ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                   ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
  }
  owner_.scene().HierarchyChanged(owner_);
}

}  // namespace sr
