// The publisher's analytics service as the game sees it: level started, completed and failed, each
// with the level number. Game code reports through Analytics(); clients, logs and recorders derive.
#pragma once

#include <cstdint>
#include <string_view>

namespace sr {

enum class LevelEvent : std::int32_t { Started, Completed, Failed };

// "level_started", "level_completed" or "level_failed".
[[nodiscard]] std::string_view LevelEventName(LevelEvent event);

class AnalyticsService {
 public:
  using Service = AnalyticsService;

  AnalyticsService() = default;
  virtual ~AnalyticsService() = default;
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  // `level` is the number the player sees (first level: 1).
  void LevelStarted(int level) { Report(LevelEvent::Started, level); }
  void LevelCompleted(int level) { Report(LevelEvent::Completed, level); }
  void LevelFailed(int level) { Report(LevelEvent::Failed, level); }

 protected:
  virtual void Report(LevelEvent event, int level) = 0;
};

// The service game code uses: the one last given to SetCurrentAnalytics, else a silent one.
// Game thread only.
[[nodiscard]] AnalyticsService& Analytics();

// Makes `service` current in the running engine (null: back to its silent one) and returns the
// one set before (null if none was). The caller keeps `service` alive while it is current.
AnalyticsService* SetCurrentAnalytics(AnalyticsService* service);

}  // namespace sr
