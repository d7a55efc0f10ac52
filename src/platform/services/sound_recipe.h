// How a host's synthesiser makes one of the game's sounds: the voices mixed into its clip and, for
// a sound that climbs (a run of coins), the voices of its pitched copies. Plain data read from the
// content; the engine plays nothing itself, a host with audio renders and mixes it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/interned_name.h"

namespace sr {

// One oscillator (square, saw, triangle, sine or noise) with a pitch slide, vibrato and a pitch
// jump, an attack-sustain-decay envelope with a punch, and a low-pass filter.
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

struct SoundRecipe {
  InternedName name;
  std::vector<SfxVoice> voices;  // none: the sound is silent
  // The voices of the copy `semitones` up, each voice's frequency raised by as much; none: a
  // pitched play sounds the plain clip.
  std::vector<SfxVoice> notes;
  float spacing = 0;  // seconds that must pass between two plays heard
};

// The frequency of MIDI note `note` (60: middle C, 69: 440 Hz).
[[nodiscard]] float NoteHz(float note);

}  // namespace sr
