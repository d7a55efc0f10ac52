// Shows one of three obstacle shapes (wall, spike, saw) and slides it from side to side forever,
// starting from a random side after a short random wait.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class GameObject;

class ObstacleRL : public Behaviour {
 public:
  // The selected shape slides between these local x positions.
  static constexpr float kSideX = 3;

  bool Wall = false;
  bool Spike = false;
  bool Saw = false;
  Ref<GameObject> WallObs;
  Ref<GameObject> SpikeObs;
  Ref<GameObject> SawObs;
  // The wall if Wall, else the spike if Spike, else the saw; chosen before the first frame.
  Ref<GameObject> SelectedObstacle;

  void OnFirstFrame() override;
};

}  // namespace sr
