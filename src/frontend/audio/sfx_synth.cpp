/*
 * Renders a voice as an oscillator whose pitch can slide, jump and wobble, passed through a
 * one-pole low-pass and an attack, sustain and decay envelope. The result is added to what the
 * buffer already holds, so sounds are layered by calling RenderVoice repeatedly on one vector.
 * Phase, filter and noise state start afresh in each call.
 */
#include "frontend/audio/sfx_synth.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

constexpr double kTau = 6.283185307179586;

}  // namespace

float VoiceSeconds(const SfxVoice& v) {
  return std::max(0.0f, v.delay) + std::max(0.0f, v.attack) + std::max(0.0f, v.sustain) +
         std::max(0.0f, v.decay);
}

void RenderVoice(const SfxVoice& v, int sampleRate, std::vector<float>& out, std::uint32_t seed) {
  if (sampleRate <= 0) return;
  const double rate = sampleRate;
  const auto start = static_cast<std::size_t>(std::max(0.0f, v.delay) * rate);
  const double attack = std::max(0.0f, v.attack), sustain = std::max(0.0f, v.sustain),
               decay = std::max(0.0f, v.decay);
  const auto length = static_cast<std::size_t>((attack + sustain + decay) * rate);
  if (out.size() < start + length) out.resize(start + length, 0.0f);

  // The xorshift below never leaves zero, so a zero seed becomes 1.
  std::uint32_t noise = seed ? seed : 1;
  double phase = 0, filtered = 0, held = 0;
  const double cutoff = std::clamp(static_cast<double>(v.lowpass), 0.01, 1.0);
  for (std::size_t i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / rate;
    // The slide is in octaves per second: 140 Hz with a slide of -4 has fallen to 70 Hz after a
    // quarter of a second.
    double f = v.frequency * std::pow(2.0, v.slide * t);
    if (v.jumpAt > 0 && t >= v.jumpAt) f *= v.jump;
    if (v.vibrato != 0) f *= std::pow(2.0, v.vibrato / 12.0 * std::sin(kTau * v.vibratoHz * t));
    // The cap, 19845 Hz at a rate of 44100, keeps each phase step under half a cycle.
    f = std::clamp(f, static_cast<double>(v.floorHz), rate * 0.45);
    const double before = phase;
    phase += f / rate;
    phase -= std::floor(phase);

    double s = 0;
    switch (v.wave) {
      case SfxVoice::Wave::Square:
        s = phase < v.duty ? 0.8 : -0.8;
        break;
      case SfxVoice::Wave::Saw:
        s = 2 * phase - 1;
        break;
      case SfxVoice::Wave::Triangle:
        s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
        break;
      case SfxVoice::Wave::Sine:
        s = std::sin(kTau * phase);
        break;
      case SfxVoice::Wave::Noise:
        // A new random level each cycle of the oscillator: its pitch colours the noise.
        if (phase < before) {
          noise ^= noise << 13;
          noise ^= noise >> 17;
          noise ^= noise << 5;
          held = static_cast<double>(noise) / 2147483648.0 - 1.0;
        }
        s = held;
        break;
    }
    // A cutoff of 1 passes the wave unchanged; smaller values follow it more slowly and dull it.
    filtered += (s - filtered) * cutoff;

    double env;
    // Punch starts the sustain at 1 + punch and lets it fall to 1 by the end, where the decay
    // takes over: 0.5 gives 1.5 down to 1.
    if (t < attack)
      env = attack > 0 ? t / attack : 1;
    else if (t < attack + sustain)
      env = 1 + v.punch * (1 - (t - attack) / std::max(sustain, 1e-6));
    else
      env = decay > 0 ? std::max(0.0, 1 - (t - attack - sustain) / decay) : 0;
    out[start + i] += static_cast<float>(filtered * env * v.volume);
  }
}

}  // namespace sr
