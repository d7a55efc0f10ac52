#include "platform/services/analytics_service.h"

namespace sr {

namespace {

class SilentAnalytics final : public AnalyticsService {
 protected:
  void Report(LevelEvent, int) override {}
};

AnalyticsService* current = nullptr;

// Made with the program, so that no frame pays for its first use.
SilentAnalytics silent;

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
  return "unknown";
}

AnalyticsService& Analytics() {
  return current ? *current : silent;
}

AnalyticsService* SetCurrentAnalytics(AnalyticsService* service) {
  AnalyticsService* before = current;
  current = service;
  return before;
}

}  // namespace sr
