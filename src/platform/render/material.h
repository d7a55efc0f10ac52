// Surface settings of one renderer slot: tint and texture placement, which tweens and the game
// animate (scrolling belts, glowing emission maps). Hosts read these when they draw.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/core/interned_name.h"
#include "platform/core/math.h"

namespace sr {

struct Material {
  InternedName name;  // for messages and hosts (by its id); empty for a plain instance
  Color color{1, 1, 1, 1};
  Vec2 mainTextureScale{1, 1};
  Vec2 mainTextureOffset{0, 0};
  // Offsets of named texture slots other than the main one ("_EmissionMap"), in place: a slot
  // set in play takes no memory. A slot beyond these few shares the last one's place.
  static constexpr std::size_t kNamedSlots = 3;
  struct NamedOffset {
    InternedName slot;
    Vec2 offset{0, 0};
  };
  std::array<NamedOffset, kNamedSlots> textureOffsets{};

  // The main slot is "_MainTex" (or an empty name); any other name goes to textureOffsets.
  void SetTextureOffset(std::string_view slot, Vec2 v);
  // Offset of a slot; {0, 0} for a slot never set.
  [[nodiscard]] Vec2 GetTextureOffset(std::string_view slot) const;
  // The offset of a slot to change in place (a slot never set starts at {0, 0}): one lookup for
  // a scroll every frame.
  [[nodiscard]] Vec2& TextureOffset(std::string_view slot);
};

}  // namespace sr
