// Makes a haptics, analytics or app-event service current for the lifetime of a scope (a test, a
// run of the app) and restores the one before on exit: `ScopedService use(recorder);`.
#pragma once

#include <type_traits>

#include "platform/services/analytics_service.h"
#include "platform/services/app_event_service.h"
#include "platform/services/haptics_service.h"

namespace sr {

template <class S>
class ScopedService {
 public:
  explicit ScopedService(S& service) : before_(Install(&service)) {}
  ~ScopedService() { Install(before_); }
  ScopedService(const ScopedService&) = delete;
  ScopedService& operator=(const ScopedService&) = delete;

 private:
  static S* Install(S* service) {
    if constexpr (std::is_same_v<S, HapticsService>) return SetCurrentHaptics(service);
    if constexpr (std::is_same_v<S, AnalyticsService>) return SetCurrentAnalytics(service);
    if constexpr (std::is_same_v<S, AppEventService>) return SetCurrentAppEvents(service);
  }
  static_assert(std::is_same_v<S, HapticsService> || std::is_same_v<S, AnalyticsService> ||
                std::is_same_v<S, AppEventService>);

  S* before_;
};

// Any implementation installs as the interface it derives from.
template <class T>
ScopedService(T&) -> ScopedService<typename T::Service>;

}  // namespace sr
