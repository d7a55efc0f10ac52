/*
 * Takes SDL's audio subsystem, then the default output device, and lets SDL call Pull for samples
 * from the mixer. A step that succeeds is remembered in a member, so a failed Open and the
 * destructor release just what is held.
 */
#include "desktop/sdl_audio_output.h"

#include <string>

#include <SDL.h>

#include "frontend/audio/mixer.h"
#include "frontend/audio/sound_bank.h"
#include "platform/core/log.h"

namespace sr {

SdlAudioOutput::~SdlAudioOutput() {
  // Closing the device first ends the callbacks, so Pull can't reach the mixer afterwards.
  if (device_) SDL_CloseAudioDevice(device_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    LogInfo(std::string("No audio device (") + SDL_GetError() + "); the game plays silently");
    return false;
  }
  subsystem_ = true;
  // A driver that lists no device at all has none to open (and opening it anyway makes some
  // drivers print their own complaints).
  if (SDL_GetNumAudioDevices(0) == 0) {
    LogInfo("No audio device; the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = SoundBank::kSampleRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  want.callback = &SdlAudioOutput::Pull;
  want.userdata = this;
  SDL_AudioSpec got{};
  // The last 0 allows no format changes: SDL converts for the hardware, and Pull still fills mono
  // floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
  if (!device_) {
    LogInfo(std::string("No audio device (") + SDL_GetError() + "); the game plays silently");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioOutput::Pull(void* self, std::uint8_t* stream, int bytes) {
  auto& output = *static_cast<SdlAudioOutput*>(self);
  // SDL counts in bytes: 4096 of them are 1024 floats.
  output.mixer_.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace sr
