// A burst or stream of particles that the host draws while it plays. It plays for `duration`
// seconds of game time (frozen while the time scale is 0), then stops unless it loops.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/drawables.h"
#include "platform/core/math.h"

namespace sr {

class ParticleEffect : public Behaviour {
 public:
  float duration = 1;
  bool looping = false;
  // Starts playing from the beginning each time the object becomes active and enabled.
  bool playOnEnable = true;
  // Colour of the particles (the effect's renderer colour).
  Color color{1, 1, 1, 1};

  // Starts from the beginning, also when already playing.
  void Play();
  void Stop();
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // Game seconds into the current play (wraps at `duration` while looping).
  [[nodiscard]] float time() const { return time_; }

  [[nodiscard]] int DrawKind() const override {
    return static_cast<int>(Drawables::Kind::Particles);
  }
  void OnEnabled() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace sr
