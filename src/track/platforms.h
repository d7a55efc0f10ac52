// A moving-walkway floor piece: slows, speeds up or pushes the runner sideways while it stands on
// it, and scrolls its belt texture. The runner asks it to apply itself through PlayerInteract.
#pragma once

#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace sr {

class PlayerController;
class Renderer;

// What a designer sets on a Platforms: a level's moving floor piece reads into it.
struct PlatformsValues {
  enum class PlatformTypes : std::int32_t { backward = 0, forward = 1, left = 2, right = 3 };

  PlatformTypes PlatformType = PlatformTypes::backward;
  // Strength of the piece, authored between 1 and 3.
  float speedFactor = 1;
};

class Platforms : public Behaviour, public PlatformsValues {
 public:
  using PlatformTypes = PlatformsValues::PlatformTypes;

  explicit Platforms(const PlatformsValues& values = {}) : PlatformsValues(values) {}

  // The belt of backward and forward pieces.
  Material BfMaterial;
  // The belt of left and right pieces.
  Material LRMaterial;

  // Puts the runner into the state of this piece's kind with this piece's strength.
  void PlayerInteract(PlayerController& player);
  // Gives the first renderer of the piece its kind's belt, tiled by the piece's world size (the
  // forward and right belts mirrored, so they scroll the other way), offset at zero.
  void SetPlatformMaterial();

  void OnFirstFrame() override;
  // Scrolls the belt by speedFactor per second along the piece's kind.
  void OnFrame() override;

 private:
  [[nodiscard]] bool alongTrack() const {
    return PlatformType == PlatformTypes::backward || PlatformType == PlatformTypes::forward;
  }
  Ref<Renderer> belt_;
};

}  // namespace sr
