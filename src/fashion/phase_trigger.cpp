/*
 * Ends a phase station's stretch when touched: it switches its collider off so the same volume is
 * not touched again, then passes the call to the station among its parents.
 */
#include "fashion/phase_trigger.h"

#include "fashion/phase_controller.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace sr {

void PhaseTrigger::OnCreated() {
  _collider = gameObject().Get<Collider>();
}

void PhaseTrigger::Interact() {
  if (Require(_collider, *this, "_collider")) _collider->enabled(false);
  if (PhaseController* station = gameObject().GetInParent<PhaseController>())
    station->Interact();
  else
    ReportContentError(*this, "parent", "a phase trigger needs a phase station among its parents");
}

}  // namespace sr
