// The root of a phase station: its fashion level (raised by its progress door, shown on a label),
// the dress conveyor that dresses ride and the point at the door where their ride ends. Dresses
// and spools find the nearest station; the door finds its station among its parents. The spool
// transfer and the door's opening come with the station's own sequence.
#pragma once

#include "fashion/spool_controller.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class ProgressDoorController;
class Renderer;
class Text;

class PhaseController : public Behaviour, public SpoolController::Station {
 public:
  int _fashionLevel = 0;
  float _conveyorSpeed = 1.5f;
  Ref<Renderer> _spoolConveyorRenderer;
  Ref<Renderer> _fashionConveyorRenderer;
  Ref<Transform> _trigger;
  Ref<Transform> _ropeAreaTrigger;
  Ref<Transform> _ropeArea;
  Ref<Text> _fashoinLevelText;
  // The progress door among the station's children; found at creation.
  Ref<ProgressDoorController> _progressDoorController;

  [[nodiscard]] int fashionLevel() const { return _fashionLevel; }
  // Stores the level and shows it on the level label.
  void fashionLevel(int value);

  // The belts' transforms (null when content left the renderer empty).
  [[nodiscard]] Transform* spoolConveyor() const override;
  [[nodiscard]] Transform* dressConveyor() const;
  [[nodiscard]] Transform* trigger() const { return _trigger.get(); }
  [[nodiscard]] Transform* ropeAreaTrigger() const override { return _ropeAreaTrigger.get(); }
  [[nodiscard]] Transform* ropeArea() const override { return _ropeArea.get(); }
  [[nodiscard]] ProgressDoorController* progressDoorController() const {
    return _progressDoorController.get();
  }

  void OnCreated() override;
  // Shows the designer's level on the label.
  void OnFirstFrame() override;
};

}  // namespace sr
