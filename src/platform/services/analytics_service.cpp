/*
 * Keeps one current service for the whole program, with a fallback that drops reports. Only a
 * pointer is swapped, so a caller can later restore the service it got back.
 */
#include "platform/services/analytics_service.h"

namespace sr {

namespace {

class SilentAnalytics final : public AnalyticsService {
 protected:
  void Report(LevelEvent, int) override {}
};

AnalyticsService* current = nullptr;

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
  // Reached only by a value cast from outside the enumerators.
  return "unknown";
}

AnalyticsService& Analytics() {
  static SilentAnalytics silent;
  return current ? *current : silent;
}

AnalyticsService* SetCurrentAnalytics(AnalyticsService* service) {
  AnalyticsService* before = current;
  current = service;
  return before;
}

}  // namespace sr
