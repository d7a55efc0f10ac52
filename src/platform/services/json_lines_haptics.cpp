/*
 * Implements the device hooks of the haptics service by logging their arguments. The base class
 * drops plays while disabled, so those leave no line, whereas stops and flag writes are logged
 * either way.
 */
#include "platform/services/json_lines_haptics.h"

#include <nlohmann/json.hpp>

namespace sr {

void JsonLinesHaptics::DoPlay(HapticPreset preset) {
  log_.Write("preset", {{"preset", HapticPresetName(preset)}});
}

void JsonLinesHaptics::DoPlayConstant(float amplitude, float frequency, float duration) {
  log_.Write("constant", {{"amplitude", JsonLinesLog::Decimal(amplitude)},
                          {"frequency", JsonLinesLog::Decimal(frequency)},
                          {"duration", JsonLinesLog::Decimal(duration)}});
}

void JsonLinesHaptics::DoStop() {
  log_.Write("stop", nullptr);
}

void JsonLinesHaptics::DoSetEnabled(bool on) {
  log_.Write("enabled", {{"on", on}});
}

}  // namespace sr
