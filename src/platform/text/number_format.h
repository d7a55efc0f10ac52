// Number texts for labels (money, costs, damage): the game's texts were tuned against one invariant
// culture, so every number shown on screen is formatted here and nowhere else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sr {

// All float formatting first takes the value to 7 significant decimal digits (1.005f stays 1.005
// although the float lies just below it); a fixed or grouped format then rounds that decimal half
// away from zero. A result that rounds to zero carries no sign. NaN and infinities give "NaN",
// "Infinity" and "-Infinity" in every format.

// Fixed point with exactly `decimals` digits after "." (0 prints no point); `decimals` is clamped
// to [0, 99]. FormatFixed(1.005f, 2) == "1.01", FormatFixed(-0.004f, 1) == "0.0".
[[nodiscard]] std::string FormatFixed(float value, int decimals);

// Thousands grouped with "," and `decimals` digits after ".": FormatGrouped(1234.5f) == "1,235".
[[nodiscard]] std::string FormatGrouped(float value, int decimals = 0);

// The default float text: at most 7 significant digits, trailing zeros dropped, exponent form
// ("1E+07", "1.5E-05") from 10^7 up and below 10^-4.
[[nodiscard]] std::string FormatGeneral(float value);

// Plain decimal integer, "-" for negatives, no grouping.
[[nodiscard]] std::string FormatInt(long long value);

// A format string as designers write it: "F"/"N"/"G" (either case) with an optional precision
// of up to two digits ("F1", "n0", "G"); F and N default to 2 decimals, G to 7 significant digits.
// Returns nothing for a format string outside that set, so the caller can report it.
[[nodiscard]] std::optional<std::string> FormatStandard(float value, std::string_view format);

}  // namespace sr
