// Position, rotation and scale of a game object within its parent, and the ordered children.
// World values are derived from the parent chain on every read; writes convert back to local.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  [[nodiscard]] GameObject& gameObject() const { return owner_; }

  [[nodiscard]] Transform* parent() const { return parent_; }
  // Hang under `parent` (null: the scene root), appended after its other children. With
  // `keepWorldPose` the world position, rotation and (as far as possible) scale stay as they were;
  // otherwise the local values stay and the world pose follows the new parent.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;  // null when out of range
  [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
  [[nodiscard]] int siblingIndex() const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  [[nodiscard]] Transform& root();

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  void localPosition(Vec3 v) { localPosition_ = v; }
  [[nodiscard]] Quat localRotation() const { return localRotation_; }
  void localRotation(Quat q) { localRotation_ = glm::normalize(q); }
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  void localScale(Vec3 v) { localScale_ = v; }
  [[nodiscard]] Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void localEulerAngles(Vec3 degrees) { localRotation_ = EulerToQuat(degrees); }

  [[nodiscard]] Vec3 position() const;
  void position(Vec3 world);
  [[nodiscard]] Quat rotation() const;
  void rotation(Quat world);
  [[nodiscard]] Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void eulerAngles(Vec3 degrees) { rotation(EulerToQuat(degrees)); }
  // World scale as a vector, ignoring any skew that rotated non-uniform parents cause.
  [[nodiscard]] Vec3 lossyScale() const;

  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void forward(Vec3 dir) { rotation(LookRotation(dir)); }
  void right(Vec3 dir) { rotation(FromToRotation(Vec3(1, 0, 0), dir)); }
  void up(Vec3 dir) { rotation(FromToRotation(Vec3(0, 1, 0), dir)); }

  [[nodiscard]] Mat4 localToWorld() const;
  [[nodiscard]] Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const;

  void SetPositionAndRotation(Vec3 world, Quat rotation);

 private:
  friend class Scene;
  void DetachFromParent();

  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = kIdentity;
  Vec3 localScale_{1, 1, 1};
};

// Handles to a transform read null once its game object is destroyed.
detail::Anchor* AnchorOf(Transform* transform);

}  // namespace sr
