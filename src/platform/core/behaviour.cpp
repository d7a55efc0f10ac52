/*
 * Changes the enabled flag between waking the owner's part of the scene and notifying the scene;
 * without an owner, only the flag changes.
 */
#include "platform/core/behaviour.h"

#include "platform/core/class_name.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace sr {

void Behaviour::enabled(bool value) {
  if (enabled_ == value) return;
  if (owner_) owner_->scene().WakeUnitOf(*owner_);
  enabled_ = value;
  if (owner_) owner_->scene().EnabledChanged(*this);
}

std::string Behaviour::ClassName() const {
  return PlainClassName(typeid(*this));
}

}  // namespace sr
