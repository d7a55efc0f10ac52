/*
 * Names the level events and reaches the current analytics service through CurrentService, whose
 * fallback type here discards each report.
 */
#include "platform/services/analytics_service.h"

#include "platform/services/current_service.h"

namespace sr {

namespace {

class SilentAnalytics final : public AnalyticsService {
 protected:
  void Report(LevelEvent, int) override {}
};

using Current = CurrentService<AnalyticsService, SilentAnalytics>;

}  // namespace

std::string_view LevelEventName(LevelEvent event) {
  switch (event) {
    case LevelEvent::Started:
      return "level_started";
    case LevelEvent::Completed:
      return "level_completed";
    case LevelEvent::Failed:
      return "level_failed";
  }
  // Reached only by a value outside the enumerators, such as a cast integer; with no default case,
  // compilers can warn when a new event lacks a name.
  return "unknown";
}

AnalyticsService& Analytics() {
  return Current::Get();
}

AnalyticsService* SetCurrentAnalytics(AnalyticsService* service) {
  return Current::Install(service);
}

}  // namespace sr
