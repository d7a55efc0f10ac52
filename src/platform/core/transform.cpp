#include "platform/core/transform.h"

#include <algorithm>
#include <cstdint>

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

namespace {

std::uint64_t lastStamp = 0;

// translate(p) * rotate(q) * scale(s), built directly.
Mat4 LocalMatrix(Vec3 p, Quat q, Vec3 s) {
  const glm::mat3 r = glm::mat3_cast(q);
  return Mat4(Vec4(r[0] * s.x, 0.0f), Vec4(r[1] * s.y, 0.0f), Vec4(r[2] * s.z, 0.0f),
              Vec4(p, 1.0f));
}

}  // namespace

void Transform::MarkStale() {
  stale_ = true;
  if (watcher_) watcher_->WorldPoseStale(*this, watchTag_);
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (!children_[i]->stale_) children_[i]->MarkStale();
}

// Each world value is composed from the parent's exactly as a walk up the chain would compose it.
void Transform::Refresh() const {
  const Mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (parent_) {
    const Transform& p = parent_->Fresh();
    matrix_ = p.matrix_ * local;
    position_ = Vec3(p.matrix_ * Vec4(localPosition_, 1.0f));
    rotation_ = glm::normalize(p.rotation_ * localRotation_);
    scale_ = p.scale_ * localScale_;
  } else {
    matrix_ = local;
    position_ = localPosition_;
    rotation_ = localRotation_;
    scale_ = localScale_;
  }
  stale_ = false;
  inverseStale_ = true;
  stamp_ = ++lastStamp;
}

const Mat4& Transform::Inverse() const {
  Fresh();
  if (inverseStale_) {
    inverse_ = glm::inverse(matrix_);
    inverseStale_ = false;
  }
  return inverse_;
}

void Transform::position(Vec3 world) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Changed();
}

void Transform::rotation(Quat world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * world : world);
  Changed();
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
  Changed();
  owner_.scene().HierarchyChanged(owner_);
}

}  // namespace sr
