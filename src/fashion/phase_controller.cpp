#include "fashion/phase_controller.h"

#include "fashion/progress_door_controller.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/text/number_format.h"
#include "platform/ui/text.h"

namespace sr {

void PhaseController::OnCreated() {
  _progressDoorController = gameObject().GetInChildren<ProgressDoorController>(true);
}

void PhaseController::OnFirstFrame() {
  fashionLevel(_fashionLevel);
}

void PhaseController::fashionLevel(int value) {
  _fashionLevel = value;
  if (Require(_fashoinLevelText, *this, "_fashoinLevelText")) _fashoinLevelText->text = FormatInt(value);
}

Transform* PhaseController::spoolConveyor() const {
  return _spoolConveyorRenderer ? &_spoolConveyorRenderer->transform() : nullptr;
}

Transform* PhaseController::dressConveyor() const {
  return _fashionConveyorRenderer ? &_fashionConveyorRenderer->transform() : nullptr;
}

}  // namespace sr
