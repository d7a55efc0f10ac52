// Ranges that many content fields share. Within them lies any value the scene can use; beyond
// them a value is a typo, and a count beyond them costs more than a phone has.
#pragma once

#include "content/fields/field_value.h"

namespace sr {

// World positions and offsets, in world units.
inline constexpr FieldRange kPlaceRange{-1e5, 1e5};
// Euler angles in degrees.
inline constexpr FieldRange kAngleRange{-3600, 3600};
// Local scales of placed objects (negative mirrors).
inline constexpr FieldRange kScaleRange{-1000, 1000};
// Sizes and lengths in world units.
inline constexpr FieldRange kSizeRange{0.001, 1e4};
// Speeds in world units (or degrees) a second.
inline constexpr FieldRange kSpeedRange{0, 1e4};
// Durations and delays in seconds.
inline constexpr FieldRange kSecondsRange{0, 3600};
// HUD positions and offsets in reference pixels.
inline constexpr FieldRange kScreenRange{-1e4, 1e4};
// HUD sizes in reference pixels.
inline constexpr FieldRange kScreenSizeRange{0, 1e4};
// Anchors of HUD rectangles, as fractions of their parent.
inline constexpr FieldRange kAnchorRange{0, 1};

}  // namespace sr
