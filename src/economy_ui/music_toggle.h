// The MUSIC toggle beside the SOUND toggle: flips "MusicOn" (default 1) and shows its on or off
// look. The main camera's audio listener carries the choice to the host, which then plays the
// effects without the music; the SOUND toggle still silences everything.
#pragma once

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class GameObject;

class MusicToggle : public Behaviour {
 public:
  std::vector<Ref<GameObject>> looks;  // [1] the look for on, [0] for off

  void OnFirstFrame() override;
  // The toggle's button.
  void MusicButton();
  // Shows the stored choice and hands it to the listener.
  void SetMusic();

  bool CallOperation(std::string_view name, const OpArg& arg) override;
};

}  // namespace sr
