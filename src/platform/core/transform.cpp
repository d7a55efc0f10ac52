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

// Each matrix is written element by element into its place: building a temporary and copying
// it stalls on reading back the scalar stores it was made of.

// out = translate(p) * rotate(q) * scale(s).
void LocalMatrix(Vec3 p, Quat q, Vec3 s, Mat4& out) {
  const glm::mat3 r = q == kIdentity ? glm::mat3(1.0f) : glm::mat3_cast(q);
  for (int c = 0; c < 3; ++c) {
    for (int i = 0; i < 3; ++i) out[c][i] = r[c][i] * s[c];
    out[c][3] = 0.0f;
  }
  out[3][0] = p.x;
  out[3][1] = p.y;
  out[3][2] = p.z;
  out[3][3] = 1.0f;
}

// out = a * b, summed in the order glm's product sums.
void Multiply(const Mat4& a, const Mat4& b, Mat4& out) {
  for (int c = 0; c < 4; ++c)
    for (int i = 0; i < 4; ++i)
      out[c][i] = a[0][i] * b[c][0] + a[1][i] * b[c][1] + a[2][i] * b[c][2] + a[3][i] * b[c][3];
}

}  // namespace

void Transform::MarkMoved() {
  state_ = static_cast<std::uint8_t>((state_ & kSleeping) | kStale | kMovedOnly);
  if (watcher_) watcher_->WorldPoseStale(*this, watchTag_);
  MarkChildrenStale();
}

void Transform::MarkStale() {
  state_ = static_cast<std::uint8_t>((state_ & kSleeping) | kStale);
  if (watcher_) watcher_->WorldPoseStale(*this, watchTag_);
  MarkChildrenStale();
}

// A child that only moved itself keeps its descendants stale already, but its own rotation and
// scale now depend on a changed parent too.
void Transform::MarkChildrenStale() {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    Transform& c = *children_[i];
    if (!(c.state_ & kStale))
      c.MarkStale();
    else
      c.state_ &= ~kMovedOnly;
  }
}

// Each world value is composed from the parent's exactly as a walk up the chain would compose it.
void Transform::Refresh() const {
  if (state_ & kMovedOnly) {
    // Only the translation column and the position follow, composed as below.
    if (parent_) {
      const Mat4& m = parent_->Fresh().matrix_;
      const Vec3 p = localPosition_;
      for (int i = 0; i < 4; ++i)
        matrix_[3][i] = m[0][i] * p.x + m[1][i] * p.y + m[2][i] * p.z + m[3][i] * 1.0f;
      position_ = Vec3(m * Vec4(p, 1.0f));
    } else {
      matrix_[3] = Vec4(localPosition_, 1.0f);
      position_ = localPosition_;
    }
  } else if (parent_) {
    const Transform& p = parent_->Fresh();
    Mat4 local;
    LocalMatrix(localPosition_, localRotation_, localScale_, local);
    Multiply(p.matrix_, local, matrix_);
    position_ = Vec3(p.matrix_ * Vec4(localPosition_, 1.0f));
    rotation_ = glm::normalize(p.rotation_ * localRotation_);
    scale_ = p.scale_ * localScale_;
  } else {
    LocalMatrix(localPosition_, localRotation_, localScale_, matrix_);
    position_ = localPosition_;
    rotation_ = localRotation_;
    scale_ = localScale_;
  }
  state_ &= kSleeping;
  stamp_ = ++lastStamp;
}

Mat4 Transform::Inverse() const {
  return glm::inverse(Fresh().matrix_);
}

void Transform::WakeOwner() {
  owner_.scene().WakeUnitOf(owner_);
}

void Transform::SetLocalPosition(Vec3 v) {
  Touch();
  localPosition_ = v;
  Moved();
}

void Transform::position(Vec3 world) {
  Touch();
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  Moved();
}

void Transform::rotation(Quat world) {
  Touch();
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
  // Both sides wake first: the object leaves one part of the scene and joins another.
  Touch();
  if (newParent) newParent->Touch();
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
  owner_.scene().Reparented(owner_);
}

}  // namespace sr
