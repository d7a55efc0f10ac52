// A small sound-effect synthesiser in the manner of the classic chip-sound generators: it renders
// the voices of the sound recipes (SfxVoice). Plain C++, no audio library: hosts mix what it
// renders.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/services/sound_recipe.h"

namespace sr {

// Adds the voice into `out` at `sampleRate`, growing `out` as needed. Deterministic: noise comes
// from `seed`.
void RenderVoice(const SfxVoice& voice, int sampleRate, std::vector<float>& out,
                 std::uint32_t seed = 1);

// The length of the voice in seconds, its delay included.
[[nodiscard]] float VoiceSeconds(const SfxVoice& voice);

}  // namespace sr
