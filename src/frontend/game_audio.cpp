#include "frontend/game_audio.h"

#include "platform/core/game_object.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"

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
    case SoundEffect::Tick:
      return 0.03;
    case SoundEffect::GateHit:
    case SoundEffect::StackHit:
    case SoundEffect::StandHit:
    case SoundEffect::DoorHit:
    case SoundEffect::WallHit:
      return 0.05;
    default:
      return 0;
  }
}

const AudioListener* Listener() {
  const Camera* camera = Camera::Main();
  const AudioListener* listener = camera ? camera->gameObject().Get<AudioListener>() : nullptr;
  return listener && listener->isActiveAndEnabled() ? listener : nullptr;
}

}  // namespace

void GameAudio::Start(const std::vector<float>& clip, SoundEffect effect) {
  const auto i = static_cast<std::size_t>(effect);
  if (!heard_ || i >= last_.size()) return;
  if (last_[i] > 0 && now_ - last_[i] < Spacing(effect)) return;
  last_[i] = now_ > 0 ? now_ : 1e-9;
  mixer_.Play(clip);
}

void GameAudio::Play(SoundEffect effect) {
  Start(bank_.clip(effect), effect);
}

void GameAudio::PlayNote(SoundEffect effect, int semitones) {
  Start(bank_.note(effect, semitones), effect);
}

void GameAudio::Update(float seconds) {
  now_ += seconds > 0 ? seconds : 0;
  const AudioListener* listener = Listener();
  heard_ = listener != nullptr;
  mixer_.muted(!heard_);
  if (!heard_) return;
  const Environment* world = Environment::Current();
  const int loop = world ? world->music : 0;
  if (!musicStarted_ || loop != loop_) {
    mixer_.PlayMusic(&bank_.music(loop), kMusicGain);
    musicStarted_ = true;
    loop_ = loop;
    musicOn_ = true;
  }
  if (listener->music != musicOn_) {
    musicOn_ = listener->music;
    mixer_.musicGain(musicOn_ ? kMusicGain : 0);
  }
}

}  // namespace sr
