/*
 * Resolves a slot name to its offset: main-slot names go to mainTextureOffset, others through a
 * linear search of textureOffsets. Looking up a new name for writing claims an entry; reading
 * claims none.
 */
#include "platform/render/material.h"

namespace sr {

namespace {
bool IsMainSlot(std::string_view slot) {
  return slot.empty() || slot == "_MainTex";
}
}  // namespace

void Material::SetTextureOffset(std::string_view slot, Vec2 v) {
  TextureOffset(slot) = v;
}

Vec2& Material::TextureOffset(std::string_view slot) {
  if (IsMainSlot(slot)) return mainTextureOffset;
  for (NamedOffset& named : textureOffsets) {
    if (named.slot == slot) return named.offset;
    // Names fill the array from the front, so reaching an empty entry means no later one holds
    // this slot.
    if (named.slot.empty()) {
      named.slot = InternedName(slot);
      return named.offset;
    }
  }
  return textureOffsets.back().offset;
}

Vec2 Material::GetTextureOffset(std::string_view slot) const {
  if (IsMainSlot(slot)) return mainTextureOffset;
  for (const NamedOffset& named : textureOffsets)
    if (!named.slot.empty() && named.slot == slot) return named.offset;
  return {0, 0};
}

}  // namespace sr
