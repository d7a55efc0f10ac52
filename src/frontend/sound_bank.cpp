/*
 * Synthesises the game's sounds on first use and keeps them in slots. Effect, Pitched and Music
 * describe sounds as SfxVoice values and have RenderVoice mix them into a sample buffer; the
 * public getters choose a slot and pass the matching maker to Made, which runs it once. Prepare
 * starts a worker that calls the same getters ahead of need, so the worker and a caller may meet
 * at one slot, where the once flag makes the later one wait. The destructor raises the stop flag
 * and then joins the worker.
 */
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
  // Twelve notes double the frequency: note 69 is 440 Hz and note 81 is 880 Hz.
  return 440.0f * std::pow(2.0f, static_cast<float>(n - 69) / 12.0f);
}

// Fields not passed here keep the SfxVoice defaults, such as the 0.004 s attack and the open
// low-pass; callers change them on the returned voice.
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

// Voices add into one buffer, so the sum is clamped after the last of them. Seeds run 108, 209 and
// so on, giving each voice its own noise while the clip comes out the same every time.
std::vector<float> Clip(std::initializer_list<SfxVoice> voices) {
  std::vector<float> out;
  std::uint32_t seed = 7;
  for (const SfxVoice& v : voices) RenderVoice(v, SoundBank::kSampleRate, out, seed += 101);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

// Each case builds its clip from nothing and returns it; a value outside the enum falls through to
// the empty result at the end.
std::vector<float> Effect(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::Shot: {
      // A snappy pluck with a noise crack on top: it has to sit well over the music.
      SfxVoice v = Tone(Wave::Square, 880, 0.02f, 0.08f, 0.26f);
      // Over the voice's 0.104 s, a slide of -3.5 octaves per second drops the pitch by about 0.36
      // octave, from 880 Hz to roughly 684 Hz.
      v.slide = -3.5f;
      v.duty = 0.3f;
      v.lowpass = 0.5f;
      v.punch = 0.5f;
      SfxVoice crack = Tone(Wave::Noise, 7000, 0.006f, 0.03f, 0.12f);
      crack.lowpass = 0.6f;
      return Clip({v, crack});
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
      // A factor of 1.5 is a fifth: 659 Hz jumps to about 989 Hz just before the 0.06 s sustain
      // ends.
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
      // 1.335 is close to 2^(5/12), five semitones up, so note 67 jumps to about note 72.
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
        // Notes start 0.07 s apart but sustain and decay for 0.3 s, so they overlap into a chord;
        // the fifth starts at 0.28 s.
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
        // The first three notes are short and the fourth, starting at 0.36 s, is held, with deeper
        // vibrato, as the end of the phrase.
        const bool last = i == 3;
        SfxVoice v = Tone(Wave::Square, Note(notes[i]), last ? 0.35f : 0.09f, last ? 0.5f : 0.06f,
                          0.14f, 0.12f * i);
        v.duty = 0.35f;
        v.vibrato = last ? 0.2f : 0;
        RenderVoice(v, SoundBank::kSampleRate, out);
        // Twelve semitones down doubles the melody an octave lower, starting at the same moment.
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
        // Just the final note sags in pitch, on top of its longer decay.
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
    case SoundEffect::GateDamage: {
      SfxVoice v = Tone(Wave::Saw, Note(67), 0.05f, 0.2f, 0.14f);
      v.jump = 1.5f;
      v.jumpAt = 0.05f;
      v.lowpass = 0.4f;
      v.punch = 0.5f;
      return Clip({v, Tone(Wave::Sine, Note(55), 0.08f, 0.2f, 0.2f)});
    }
    case SoundEffect::GateRange: {
      SfxVoice v = Tone(Wave::Triangle, Note(72), 0.04f, 0.25f, 0.26f);
      v.slide = 1.0f;
      v.vibrato = 0.2f;
      v.vibratoHz = 10;
      return Clip({v, Tone(Wave::Sine, Note(84), 0.05f, 0.2f, 0.1f, 0.06f)});
    }
    case SoundEffect::GateBad: {
      SfxVoice v = Tone(Wave::Square, Note(58), 0.08f, 0.25f, 0.14f);
      v.slide = -1.2f;
      v.duty = 0.4f;
      v.lowpass = 0.3f;
      return Clip({v, Tone(Wave::Triangle, Note(46), 0.1f, 0.2f, 0.2f)});
    }
    case SoundEffect::GateHit: {
      SfxVoice v = Tone(Wave::Square, Note(88), 0.005f, 0.05f, 0.09f);
      v.duty = 0.2f;
      return Clip({v});
    }
    case SoundEffect::StackHit: {
      SfxVoice v = Tone(Wave::Triangle, 240, 0.01f, 0.07f, 0.3f);
      v.slide = -2;
      SfxVoice n = Tone(Wave::Noise, 2500, 0.005f, 0.03f, 0.1f);
      n.lowpass = 0.3f;
      return Clip({v, n});
    }
    case SoundEffect::StandHit: {
      SfxVoice n = Tone(Wave::Noise, 9000, 0.01f, 0.09f, 0.1f);
      n.lowpass = 0.5f;
      SfxVoice v = Tone(Wave::Sine, Note(79), 0.01f, 0.08f, 0.14f);
      v.slide = 1.5f;
      return Clip({n, v});
    }
    case SoundEffect::DoorHit: {
      SfxVoice v = Tone(Wave::Square, 180, 0.01f, 0.12f, 0.12f);
      v.lowpass = 0.25f;
      return Clip({v, Tone(Wave::Sine, 520, 0.01f, 0.15f, 0.1f)});
    }
    case SoundEffect::WallHit: {
      SfxVoice n = Tone(Wave::Noise, 1400, 0.01f, 0.08f, 0.18f);
      n.lowpass = 0.25f;
      SfxVoice b = Tone(Wave::Sine, 150, 0.01f, 0.08f, 0.2f);
      b.slide = -2;
      return Clip({n, b});
    }
    case SoundEffect::Tick: {
      SfxVoice v = Tone(Wave::Square, Note(84), 0.004f, 0.035f, 0.1f);
      v.duty = 0.25f;
      return Clip({v});
    }
    case SoundEffect::Hint: {
      SfxVoice a = Tone(Wave::Sine, Note(79), 0.05f, 0.2f, 0.18f);
      SfxVoice b = Tone(Wave::Sine, Note(84), 0.06f, 0.3f, 0.18f, 0.1f);
      return Clip({a, b});
    }
    case SoundEffect::Bump: {
      SfxVoice b = Tone(Wave::Sine, 110, 0.05f, 0.35f, 0.5f);
      b.slide = -1.2f;
      b.punch = 0.5f;
      SfxVoice n = Tone(Wave::Noise, 900, 0.03f, 0.3f, 0.3f);
      n.lowpass = 0.15f;
      return Clip({b, n});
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

// `effect`'s clip with every voice pitched up by `semitones`: coins and ticks that climb.
std::vector<float> Pitched(SoundEffect effect, int semitones) {
  // 12 semitones give a factor of 2, and 5 give about 1.335.
  const float k = std::pow(2.0f, static_cast<float>(semitones) / 12.0f);
  // The base notes lie below those in Effect: Tick starts from 79 rather than 84, so step 5
  // reaches Effect's pitch. Any effect other than Tick gets the coin voices, so note() calls this
  // for Coin and Tick alone.
  if (effect == SoundEffect::Tick) {
    SfxVoice v = Tone(Wave::Square, Note(79) * k, 0.004f, 0.035f, 0.1f);
    v.duty = 0.25f;
    return Clip({v});
  }
  SfxVoice v = Tone(Wave::Square, Note(76) * k, 0.03f, 0.16f, 0.12f);
  v.jump = 1.335f;
  v.jumpAt = 0.04f;
  v.duty = 0.4f;
  return Clip({v, Tone(Wave::Sine, Note(88) * k, 0.02f, 0.12f, 0.08f, 0.03f)});
}

// One world's music: an eight-bar loop over a four-chord progression, a bass on every eighth, a
// soft lead, a kick on the beat and a hat between.
struct MusicStyle {
  float bpm;
  int roots[4];     // MIDI notes of the bass, a chord each bar (the progression plays twice)
  // Each row covers two bars of eight eighths, so entries 0 to 7 belong to the first bar and 8 to
  // 15 to the second.
  int lead[2][16];  // the lead's notes per eighth over two bars; -1 rests
  Wave leadWave;
  Wave bassWave;
  int transpose;  // of the lead
};

// Music loop numbers index this table directly, so its order decides which loop is which. If
// kMusicLoops grew without a new entry, the extra one would be zero-filled, and its bpm of 0 would
// break the division in Music.
constexpr MusicStyle kStyles[SoundBank::kMusicLoops] = {
    // Meadow: bright, C G Am F.
    {112,
     {48, 43, 45, 41},
     {{76, -1, 79, 76, 74, -1, 72, 74, 76, -1, 74, -1, 71, 72, 74, -1},
      {72, -1, 76, 72, 69, -1, 72, 76, 77, -1, 76, 74, 72, -1, 71, -1}},
     Wave::Square,
     Wave::Triangle,
     0},
    // Desert: a lazy swing in A minor, Am G F E.
    {100,
     {45, 43, 41, 40},
     {{69, -1, 72, -1, 76, 74, 72, -1, 71, -1, 69, 68, 69, -1, -1, -1},
      {72, 74, 76, -1, 77, 76, 74, -1, 72, -1, 71, -1, 68, -1, 64, -1}},
     Wave::Triangle,
     Wave::Triangle,
     0},
    // Glacier: bells over Eb Bb Cm Ab.
    {120,
     {51, 46, 48, 44},
     {{75, -1, 79, -1, 82, -1, 79, -1, 77, -1, 75, -1, 74, -1, 70, -1},
      {72, -1, 75, -1, 79, -1, 80, 79, 77, -1, 75, -1, 74, -1, -1, -1}},
     Wave::Sine,
     Wave::Triangle,
     12},
    // Neon City: driving F minor, Fm Db Eb C.
    {128,
     {41, 37, 39, 36},
     {{77, 77, 80, -1, 77, -1, 75, 77, 80, -1, 82, 80, 77, -1, 75, -1},
      {73, 73, 77, -1, 80, -1, 77, 75, 72, -1, 75, 77, 79, -1, -1, -1}},
     Wave::Saw,
     Wave::Saw,
     0},
};

std::vector<float> Music(const MusicStyle& style) {
  // At 120 bpm a beat is 0.5 s and an eighth 0.25 s, so the eight bars of four beats last 16 s.
  const float beat = 60.0f / style.bpm;
  const float eighth = beat / 2;
  constexpr int kBars = 8;
  std::vector<float> out;
  out.resize(static_cast<std::size_t>(kBars * 4 * beat * SoundBank::kSampleRate) + 1, 0.0f);
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = style.roots[bar % 4];
    for (int e = 0; e < 8; ++e) {
      const float t = static_cast<float>(bar * 8 + e) * eighth;
      // The fourth and eighth eighths of a bar play seven semitones above the root, a fifth: root
      // 48 goes to 55.
      SfxVoice bass = Tone(style.bassWave, Note(root + (e % 4 == 3 ? 7 : 0)), eighth * 0.5f,
                           eighth * 0.4f, 0.22f, t);
      if (style.bassWave == Wave::Saw) bass.lowpass = 0.12f;
      RenderVoice(bass, SoundBank::kSampleRate, out);
      // Bars pair up to choose a row, and the odd bar of a pair reads its second half: bar 5 gives
      // row 0, entries 8 to 15.
      const int note = style.lead[(bar / 2) % 2][(bar % 2) * 8 + e];
      // Rests are -1, and the lead also stays out of bars 3 and 7, counted from 0, leaving bass
      // and drums.
      if (note > 0 && bar % 4 != 3) {
        SfxVoice l = Tone(style.leadWave, Note(note + style.transpose), eighth * 0.6f,
                          eighth * 0.5f, style.leadWave == Wave::Sine ? 0.1f : 0.06f, t);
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
        // The seed changes with each eighth, so repeated hats don't share one noise pattern, yet
        // the loop stays repeatable.
        RenderVoice(hat, SoundBank::kSampleRate, out, 31u + static_cast<unsigned>(bar * 8 + e));
      }
    }
  }
  // The loop's length is whole bars; voices that ring past it wrap to its start.
  const auto length = static_cast<std::size_t>(kBars * 4 * beat * SoundBank::kSampleRate);
  // Folding the tail back keeps the loop seam from cutting off ringing notes. It must precede the
  // resize, which drops the tail, and the clamp, since it adds to samples already there.
  for (std::size_t i = length; i < out.size(); ++i) out[i - length] += out[i];
  out.resize(length);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace

// A worker still making sounds stops after the one in hand: quitting never waits for the rest.
SoundBank::~SoundBank() {
  // The flag must be set before the join, or the wait would last for the worker's whole list.
  // Relaxed order is enough because the flag guards no other data. A std::thread destroyed while
  // joinable would end the program.
  stop_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

template <typename Make>
const std::vector<float>& SoundBank::Made(const Slot& slot, Make make) const {
  // Callers that arrive while the slot is being made block until it is done, then share the same
  // samples. If make throws, the once flag stays open and the next call tries again. Samples are
  // not changed after this, so a returned reference holds as long as the bank lives.
  std::call_once(slot.once, [this, &slot, &make] {
    slot.samples = make();
    made_.fetch_add(1, std::memory_order_relaxed);
    // Stored after the samples are written, with release order to pair with the acquire in
    // musicReady: a thread that reads true there also sees the finished samples.
    slot.ready.store(true, std::memory_order_release);
  });
  return slot.samples;
}

const std::vector<float>& SoundBank::clip(SoundEffect effect) const {
  // Static, so the reference returned for an out-of-range effect stays valid. A negative value
  // becomes a huge index in the cast and ends up here too.
  static const std::vector<float> none;
  const auto i = static_cast<std::size_t>(effect);
  if (i >= clips_.size()) return none;
  return Made(clips_[i], [effect] { return Effect(effect); });
}

const std::vector<float>& SoundBank::note(SoundEffect effect, int semitones) const {
  // A climb past the top step repeats the highest note, and negative steps give the base note.
  const int n = std::clamp(semitones, 0, kNotes - 1);
  const auto i = static_cast<std::size_t>(n);
  if (effect == SoundEffect::Coin)
    return Made(coinNotes_[i], [n] { return Pitched(SoundEffect::Coin, n); });
  if (effect == SoundEffect::Tick)
    return Made(tickNotes_[i], [n] { return Pitched(SoundEffect::Tick, n); });
  // Other effects have no pitched versions, so semitones is ignored for them.
  return clip(effect);
}

const std::vector<float>& SoundBank::music(int loop) const {
  const auto i = static_cast<std::size_t>(std::clamp(loop, 0, kMusicLoops - 1));
  return Made(music_[i], [i] { return Music(kStyles[i]); });
}

bool SoundBank::musicReady(int loop) const {
  const auto i = static_cast<std::size_t>(std::clamp(loop, 0, kMusicLoops - 1));
  // Only asks, never renders: a caller can poll this and avoid the wait that music() would cause
  // while the loop is being made.
  return music_[i].ready.load(std::memory_order_acquire);
}

void SoundBank::MakeClips() const {
  // The stop flag is checked between sounds, not inside one; the getters are called for their
  // effect of filling the slots, so their results are discarded.
  for (int i = 0; i < kSoundEffectCount && !Stopped(); ++i) (void)clip(static_cast<SoundEffect>(i));
  for (int n = 0; n < kNotes && !Stopped(); ++n) {
    (void)note(SoundEffect::Coin, n);
    (void)note(SoundEffect::Tick, n);
  }
}

void SoundBank::MakeAll() const {
  // Short clips come before the much longer music loops, so effects are ready early.
  MakeClips();
  for (int loop = 0; loop < kMusicLoops && !Stopped(); ++loop) (void)music(loop);
}

void SoundBank::Prepare() {
  // The thread stays joinable even after its work ends, until the destructor joins it, so repeated
  // calls start no second worker. The lambda holds this, so the bank must stay at its address
  // while the worker runs.
  if (!worker_.joinable()) worker_ = std::thread([this] { MakeAll(); });
}

}  // namespace sr
