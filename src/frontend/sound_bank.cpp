#include "frontend/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "frontend/sfx_synth.h"

namespace sr {

namespace {

using Wave = SfxVoice::Wave;

// The frequency of MIDI note `n` (60: middle C).
float Note(int n) {
  return 440.0f * std::pow(2.0f, static_cast<float>(n - 69) / 12.0f);
}

SfxVoice Tone(Wave wave, float hz, float sustain, float decay, float volume, float delay = 0) {
  SfxVoice v;
  v.wave = wave;
  v.frequency = hz;
  v.sustain = sustain;
  v.decay = decay;
  v.volume = volume;
  v.delay = delay;
  return v;
}

std::vector<float> Clip(std::initializer_list<SfxVoice> voices) {
  std::vector<float> out;
  std::uint32_t seed = 7;
  for (const SfxVoice& v : voices) RenderVoice(v, SoundBank::kSampleRate, out, seed += 101);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

std::vector<float> Effect(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::Shot: {
      SfxVoice v = Tone(Wave::Square, 880, 0.015f, 0.07f, 0.12f);
      v.slide = -3.5f;
      v.duty = 0.3f;
      v.lowpass = 0.45f;
      return Clip({v});
    }
    case SoundEffect::Hit: {
      SfxVoice n = Tone(Wave::Noise, 5000, 0.01f, 0.06f, 0.16f);
      n.lowpass = 0.35f;
      SfxVoice t = Tone(Wave::Triangle, 330, 0.01f, 0.05f, 0.14f);
      t.slide = -2;
      return Clip({n, t});
    }
    case SoundEffect::Gate: {
      SfxVoice v = Tone(Wave::Square, Note(76), 0.06f, 0.22f, 0.16f);
      v.jump = 1.5f;
      v.jumpAt = 0.06f;
      v.duty = 0.25f;
      v.punch = 0.4f;
      return Clip({v, Tone(Wave::Sine, Note(64), 0.08f, 0.2f, 0.16f)});
    }
    case SoundEffect::Spool: {
      SfxVoice v = Tone(Wave::Triangle, Note(72), 0.02f, 0.16f, 0.28f);
      v.slide = 1.2f;
      return Clip({v});
    }
    case SoundEffect::StackBreak: {
      SfxVoice n = Tone(Wave::Noise, 3000, 0.03f, 0.25f, 0.2f);
      n.lowpass = 0.3f;
      n.punch = 0.5f;
      SfxVoice p = Tone(Wave::Square, Note(67), 0.04f, 0.18f, 0.14f, 0.05f);
      p.jump = 1.335f;
      p.jumpAt = 0.05f;
      return Clip({n, p});
    }
    case SoundEffect::WallBreak: {
      SfxVoice n = Tone(Wave::Noise, 1800, 0.05f, 0.4f, 0.3f);
      n.lowpass = 0.2f;
      n.punch = 0.6f;
      SfxVoice b = Tone(Wave::Sine, 120, 0.05f, 0.3f, 0.35f);
      b.slide = -1.5f;
      return Clip({n, b});
    }
    case SoundEffect::Coin: {
      SfxVoice v = Tone(Wave::Square, Note(83), 0.04f, 0.25f, 0.14f);
      v.jump = 1.335f;
      v.jumpAt = 0.05f;
      v.duty = 0.4f;
      return Clip({v});
    }
    case SoundEffect::DoorOpen: {
      SfxVoice v = Tone(Wave::Triangle, 260, 0.2f, 0.15f, 0.28f);
      v.slide = 2.5f;
      v.vibrato = 0.3f;
      return Clip({v, Tone(Wave::Sine, Note(72), 0.1f, 0.3f, 0.12f, 0.2f)});
    }
    case SoundEffect::Evolve: {
      std::vector<float> out;
      const int notes[] = {72, 76, 79, 84, 88};
      for (int i = 0; i < 5; ++i) {
        SfxVoice v = Tone(Wave::Square, Note(notes[i]), 0.05f, 0.25f, 0.1f, 0.07f * i);
        v.duty = 0.25f;
        v.vibrato = 0.15f;
        v.vibratoHz = 9;
        RenderVoice(v, SoundBank::kSampleRate, out);
      }
      return out;
    }
    case SoundEffect::Win: {
      std::vector<float> out;
      const int notes[] = {72, 76, 79, 84};
      for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        SfxVoice v = Tone(Wave::Square, Note(notes[i]), last ? 0.35f : 0.09f, last ? 0.5f : 0.06f,
                          0.14f, 0.12f * i);
        v.duty = 0.35f;
        v.vibrato = last ? 0.2f : 0;
        RenderVoice(v, SoundBank::kSampleRate, out);
        RenderVoice(Tone(Wave::Triangle, Note(notes[i] - 12), 0.1f, 0.1f, 0.2f, 0.12f * i),
                    SoundBank::kSampleRate, out);
      }
      return out;
    }
    case SoundEffect::Lose: {
      std::vector<float> out;
      const int notes[] = {67, 64, 60};
      for (int i = 0; i < 3; ++i) {
        SfxVoice v =
            Tone(Wave::Triangle, Note(notes[i]), 0.12f, i == 2 ? 0.5f : 0.08f, 0.3f, 0.2f * i);
        if (i == 2) v.slide = -0.6f;
        RenderVoice(v, SoundBank::kSampleRate, out);
      }
      return out;
    }
    case SoundEffect::Click: {
      SfxVoice v = Tone(Wave::Square, 1400, 0.005f, 0.03f, 0.12f);
      v.slide = -2;
      return Clip({v});
    }
    case SoundEffect::Crash: {
      // A low thud under a burst of grinding noise that falls away.
      SfxVoice n = Tone(Wave::Noise, 3000, 0.05f, 0.35f, 0.3f);
      n.lowpass = 0.25f;
      n.slide = -1.5f;
      SfxVoice thud = Tone(Wave::Triangle, 110, 0.04f, 0.3f, 0.4f);
      thud.slide = -2.5f;
      thud.punch = 0.5f;
      return Clip({n, thud});
    }
  }
  return {};
}

// An eight-bar loop at 112 beats a minute over C, G, A minor and F: a bass on every eighth, a soft
// lead, a kick on the beat and a hat between.
std::vector<float> Music() {
  constexpr float kBeat = 60.0f / 112.0f;
  constexpr float kEighth = kBeat / 2;
  constexpr int kBars = 8;
  const int roots[kBars] = {48, 43, 45, 41, 48, 43, 45, 41};
  // Scale steps of the lead per eighth, over two bars; -1 rests.
  const int lead[2][16] = {{76, -1, 79, 76, 74, -1, 72, 74, 76, -1, 74, -1, 71, 72, 74, -1},
                           {72, -1, 76, 72, 69, -1, 72, 76, 77, -1, 76, 74, 72, -1, 71, -1}};
  std::vector<float> out;
  out.resize(static_cast<std::size_t>(kBars * 4 * kBeat * SoundBank::kSampleRate) + 1, 0.0f);
  for (int bar = 0; bar < kBars; ++bar) {
    for (int e = 0; e < 8; ++e) {
      const float t = (bar * 8 + e) * kEighth;
      SfxVoice bass = Tone(Wave::Triangle, Note(roots[bar] + (e % 4 == 3 ? 7 : 0)), kEighth * 0.5f,
                           kEighth * 0.4f, 0.22f, t);
      RenderVoice(bass, SoundBank::kSampleRate, out);
      const int note = lead[(bar / 2) % 2][(bar % 2) * 8 + e];
      if (note > 0 && bar % 4 != 3) {
        SfxVoice l = Tone(Wave::Square, Note(note), kEighth * 0.6f, kEighth * 0.5f, 0.06f, t);
        l.duty = 0.25f;
        l.lowpass = 0.35f;
        RenderVoice(l, SoundBank::kSampleRate, out);
      }
      if (e % 2 == 0) {
        SfxVoice kick = Tone(Wave::Sine, 140, 0.02f, 0.12f, 0.3f, t);
        kick.slide = -4;
        RenderVoice(kick, SoundBank::kSampleRate, out);
      } else {
        SfxVoice hat = Tone(Wave::Noise, 9000, 0.005f, 0.04f, 0.05f, t);
        RenderVoice(hat, SoundBank::kSampleRate, out, 31u + static_cast<unsigned>(bar * 8 + e));
      }
    }
  }
  // The loop's length is whole bars; voices that ring past it wrap to its start.
  const std::size_t length = static_cast<std::size_t>(kBars * 4 * kBeat * SoundBank::kSampleRate);
  for (std::size_t i = length; i < out.size(); ++i) out[i - length] += out[i];
  out.resize(length);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace

SoundBank::SoundBank() {
  for (int i = 0; i < kSoundEffectCount; ++i)
    clips_[static_cast<std::size_t>(i)] = Effect(static_cast<SoundEffect>(i));
  music_ = Music();
}

const std::vector<float>& SoundBank::clip(SoundEffect effect) const {
  static const std::vector<float> none;
  const auto i = static_cast<std::size_t>(effect);
  return i < clips_.size() ? clips_[i] : none;
}

}  // namespace sr
