/*
 * Reaches the current app-event service through CurrentService; the fallback type drops events but
 * still completes start-up, so code waiting on Initialize goes on.
 */
#include "platform/services/app_event_service.h"

#include "platform/services/current_service.h"

namespace sr {

namespace {

class SilentAppEvents final : public AppEventService {
 public:
  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> done) override {
    // Set before `done` runs, so a completion that checks IsInitialized() already sees true.
    initialized_ = true;
    // Calling an empty std::function would throw std::bad_function_call.
    if (done) done();
  }
  void ActivateApp() override {}
  void LogEvent(std::string_view, std::optional<float>, const AppEventParams&) override {}

 private:
  bool initialized_ = false;
};

using Current = CurrentService<AppEventService, SilentAppEvents>;

}  // namespace

AppEventService& AppEvents() {
  return Current::Get();
}

AppEventService* SetCurrentAppEvents(AppEventService* service) {
  return Current::Install(service);
}

}  // namespace sr
