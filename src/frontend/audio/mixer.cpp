/*
 * Sums up to sixteen one-shot clips and one looping track into a mono buffer. A single mutex
 * guards the voices, the music position and the mute flag, which the thread starting sounds shares
 * with the one calling Render. Voices hold bare pointers into the callers' vectors, so those
 * samples must neither move nor be freed while they play.
 */
#include "frontend/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace sr {

void Mixer::Play(const std::vector<float>& clip, float gain) {
  if (clip.empty()) return;
  const std::lock_guard lock(mutex_);
  if (muted_) return;
  // The first free voice ends the search; with none free, slot ends on the lowest order, the voice
  // that started longest ago.
  Voice* slot = &voices_[0];
  for (Voice& v : voices_) {
    if (!v.data) {
      slot = &v;
      break;
    }
    if (v.order < slot->order) slot = &v;
  }
  *slot = {clip.data(), clip.size(), 0, gain, ++started_};
}

void Mixer::PlayMusic(const std::vector<float>* loop, float gain) {
  const std::lock_guard lock(mutex_);
  music_ = loop && !loop->empty() ? loop : nullptr;
  musicAt_ = 0;
  musicGain_ = gain;
}

void Mixer::musicGain(float gain) {
  const std::lock_guard lock(mutex_);
  musicGain_ = gain;
}

void Mixer::muted(bool on) {
  const std::lock_guard lock(mutex_);
  muted_ = on;
  if (on)
    for (Voice& v : voices_) v = {};
}

bool Mixer::muted() const {
  const std::lock_guard lock(mutex_);
  return muted_;
}

int Mixer::playing() const {
  const std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [](const Voice& v) { return v.data != nullptr; }));
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + frames, 0.0f);
  const std::lock_guard lock(mutex_);
  if (muted_) return;
  for (Voice& v : voices_) {
    if (!v.data) continue;
    // A clip may end inside the buffer: with 100 samples left and 512 frames asked for, 100 are
    // added and the voice is freed.
    const std::size_t n = std::min(static_cast<std::size_t>(frames), v.length - v.at);
    for (std::size_t i = 0; i < n; ++i) out[i] += v.data[v.at + i] * v.gain;
    v.at += n;
    if (v.at >= v.length) v = {};
  }
  if (music_) {
    const std::vector<float>& loop = *music_;
    for (int i = 0; i < frames; ++i) {
      out[i] += loop[musicAt_] * musicGain_;
      if (++musicAt_ >= loop.size()) musicAt_ = 0;
    }
  }
  // A soft limit: loud moments bend instead of clipping.
  for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace sr
