// App events kept locally: each call becomes one line of app_events.jsonl in the profile folder.
// Initialisation is immediate, so its completion runs before Initialize returns.
#pragma once

#include <filesystem>
#include <string_view>

#include "platform/services/app_event_service.h"
#include "platform/services/json_lines_log.h"

namespace sr {

class JsonLinesAppEvents final : public AppEventService {
 public:
  static constexpr std::string_view kFileName = "app_events.jsonl";

  explicit JsonLinesAppEvents(const std::filesystem::path& folder,
                              std::uintmax_t maxBytes = JsonLinesLog::kMaxBytes)
      : log_(folder, kFileName, maxBytes) {}

  [[nodiscard]] const JsonLinesLog& log() const { return log_; }

  // Lines: "initialize", "activate_app", and "log_event" {name, value (null for none), params
  // (an object in the order given; a repeated key keeps its last value)}.
  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> done) override;
  void ActivateApp() override;
  void LogEvent(std::string_view name, std::optional<float> value,
                const AppEventParams& params) override;

 private:
  JsonLinesLog log_;
  bool initialized_ = false;
};

}  // namespace sr
