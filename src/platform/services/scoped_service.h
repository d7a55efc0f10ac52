// Makes a haptics, analytics, app-event, sound or feedback service current in the running engine
// for the lifetime of a scope (a test, a run of the app) and restores the one before on exit:
// `ScopedService use(recorder);`. The scope lies within the engine's life: make the engine first.
#pragma once

#include <cassert>
#include <type_traits>

#include "platform/core/engine.h"

#include "platform/services/analytics_service.h"
#include "platform/services/app_event_service.h"
#include "platform/services/feedback_service.h"
#include "platform/services/haptics_service.h"
#include "platform/services/sound_service.h"

namespace sr {

template <class S>
class ScopedService {
 public:
  explicit ScopedService(S& service) : engine_(&Engine::Current()), before_(Install(&service)) {}
  ~ScopedService() {
    assert(Engine::HasCurrent() && &Engine::Current() == engine_ &&
           "a scoped service ends in the engine it began in");
    Install(before_);
  }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  static S* Install(S* service) {
    if constexpr (std::is_same_v<S, HapticsService>) return SetCurrentHaptics(service);
    if constexpr (std::is_same_v<S, AnalyticsService>) return SetCurrentAnalytics(service);
    if constexpr (std::is_same_v<S, AppEventService>) return SetCurrentAppEvents(service);
    if constexpr (std::is_same_v<S, SoundService>) return SetCurrentSounds(service);
    if constexpr (std::is_same_v<S, FeedbackService>) return SetCurrentFeedback(service);
  }
  static_assert(std::is_same_v<S, HapticsService> || std::is_same_v<S, AnalyticsService> ||
                std::is_same_v<S, AppEventService> || std::is_same_v<S, SoundService> ||
                std::is_same_v<S, FeedbackService>);

  [[maybe_unused]] Engine* engine_;
  S* before_;
};

// Any implementation installs as the interface it derives from.
template <class T>
ScopedService(T&) -> ScopedService<typename T::Service>;

}  // namespace sr
