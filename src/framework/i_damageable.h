// Struck by a rope shot carrying `damage`.
#pragma once

namespace sr {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void Hit(float damage) = 0;
};

}  // namespace sr
