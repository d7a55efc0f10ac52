/*
 * Requests 60 frames a second at creation and runs delayed steps as tweens tied to this object's
 * transform.
 */
#include "framework/ex_time_manager.h"

namespace sr {

void EX_TimeManager::OnCreated() {
  GameTime().targetFrameRate = 60;
}

Tween EX_TimeManager::Delay(float seconds, SmallFunction<void()> step, TweenId id) {
  return Tweens().Delay(transform(), seconds, std::move(step), std::move(id));
}

Tween EX_TimeManager::After(float seconds, SmallFunction<void()> step, TweenId id) {
  EX_TimeManager* manager = Instance();
  // Instance() gives null once the application quits; the step is then dropped unrun.
  if (!manager) return {};
  return manager->Delay(seconds, std::move(step), std::move(id));
}

}  // namespace sr
