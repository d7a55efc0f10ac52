// A small sound-effect synthesiser in the manner of the classic chip-sound generators: one
// oscillator (square, saw, triangle, sine or noise) with a pitch slide, vibrato and a pitch jump,
// an attack-sustain-decay envelope with a punch, and a low-pass filter. Plain C++, no audio
// library: hosts mix what it renders.
#pragma once

#include <cstdint>
#include <vector>

namespace sr {

struct SfxVoice {
  enum class Wave : std::int32_t { Square, Saw, Triangle, Sine, Noise };

  Wave wave = Wave::Square;
  float frequency = 440;  // Hz at the start
  float slide = 0;        // octaves per second, up (+) or down (-)
  float floorHz = 30;     // the slide stops here
  float jump = 1;         // pitch multiplier applied at `jumpAt` seconds
  float jumpAt = 0;       // 0: no jump
  float vibrato = 0;      // depth in semitones
  float vibratoHz = 6;
  float duty = 0.5f;      // of the square wave
  float attack = 0.004f;  // seconds
  float sustain = 0.05f;
  float decay = 0.12f;
  float punch = 0;    // extra level at the start of the sustain, 0..1
  float lowpass = 1;  // 1: open; toward 0 ever darker
  float volume = 0.5f;
  float delay = 0;  // seconds of silence before it starts
};

// Adds the voice into `out` at `sampleRate`, growing `out` as needed. Deterministic: noise comes
// from `seed`.
void RenderVoice(const SfxVoice& voice, int sampleRate, std::vector<float>& out,
                 std::uint32_t seed = 1);

// The length of the voice in seconds, its delay included.
[[nodiscard]] float VoiceSeconds(const SfxVoice& voice);

}  // namespace sr
