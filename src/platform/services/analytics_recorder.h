// Analytics for tests: keeps every level report in order.
#pragma once

#include <iosfwd>
#include <vector>

#include "platform/services/analytics_service.h"

namespace sr {

struct LevelReport {
  LevelEvent event = LevelEvent::Started;
  int level = 0;

  friend bool operator==(const LevelReport&, const LevelReport&) = default;
};

// For test failure messages: "level_completed 3".
std::ostream& operator<<(std::ostream& out, const LevelReport& report);

class AnalyticsRecorder final : public AnalyticsService {
 public:
  [[nodiscard]] const std::vector<LevelReport>& reports() const { return reports_; }
  void Clear() { reports_.clear(); }

 protected:
  void Report(LevelEvent event, int level) override { reports_.push_back({event, level}); }

 private:
  std::vector<LevelReport> reports_;
};

}  // namespace sr
