// One value of a collider's volume (centre, size, radius, trigger flag). It reads as the plain
// value; assigning it has the physics world measure the collider again at its next step, so a
// collider that nothing changed costs nothing there.
#pragma once

namespace sr {

class Collider;
void ColliderShapeChanged(Collider& collider);

template <class T>
class ShapeValue {
 public:
  ShapeValue(Collider& owner, T value) : value_(value), owner_(owner) {}
  ShapeValue(const ShapeValue&) = delete;

  ShapeValue& operator=(const T& value) {
    value_ = value;
    ColliderShapeChanged(owner_);
    return *this;
  }
  ShapeValue& operator=(const ShapeValue& other) { return *this = other.value_; }

  operator const T&() const { return value_; }
  [[nodiscard]] const T& get() const { return value_; }

 private:
  T value_;
  Collider& owner_;
};

}  // namespace sr
