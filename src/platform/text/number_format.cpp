#include "platform/text/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace sr {
namespace {

// The digits a float shows with: a float's text is cut to 7 significant digits before any format
// rounds it again, which is why 1.005f gives "1.01" under two decimals. Asking for more digits
// (the "G8" and "G9" formats) takes 9.
constexpr int kFloatDigits = 7;
constexpr int kFloatDigitsWide = 9;
constexpr int kMaxPrecision = 99;

// value = sign × 0.digits × 10^scale, with no trailing zeros in `digits`; zero has no digits.
struct Decimal {
  char digits[kFloatDigitsWide + 1] = {};
  int count = 0;
  int scale = 0;
  bool negative = false;
};

// Keeps the first `keep` digits, rounding half away from zero on the next digit. Rounding to zero
// drops the sign, so -0.004 under one decimal prints "0.0".
void Round(Decimal& d, int keep) {
  int i = std::clamp(keep, 0, d.count);
  if (keep >= 0 && keep < d.count && d.digits[keep] >= '5') {
    while (i > 0 && d.digits[i - 1] == '9') --i;
    if (i > 0) {
      ++d.digits[i - 1];
    } else {
      d.digits[0] = '1';
      i = 1;
      ++d.scale;
    }
  } else {
    while (i > 0 && d.digits[i - 1] == '0') --i;
  }
  if (i == 0) {
    d.scale = 0;
    d.negative = false;
  }
  d.count = i;
}

// The float's exact decimal expansion cut to `significant` digits. A float's exact expansion has
// at most 112 significant digits, so 120 digits from to_chars are exact and the cut sees the true
// next digit (no double rounding against a neighbour that only looks like a tie).
Decimal ToDecimal(float value, int significant) {
  Decimal d;
  d.negative = std::signbit(value);
  // Whole numbers below 2^24 (money and health mostly are) are exact as integers: their digits
  // need no long expansion.
  const float magnitude = std::fabs(value);
  if (magnitude < 16777216.0f && magnitude == std::trunc(magnitude)) {
    if (magnitude == 0) {
      d.negative = false;
      return d;
    }
    char whole[12];
    const auto [end, error] =
        std::to_chars(whole, whole + sizeof whole, static_cast<std::uint32_t>(magnitude));
    const int length = static_cast<int>(end - whole);
    d.count = std::min(length, significant + 1);
    std::copy(whole, whole + d.count, d.digits);
    d.scale = length;
    Round(d, significant);
    return d;
  }
  char buffer[160];
#ifdef __cpp_lib_to_chars
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(static_cast<double>(value)),
                    std::chars_format::scientific, 120);
  if (error != std::errc{}) return d;
#else
  // A standard library without floating-point to_chars (emscripten's): printf is exact too.
  const int length =
      std::snprintf(buffer, sizeof buffer, "%.120e", std::fabs(static_cast<double>(value)));
  if (length <= 0 || length >= static_cast<int>(sizeof buffer)) return d;
  char* end = buffer + length;
#endif
  // "d.ddd...e±XX": the leading digit, then the digits after the point, then the exponent.
  const char* exponent = std::find(buffer, end, 'e');
  int power = 0;
  std::from_chars(exponent + (exponent[1] == '+' ? 2 : 1), end, power);
  int taken = 0;
  for (const char* p = buffer; p < exponent && taken <= significant; ++p) {
    if (*p != '.') d.digits[taken++] = *p;
  }
  d.count = taken;
  d.scale = power + 1;
  if (d.digits[0] == '0') {
    d.count = 0;
    d.scale = 0;
    d.negative = false;
    return d;
  }
  Round(d, significant);
  return d;
}

Decimal FloatDecimal(float value) {
  return ToDecimal(value, kFloatDigits);
}

std::optional<std::string> NonFinite(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  return std::nullopt;
}

char DigitAt(const Decimal& d, int index) {
  return index >= 0 && index < d.count ? d.digits[index] : '0';
}

// Integer part (grouped by threes when `grouped`), then the point and `decimals` digits.
std::string FixedText(float value, int decimals, bool grouped) {
  if (auto word = NonFinite(value)) return *word;
  decimals = std::clamp(decimals, 0, kMaxPrecision);
  Decimal d = FloatDecimal(value);
  Round(d, d.scale + decimals);

  std::string text;
  text.reserve(static_cast<std::size_t>(std::max(d.scale, 1) * 4 / 3 + decimals + 3));
  if (d.negative) text += '-';
  if (d.scale > 0) {
    for (int i = 0; i < d.scale; ++i) {
      if (grouped && i > 0 && (d.scale - i) % 3 == 0) text += ',';
      text += DigitAt(d, i);
    }
  } else {
    text += '0';
  }
  if (decimals > 0) {
    text += '.';
    for (int i = 0; i < decimals; ++i) text += DigitAt(d, d.scale + i);
  }
  return text;
}

// Plain digits when the point sits within `precision` digits of the front and the value is at
// least 10^-4, otherwise d.dddE±XX with at least two exponent digits.
std::string GeneralText(float value, int precision) {
  if (auto word = NonFinite(value)) return *word;
  if (precision <= 0) precision = kFloatDigits;
  Decimal d = ToDecimal(value, precision > kFloatDigits ? kFloatDigitsWide : kFloatDigits);
  Round(d, precision);

  std::string text;
  if (d.negative) text += '-';
  const bool scientific = d.scale > precision || d.scale < -3;
  int point = scientific ? 1 : d.scale;
  int next = 0;
  if (point > 0) {
    for (; next < point; ++next) text += DigitAt(d, next);
  } else {
    text += '0';
  }
  if (next < d.count || point < 0) {
    text += '.';
    for (; point < 0; ++point) text += '0';
    for (; next < d.count; ++next) text += d.digits[next];
  }
  if (scientific) {
    const int exponent = d.count == 0 ? 0 : d.scale - 1;
    text += fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
  }
  return text;
}

}  // namespace

std::string FormatFixed(float value, int decimals) {
  return FixedText(value, decimals, false);
}

std::string FormatGrouped(float value, int decimals) {
  return FixedText(value, decimals, true);
}

std::string FormatGeneral(float value) {
  return GeneralText(value, kFloatDigits);
}

std::string FormatInt(long long value) {
  return fmt::format_int(value).str();
}

std::optional<std::string> FormatStandard(float value, std::string_view format) {
  if (format.empty() || format.size() > 3) return std::nullopt;
  int precision = -1;
  if (format.size() > 1) {
    const std::string_view digits = format.substr(1);
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), precision);
    if (error != std::errc{} || end != digits.data() + digits.size() || precision < 0)
      return std::nullopt;
  }
  switch (format[0]) {
    case 'F':
    case 'f':
      return FixedText(value, precision < 0 ? 2 : precision, false);
    case 'N':
    case 'n':
      return FixedText(value, precision < 0 ? 2 : precision, true);
    case 'G':
    case 'g':
      return GeneralText(value, precision < 0 ? 0 : precision);
    default:
      return std::nullopt;
  }
}

}  // namespace sr
