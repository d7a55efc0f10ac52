// Everything a window needs for sound, in one piece: the synthesised bank, the mixer, the game's
// sound service over them and the SDL2 output that plays the mix. Open makes the sounds on a
// worker when there is an audio device, and none when there is not.
#pragma once

#include "frontend/audio/game_audio.h"
#include "frontend/audio/mixer.h"
#include "desktop/sdl_audio_output.h"
#include "frontend/audio/sound_bank.h"
#include "platform/services/sound_recipe.h"

namespace sr {

struct WindowAudio {
  explicit WindowAudio(std::vector<SoundRecipe> recipes) : bank(std::move(recipes)) {}

  SoundBank bank;
  Mixer mixer;
  GameAudio audio{mixer, bank};
  SdlAudioOutput output{mixer};  // declared last: it stops pulling before the rest goes

  void Open() {
    audio.output(output.Open());
    if (output.open()) bank.Prepare();
  }
};

}  // namespace sr
