#include "platform/render/particle_effect.h"

#include <cmath>

#include "platform/core/engine.h"

namespace sr {

void ParticleEffect::Play() {
  playing_ = true;
  time_ = 0;
}

void ParticleEffect::Stop() {
  playing_ = false;
  time_ = 0;
}

void ParticleEffect::OnEnabled() {
  Drawables::Enabled(*this);
  if (playOnEnable) Play();
}

// A pooled effect is deactivated when it goes back to the pool; it must not resume mid-play.
void ParticleEffect::OnDisabled() {
  Drawables::Disabled(*this);
  Stop();
}

void ParticleEffect::OnFrame() {
  if (!playing_) return;
  time_ += GameTime().deltaTime;
  if (time_ < duration) return;
  if (looping && duration > 0)
    time_ = std::fmod(time_, duration);
  else
    Stop();
}

}  // namespace sr
