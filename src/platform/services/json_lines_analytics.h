// Analytics kept locally: each level report becomes one line of analytics.jsonl in the profile
// folder, e.g. {"seq":1,"call":"level_started","level":3}.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/services/analytics_service.h"
#include "platform/services/json_lines_log.h"

namespace sr {

class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr std::string_view kFileName = "analytics.jsonl";

  explicit JsonLinesAnalytics(const std::filesystem::path& folder,
                              std::uintmax_t maxBytes = JsonLinesLog::kMaxBytes)
      : log_(folder, kFileName, maxBytes) {}

  [[nodiscard]] const JsonLinesLog& log() const { return log_; }

 protected:
  void Report(LevelEvent event, int level) override;

 private:
  JsonLinesLog log_;
};

}  // namespace sr
