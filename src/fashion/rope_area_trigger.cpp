/*
 * Starts a phase when touched: it switches its collider off, schedules the station's first
 * transfer pass and raises the phase-entry event.
 */
#include "fashion/rope_area_trigger.h"

#include "fashion/phase_controller.h"
#include "framework/event_manager.h"
#include "framework/ex_time_manager.h"
#include "platform/core/content_checks.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace sr {

namespace {

constexpr float kFirstPassDelay = 0.2f;

}  // namespace

void RopeAreaTrigger::OnCreated() {
  _collider = gameObject().Get<Collider>();
}

void RopeAreaTrigger::Interact() {
  if (Require(_collider, *this, "_collider")) _collider->enabled(false);
  PhaseController* station = gameObject().GetInParent<PhaseController>();
  if (station) {
    // The station may be destroyed during the delay, so the callback tests its Ref first.
    const Ref<PhaseController> target(station);
    EX_TimeManager::After(kFirstPassDelay, [target] {
      if (target) target->PhaseTriggered();
    });
  } else {
    ReportContentError(*this, "parent",
                       "a rope-area trigger needs a phase station among its parents");
  }
  // Raised with or without a station, and ahead of the delayed pass.
  if (!EventManager::OnPlayerEnterPhase.empty()) EventManager::OnPlayerEnterPhase.Raise();
}

}  // namespace sr
