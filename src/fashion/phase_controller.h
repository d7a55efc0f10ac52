// The root of a phase station: two scrolling belts (spools ride one into the rope area, dresses the
// other into the progress door), the fashion level shown on a label, the transfer of parked spools
// onto the character while the run slows down, and the door that sinks when the runner reaches it.
#pragma once

#include "fashion/spool_controller.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace sr {

class ProgressDoorController;
class Renderer;
class Text;

// What a designer sets on a PhaseController: a level's phase station reads into it.
struct PhaseControllerValues {
  int _fashionLevel = 0;
  float _conveyorSpeed = 1.5f;
};

class PhaseController : public Behaviour,
                        public SpoolController::Station,
                        public PhaseControllerValues {
 public:
  explicit PhaseController(const PhaseControllerValues& values = {})
      : PhaseControllerValues(values) {}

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

  // One pass of the spool transfer: parked spools fill the character's first placeholder, or
  // else join every single-spool slot as its second spool; when nothing moves the phase ends
  // 0.5 s later. Each finished jump runs the next pass.
  void PhaseTriggered();
  // The runner reached the door: the door sinks and the fashion bar gets the door's score and
  // the station's level.
  void Interact();

  void OnCreated() override;
  // Shows the designer's level on the label.
  void OnFirstFrame() override;
  // Scrolls both belt textures.
  void OnFrame() override;

 private:
  void FillPlaceholder(SpoolController& placeholder);
  void DoubleSingleSlots(Transform& slots);
};

}  // namespace sr
