// App events for tests: keeps every call in order. Initialisation completes at once unless the
// test holds it, to check what waits for the service to be ready.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/app_event_service.h"

namespace sr {

struct AppEventCall {
  enum class Kind : std::int32_t { Initialize, ActivateApp, LogEvent };

  Kind kind = Kind::LogEvent;
  std::string name;            // LogEvent only
  std::optional<float> value;  // LogEvent only
  AppEventParams params;       // LogEvent only

  [[nodiscard]] static AppEventCall Init() { return {Kind::Initialize, {}, {}, {}}; }
  [[nodiscard]] static AppEventCall Activate() { return {Kind::ActivateApp, {}, {}, {}}; }
  [[nodiscard]] static AppEventCall Event(std::string name, AppEventParams params,
                                          std::optional<float> value = std::nullopt) {
    return {Kind::LogEvent, std::move(name), value, std::move(params)};
  }

  friend bool operator==(const AppEventCall&, const AppEventCall&) = default;
};

// For test failure messages: `initialize`, `activate_app` or
// `event Game_Over {fb_level: "3", score: 3}`.
std::ostream& operator<<(std::ostream& out, const AppEventCall& call);

class AppEventRecorder final : public AppEventService {
 public:
  // `initialized`: as if an earlier scene had already started the service.
  explicit AppEventRecorder(bool initialized = false) : initialized_(initialized) {}

  [[nodiscard]] const std::vector<AppEventCall>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

  // While held, Initialize keeps its completion until FinishInitialization.
  void HoldInitialization(bool hold) { hold_ = hold; }
  // Marks the service ready and runs the held completions in the order they came.
  void FinishInitialization();

  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> done) override;
  void ActivateApp() override { calls_.push_back(AppEventCall::Activate()); }
  void LogEvent(std::string_view name, std::optional<float> value,
                const AppEventParams& params) override {
    calls_.push_back(AppEventCall::Event(std::string(name), params, value));
  }

 private:
  std::vector<AppEventCall> calls_;
  std::vector<std::function<void()>> held_;
  bool initialized_;
  bool hold_ = false;
};

}  // namespace sr
