/*
 * Flips the stored music choice and applies it to the button's looks and the main camera's audio
 * listener. SetMusic reads the choice back from the store, so the scene's start and a button press
 * share one path, and a new value must be written before it is called.
 */
#include "economy_ui/music_toggle.h"

#include "framework/stored_keys.h"
#include "platform/core/game_object.h"
#include "platform/core/operations.h"
#include "platform/render/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/storage/settings_store.h"

namespace sr {

void MusicToggle::OnFirstFrame() {
  SetMusic();
}

void MusicToggle::MusicButton() {
  const bool on = stored::kMusicOn.ReadInt(1) == 1;
  stored::kMusicOn.WriteInt(on ? 0 : 1);
  SetMusic();
}

void MusicToggle::SetMusic() {
  const bool on = stored::kMusicOn.ReadInt(1) == 1;
  // With fewer than two looks neither is switched, but the listener still gets the choice.
  if (looks.size() >= 2) {
    if (looks[1]) looks[1]->SetActive(on);
    if (looks[0]) looks[0]->SetActive(!on);
  }
  Camera* camera = Camera::Main();
  if (AudioListener* listener = camera ? camera->gameObject().Get<AudioListener>() : nullptr)
    listener->music = on;
}

bool MusicToggle::CallOperation(std::string_view name, const OpArg& arg) {
  static const OperationTable<MusicToggle> table{{"MusicButton", &MusicToggle::MusicButton},
                                                 {"SetMusic", &MusicToggle::SetMusic}};
  return table.Call(*this, name, arg);
}

}  // namespace sr
