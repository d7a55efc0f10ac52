// Easing curves of the tween engine: how a tween's progress (0..1 of its time) maps to progress
// along its values. Curves with "Back" overshoot below 0 or above 1 on purpose.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sr {

enum class Ease : std::int32_t { Linear, InQuad, OutQuad, InOutQuad, InOutSine, InBack, OutBack };

// The curve every tween uses unless it picks another; wherever the game says "default ease".
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for time progress t; t is not clamped. Every curve gives 0 at 0 and 1 at 1.
[[nodiscard]] float EaseValue(Ease ease, float t);

// The curve named like the enumerator ("InOutSine"), for authored content; nullopt when unknown.
[[nodiscard]] std::optional<Ease> ParseEase(std::string_view name);

}  // namespace sr
