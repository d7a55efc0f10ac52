// One dress of a dress stand: thrown onto the nearest phase station's dress conveyor, it rides
// into the station's progress door and adds the points of the stand level it was collected at.
#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class DressController : public Behaviour {
 public:
  // Conveyor speed in world units per second along world +z.
  float _speed = 0;
  // Tint of the burst when the dress reaches the door.
  Color _color{1, 1, 1, 1};
  int _level = 0;
  bool _collected = false;
  bool _move = false;
  // The nearest station's trigger: where the ride ends.
  Ref<Transform> _trigger;

  // Throws the dress (0.5 s) to the nearest dress conveyor; the stand level sets its points.
  void Collect(int level);
  // The dress conveyor of the station nearest to the dress (the first of equally near ones), or
  // null without stations; sets _trigger to that station's trigger.
  Transform* FindNearestConveyor();

  void OnFrame() override;

 private:
  void ReachDoor();
};

}  // namespace sr
