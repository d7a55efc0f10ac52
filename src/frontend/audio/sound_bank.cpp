#include "frontend/audio/sound_bank.h"

#include <algorithm>
#include <cmath>

#include "frontend/audio/sfx_synth.h"

namespace sr {

namespace {

using Wave = SfxVoice::Wave;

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

// The voices mixed, each `pitch` times its frequency, clipped to full scale. Each voice's noise has
// its own seed.
std::vector<float> Render(const std::vector<SfxVoice>& voices, float pitch = 1) {
  std::vector<float> out;
  std::uint32_t seed = 7;
  for (SfxVoice v : voices) {
    v.frequency *= pitch;
    RenderVoice(v, SoundBank::kSampleRate, out, seed += 101);
  }
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

// One world's music: an eight-bar loop over a four-chord progression, a bass on every eighth, a
// soft lead, a kick on the beat and a hat between.
struct MusicStyle {
  float bpm;
  int roots[4];     // MIDI notes of the bass, a chord each bar (the progression plays twice)
  int lead[2][16];  // the lead's notes per eighth over two bars; -1 rests
  Wave leadWave;
  Wave bassWave;
  int transpose;  // of the lead
};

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
  const float beat = 60.0f / style.bpm;
  const float eighth = beat / 2;
  constexpr int kBars = 8;
  std::vector<float> out;
  out.resize(static_cast<std::size_t>(kBars * 4 * beat * SoundBank::kSampleRate) + 1, 0.0f);
  for (int bar = 0; bar < kBars; ++bar) {
    const int root = style.roots[bar % 4];
    for (int e = 0; e < 8; ++e) {
      const float t = static_cast<float>(bar * 8 + e) * eighth;
      SfxVoice bass = Tone(style.bassWave, NoteHz(static_cast<float>(root + (e % 4 == 3 ? 7 : 0))),
                           eighth * 0.5f, eighth * 0.4f, 0.22f, t);
      if (style.bassWave == Wave::Saw) bass.lowpass = 0.12f;
      RenderVoice(bass, SoundBank::kSampleRate, out);
      const int note = style.lead[(bar / 2) % 2][(bar % 2) * 8 + e];
      if (note > 0 && bar % 4 != 3) {
        SfxVoice l =
            Tone(style.leadWave, NoteHz(static_cast<float>(note + style.transpose)), eighth * 0.6f,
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
        RenderVoice(hat, SoundBank::kSampleRate, out, 31u + static_cast<unsigned>(bar * 8 + e));
      }
    }
  }
  // The loop's length is whole bars; voices that ring past it wrap to its start.
  const auto length = static_cast<std::size_t>(kBars * 4 * beat * SoundBank::kSampleRate);
  for (std::size_t i = length; i < out.size(); ++i) out[i - length] += out[i];
  out.resize(length);
  for (float& s : out) s = std::clamp(s, -1.0f, 1.0f);
  return out;
}

}  // namespace

SoundBank::SoundBank(std::vector<SoundRecipe> recipes)
    : recipes_(std::move(recipes)),
      clips_(std::make_unique<Slot[]>(recipes_.size())),
      notes_(std::make_unique<Slot[]>(recipes_.size() * kNotes)) {
  std::uint32_t most = 0;
  for (const SoundRecipe& r : recipes_) most = std::max(most, r.name.id());
  byId_.assign(recipes_.empty() ? 0 : most + 1, -1);
  for (std::size_t i = 0; i < recipes_.size(); ++i) {
    const std::uint32_t id = recipes_[i].name.id();
    if (id != 0 && byId_[id] < 0) byId_[id] = static_cast<int>(i);
  }
}

// A worker still making sounds stops after the one in hand: quitting never waits for the rest.
SoundBank::~SoundBank() {
  stop_.store(true, std::memory_order_relaxed);
  if (worker_.joinable()) worker_.join();
}

template <typename Make>
const std::vector<float>& SoundBank::Made(const Slot& slot, Make make) const {
  std::call_once(slot.once, [this, &slot, &make] {
    slot.samples = make();
    made_.fetch_add(1, std::memory_order_relaxed);
    slot.ready.store(true, std::memory_order_release);
  });
  return slot.samples;
}

int SoundBank::Find(const InternedName& sound) const {
  const std::uint32_t id = sound.id();
  return id < byId_.size() ? byId_[id] : -1;
}

const std::vector<float>& SoundBank::clip(int recipe) const {
  static const std::vector<float> none;
  if (recipe < 0 || static_cast<std::size_t>(recipe) >= recipes_.size()) return none;
  const auto i = static_cast<std::size_t>(recipe);
  return Made(clips_[i], [this, i] { return Render(recipes_[i].voices); });
}

const std::vector<float>& SoundBank::note(int recipe, int semitones) const {
  if (recipe < 0 || static_cast<std::size_t>(recipe) >= recipes_.size() ||
      recipes_[static_cast<std::size_t>(recipe)].notes.empty())
    return clip(recipe);
  const int n = std::clamp(semitones, 0, kNotes - 1);
  const auto i = static_cast<std::size_t>(recipe);
  return Made(notes_[i * kNotes + static_cast<std::size_t>(n)], [this, i, n] {
    return Render(recipes_[i].notes, std::pow(2.0f, static_cast<float>(n) / 12.0f));
  });
}

const std::vector<float>& SoundBank::music(int loop) const {
  const auto i = static_cast<std::size_t>(std::clamp(loop, 0, kMusicLoops - 1));
  return Made(music_[i], [i] { return Music(kStyles[i]); });
}

bool SoundBank::musicReady(int loop) const {
  const auto i = static_cast<std::size_t>(std::clamp(loop, 0, kMusicLoops - 1));
  return music_[i].ready.load(std::memory_order_acquire);
}

void SoundBank::MakeClips() const {
  for (int r = 0; r < static_cast<int>(recipes_.size()) && !Stopped(); ++r) {
    (void)clip(r);
    if (!recipes_[static_cast<std::size_t>(r)].notes.empty())
      for (int n = 0; n < kNotes && !Stopped(); ++n) (void)note(r, n);
  }
}

void SoundBank::MakeAll() const {
  MakeClips();
  for (int loop = 0; loop < kMusicLoops && !Stopped(); ++loop) (void)music(loop);
}

void SoundBank::Prepare() {
  if (!worker_.joinable()) worker_ = std::thread([this] { MakeAll(); });
}

}  // namespace sr
