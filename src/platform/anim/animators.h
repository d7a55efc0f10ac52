// The engine system that plays every enabled Animator once a frame, after the frame steps and
// tweens: it advances each one by game time, which takes transitions and fires clip events, and
// then runs the inverse-kinematics pass on each animator's object. Animators join when enabled
// and leave when disabled, so a frame never searches the scene.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/engine_system.h"

namespace sr {

class Animator;
class Engine;

class Animators : public EngineSystem {
 public:
  static constexpr int kOrder = 300;

  explicit Animators(Engine& engine);

  void Animate(float dt) override;
  // Animators currently playing.
  [[nodiscard]] std::size_t count() const;

 private:
  friend class Animator;
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Compact();

  std::vector<Animator*> playing_;  // null entries: removed during a pass, compacted after it
  bool inPass_ = false;
  bool holes_ = false;
};

}  // namespace sr
