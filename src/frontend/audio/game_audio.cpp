/*
 * Turns requests for named sounds into mixer voices and keeps the music loop in step with the
 * current world. Update runs once a frame: it advances the clock and reads the listener, and Play
 * and PlayNote rely on the heard_ and now_ it leaves behind. Requests made before the first Update
 * are therefore dropped.
 */
#include "frontend/audio/game_audio.h"

#include "platform/core/game_object.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/render/environment.h"

namespace sr {

namespace {

const AudioListener* Listener() {
  const Camera* camera = Camera::Main();
  const AudioListener* listener = camera ? camera->gameObject().Get<AudioListener>() : nullptr;
  return listener && listener->isActiveAndEnabled() ? listener : nullptr;
}

}  // namespace

bool GameAudio::Due(int recipe) {
  if (!heard_ || !output_ || recipe < 0 || static_cast<std::size_t>(recipe) >= last_.size())
    return false;
  double& last = last_[static_cast<std::size_t>(recipe)];
  if (last > 0 && now_ - last < bank_.recipes()[static_cast<std::size_t>(recipe)].spacing)
    return false;
  // Zero in last_ means not heard yet, so a play at time 0 is stored as 1e-9 to still count for
  // the spacing.
  last = now_ > 0 ? now_ : 1e-9;
  return true;
}

// The clip is made only once it is to be heard.
void GameAudio::Play(const SoundName& sound) {
  const int recipe = bank_.Find(sound.name());
  if (Due(recipe)) mixer_.Play(bank_.clip(recipe));
}

void GameAudio::PlayNote(const SoundName& sound, int semitones) {
  const int recipe = bank_.Find(sound.name());
  if (Due(recipe)) mixer_.Play(bank_.note(recipe, semitones));
}

void GameAudio::Update(float seconds) {
  now_ += seconds > 0 ? seconds : 0;
  const AudioListener* listener = Listener();
  heard_ = listener != nullptr;
  mixer_.muted(!heard_);
  if (!heard_ || !output_) return;
  const Environment* world = Environment::Current();
  const int loop = world ? world->music : 0;
  // While a worker is preparing, an unfinished loop is looked for again next frame, since asking
  // for it now would stall the game until it is made.
  if ((!musicStarted_ || loop != loop_) && (bank_.musicReady(loop) || !bank_.preparing())) {
    mixer_.PlayMusic(&bank_.music(loop), kMusicGain);
    musicStarted_ = true;
    loop_ = loop;
    // PlayMusic has just set the full gain, so the check below turns it down again if the music
    // flag is off.
    musicOn_ = true;
  }
  if (listener->music != musicOn_) {
    musicOn_ = listener->music;
    mixer_.musicGain(musicOn_ ? kMusicGain : 0);
  }
}

}  // namespace sr
