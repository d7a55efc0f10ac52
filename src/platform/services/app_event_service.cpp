#include "platform/services/app_event_service.h"

namespace sr {

namespace {

class SilentAppEvents final : public AppEventService {
 public:
  [[nodiscard]] bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> done) override {
    initialized_ = true;
    if (done) done();
  }
  void ActivateApp() override {}
  void LogEvent(std::string_view, std::optional<float>, const AppEventParams&) override {}

 private:
  bool initialized_ = false;
};

AppEventService* current = nullptr;

// Made with the program, so that no frame pays for its first use.
SilentAppEvents silent;

}  // namespace

AppEventService& AppEvents() {
  return current ? *current : silent;
}

AppEventService* SetCurrentAppEvents(AppEventService* service) {
  AppEventService* before = current;
  current = service;
  return before;
}

}  // namespace sr
