#include "platform/core/object.h"

#include <cstddef>

namespace sr {

namespace {

int nextInstanceId = 1;

// Free anchors are chained through their target field. The blocks are never given back: handles
// held by statics may still drop their anchor while the program exits.
constexpr std::size_t kAnchorBlock = 1024;
detail::Anchor* freeAnchors = nullptr;
std::size_t freeCount = 0;

void AddAnchorBlock() {
  auto* block = new detail::Anchor[kAnchorBlock];
  for (std::size_t i = 0; i < kAnchorBlock; ++i) {
    block[i].target = freeAnchors;
    freeAnchors = &block[i];
  }
  freeCount += kAnchorBlock;
}

}  // namespace

namespace detail {

void KeepSpareAnchors(std::size_t count) {
  while (freeCount < count) AddAnchorBlock();
}

Anchor* NewAnchor(void* target) {
  if (!freeAnchors) AddAnchorBlock();
  --freeCount;
  Anchor* a = freeAnchors;
  freeAnchors = static_cast<Anchor*>(a->target);
  a->target = target;
  a->refs = 0;
  return a;
}

void FreeAnchor(Anchor* anchor) noexcept {
  anchor->target = freeAnchors;
  freeAnchors = anchor;
  ++freeCount;
}

}  // namespace detail

Object::Object() : id_(nextInstanceId++) {}

Object::~Object() {
  if (!anchor_) return;
  anchor_->target = nullptr;
  if (anchor_->refs == 0) detail::FreeAnchor(anchor_);
}

detail::Anchor* Object::AnchorForRefs() {
  if (!anchor_) anchor_ = detail::NewAnchor(this);
  return anchor_;
}

}  // namespace sr
