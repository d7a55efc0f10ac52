/*
 * Lets a sound through only while the main camera has an active listener, an output is present and
 * the effect's spacing has passed, then hands the bank's clip or note to the mixer. Update has to
 * run every frame: it moves the clock that spacing is measured on and refreshes the heard flag,
 * which starts out false, so nothing plays before the first Update. It also starts or swaps the
 * music loop.
 */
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

bool GameAudio::Due(SoundEffect effect) {
  const auto i = static_cast<std::size_t>(effect);
  if (!heard_ || !output_ || i >= last_.size()) return false;
  // Zero in last_ means never played, which is why a play at time 0 is stored as 1e-9. The clock
  // stands still within a frame, so a second Shot there sees 0 < 0.05 and is dropped.
  if (last_[i] > 0 && now_ - last_[i] < Spacing(effect)) return false;
  last_[i] = now_ > 0 ? now_ : 1e-9;
  return true;
}

// The clip is made only once it is to be heard.
void GameAudio::Play(SoundEffect effect) {
  if (Due(effect)) mixer_.Play(bank_.clip(effect));
}

void GameAudio::PlayNote(SoundEffect effect, int semitones) {
  if (Due(effect)) mixer_.Play(bank_.note(effect, semitones));
}

void GameAudio::Update(float seconds) {
  now_ += seconds > 0 ? seconds : 0;
  const AudioListener* listener = Listener();
  heard_ = listener != nullptr;
  mixer_.muted(!heard_);
  if (!heard_ || !output_) return;
  const Environment* world = Environment::Current();
  const int loop = world ? world->music : 0;
  if ((!musicStarted_ || loop != loop_) && (bank_.musicReady(loop) || !bank_.preparing())) {
    mixer_.PlayMusic(&bank_.music(loop), kMusicGain);
    musicStarted_ = true;
    loop_ = loop;
    musicOn_ = true;
  }
  // A newly started loop begins at full gain; this brings it to 0 in the same call when the
  // listener's music is off.
  if (listener->music != musicOn_) {
    musicOn_ = listener->music;
    mixer_.musicGain(musicOn_ ? kMusicGain : 0);
  }
}

}  // namespace sr
