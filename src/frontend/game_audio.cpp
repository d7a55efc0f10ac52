#include "frontend/game_audio.h"

#include "platform/core/game_object.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"

namespace sr {

namespace {

// Seconds that must pass between two plays of the same effect.
double Spacing(SoundEffect effect) {
  switch (effect) {
    case SoundEffect::Shot:
      return 0.05;
    case SoundEffect::Hit:
      return 0.04;
    case SoundEffect::Coin:
      return 0.03;
    default:
      return 0;
  }
}

bool ListenerOn() {
  const Camera* camera = Camera::Main();
  const AudioListener* listener = camera ? camera->gameObject().Get<AudioListener>() : nullptr;
  return listener && listener->isActiveAndEnabled();
}

}  // namespace

void GameAudio::Play(SoundEffect effect) {
  const auto i = static_cast<std::size_t>(effect);
  if (!heard_ || !output_ || i >= last_.size()) return;
  if (last_[i] > 0 && now_ - last_[i] < Spacing(effect)) return;
  last_[i] = now_ > 0 ? now_ : 1e-9;
  mixer_.Play(bank_.clip(effect));
}

void GameAudio::Update(float seconds) {
  now_ += seconds > 0 ? seconds : 0;
  heard_ = ListenerOn();
  mixer_.muted(!heard_);
  if (heard_ && output_ && !musicStarted_ && (bank_.musicReady() || !bank_.preparing())) {
    mixer_.PlayMusic(&bank_.music(), kMusicGain);
    musicStarted_ = true;
  }
}

}  // namespace sr
