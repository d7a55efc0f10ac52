/*
 * Computes easing curves as closed formulas of time progress and finds a curve by its exact,
 * case-sensitive name. Neither function keeps state.
 */
#include "platform/tween/ease.h"

#include <array>
#include <cmath>
#include <utility>

namespace sr {

namespace {
constexpr float kPi = 3.14159265358979323846f;
// Overshoot of the back curves: about 10 % past the end value.
constexpr float kBack = 1.70158f;
}  // namespace

float EaseValue(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutQuad:
      // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InOutSine:
      // Exact at the ends, where cos(pi) in float is not exactly -1.
      if (t == 1.0f) return 1.0f;
      return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InBack:
      // At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088: below the start value.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + u * u * ((kBack + 1.0f) * u + kBack);
    }
  }
  // Reached only by a value that matches no enumerator, such as one cast from an integer; it plays
  // as linear.
  return t;
}

std::optional<Ease> ParseEase(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, Ease>, 7> kNames{{
      {"Linear", Ease::Linear},
      {"InQuad", Ease::InQuad},
      {"OutQuad", Ease::OutQuad},
      {"InOutQuad", Ease::InOutQuad},
      {"InOutSine", Ease::InOutSine},
      {"InBack", Ease::InBack},
      {"OutBack", Ease::OutBack},
  }};
  for (const auto& [text, ease] : kNames)
    if (text == name) return ease;
  return std::nullopt;
}

}  // namespace sr
