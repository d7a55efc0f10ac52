// Position, rotation and scale of a game object within its parent, and the ordered children.
// World values are cached: a write marks the transform and its descendants stale, and a read
// brings only the stale links of its chain up to date, so a chain that has not moved costs a load.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/recycled_allocator.h"

namespace sr {

class GameObject;
class Transform;

// Told when the world pose of a watched transform goes stale (see Transform::Watch).
class TransformWatcher {
 public:
  virtual ~TransformWatcher() = default;
  virtual void WorldPoseStale(Transform& transform, std::uint32_t tag) = 0;
};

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
  using ChildList = RecycledVector<Transform*>;
  [[nodiscard]] const ChildList& children() const { return children_; }
  [[nodiscard]] int siblingIndex() const;
  [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;  // true for itself too
  [[nodiscard]] Transform& root();

  [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
  void localPosition(Vec3 v) {
    // The common case, a transform written again before anyone read it: only the store.
    if ((state_ & (kStale | kSleeping)) == kStale) {
      localPosition_ = v;
      return;
    }
    SetLocalPosition(v);
  }
  [[nodiscard]] Quat localRotation() const { return localRotation_; }
  void localRotation(Quat q) {
    Touch();
    localRotation_ = glm::normalize(q);
    Changed();
  }
  [[nodiscard]] Vec3 localScale() const { return localScale_; }
  void localScale(Vec3 v) {
    Touch();
    localScale_ = v;
    Changed();
  }
  [[nodiscard]] Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void localEulerAngles(Vec3 degrees) {
    Touch();
    localRotation_ = EulerToQuat(degrees);
    Changed();
  }

  [[nodiscard]] Vec3 position() const { return Fresh().position_; }
  void position(Vec3 world);
  [[nodiscard]] Quat rotation() const { return Fresh().rotation_; }
  void rotation(Quat world);
  [[nodiscard]] Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void eulerAngles(Vec3 degrees) { rotation(EulerToQuat(degrees)); }
  // World scale as a vector, ignoring any skew that rotated non-uniform parents cause.
  [[nodiscard]] Vec3 lossyScale() const { return Fresh().scale_; }

  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  void forward(Vec3 dir) { rotation(LookRotation(dir)); }
  void right(Vec3 dir) { rotation(FromToRotation(Vec3(1, 0, 0), dir)); }
  void up(Vec3 dir) { rotation(FromToRotation(Vec3(0, 1, 0), dir)); }

  [[nodiscard]] Mat4 localToWorld() const { return Fresh().matrix_; }
  [[nodiscard]] Mat4 worldToLocal() const { return Inverse(); }
  [[nodiscard]] Vec3 TransformPoint(Vec3 local) const {
    return Vec3(Fresh().matrix_ * Vec4(local, 1.0f));
  }
  [[nodiscard]] Vec3 InverseTransformPoint(Vec3 world) const {
    return Vec3(Inverse() * Vec4(world, 1.0f));
  }

  void SetPositionAndRotation(Vec3 world, Quat rotation);

  // A number that changes whenever the world pose may have changed since it was last read, so a
  // reader can keep values it derived from the pose until then.
  [[nodiscard]] std::uint64_t worldStamp() const { return Fresh().stamp_; }

  // Tells `watcher` (null: nobody), with `tag`, each time this transform's world pose goes stale:
  // after a write to it or an ancestor, or a new parent, at most once until the next world read.
  // One watcher per transform; the physics world uses it for its colliders.
  void Watch(TransformWatcher* watcher, std::uint32_t tag) {
    watcher_ = watcher;
    watchTag_ = tag;
  }
  [[nodiscard]] TransformWatcher* watcher() const { return watcher_; }
  [[nodiscard]] std::uint32_t watchTag() const { return watchTag_; }

  // Whether its object belongs to a sleeping part of the scene (see SleepIndex); any write wakes
  // that part first.
  [[nodiscard]] bool sleeping() const { return (state_ & kSleeping) != 0; }

 private:
  friend class Scene;
  enum State : std::uint8_t {
    kStale = 1,      // the world cache is out of date (a fresh transform has fresh ancestors)
    kMovedOnly = 2,  // stale, but only localPosition_ changed since the refresh
    kSleeping = 4,   // its object's part of the scene sleeps
  };
  void Touch() {
    if (state_ & kSleeping) WakeOwner();
  }
  void WakeOwner();
  void SetLocalPosition(Vec3 v);
  void Sleeping(bool on) { state_ = on ? (state_ | kSleeping) : (state_ & ~kSleeping); }
  void DetachFromParent();
  // A write to the position alone leaves the rotation and scale of the cache valid.
  void Moved() {
    if (!(state_ & kStale)) MarkMoved();
  }
  void Changed() {
    if (!(state_ & kStale))
      MarkStale();
    else
      state_ &= ~kMovedOnly;
  }
  void MarkMoved();
  void MarkStale();
  void MarkChildrenStale();
  const Transform& Fresh() const {
    if (state_ & kStale) Refresh();
    return *this;
  }
  void Refresh() const;
  // Made when asked (rarely: setting a child's world pose), not kept: every object would carry it.
  Mat4 Inverse() const;

  GameObject& owner_;
  Transform* parent_ = nullptr;
  ChildList children_;
  // The world cache's state (and sleep), beside the position that most writes change. A fresh
  // transform has fresh ancestors, so a stale one has stale descendants.
  mutable std::uint8_t state_ = kStale;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_ = kIdentity;
  Vec3 localScale_{1, 1, 1};
  TransformWatcher* watcher_ = nullptr;
  std::uint32_t watchTag_ = 0;
  mutable Vec3 position_{0, 0, 0};
  mutable Quat rotation_ = kIdentity;
  mutable Vec3 scale_{1, 1, 1};
  mutable std::uint64_t stamp_ = 0;
  mutable Mat4 matrix_{1.0f};
};

// Handles to a transform read null once its game object is destroyed.
detail::Anchor* AnchorOf(Transform* transform);

}  // namespace sr
