#include "platform/core/object.h"

namespace sr {

namespace {
int nextInstanceId = 1;
}

Object::Object() : id_(nextInstanceId++) {}

Object::~Object() {
  if (!anchor_) return;
  anchor_->target = nullptr;
  if (anchor_->refs == 0) delete anchor_;
}

detail::Anchor* Object::AnchorForRefs() {
  if (!anchor_) anchor_ = new detail::Anchor{this, 0};
  return anchor_;
}

}  // namespace sr
