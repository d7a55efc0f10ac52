// The social network's app-event service as the game sees it: start-up with a completion step,
// the app-activation signal and named events with parameters. Game code reaches the current one
// through AppEvents(); clients, logs and recorders derive.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sr {

// A parameter value: text, an integer (sent as an integer) or a real number.
using AppEventValue = std::variant<std::string, int, double>;
// Parameters in the order they are sent.
using AppEventParams = std::vector<std::pair<std::string, AppEventValue>>;

class AppEventService {
 public:
  using Service = AppEventService;

  AppEventService() = default;
  virtual ~AppEventService() = default;
  AppEventService(const AppEventService&) = delete;
  AppEventService& operator=(const AppEventService&) = delete;

  [[nodiscard]] virtual bool IsInitialized() const = 0;
  // Starts the service; `done` (may be empty) runs on the game thread once it is ready, which may
  // be before this returns.
  virtual void Initialize(std::function<void()> done) = 0;
  // Tells the service the app has come to the front.
  virtual void ActivateApp() = 0;
  // `value` is an amount the service sums per event name, or none.
  virtual void LogEvent(std::string_view name, std::optional<float> value,
                        const AppEventParams& params) = 0;
};

// The service game code uses: the one last given to SetCurrentAppEvents, else a silent one that
// reports itself initialised once Initialize ran. Game thread only.
[[nodiscard]] AppEventService& AppEvents();

// Makes `service` current in the running engine (null: back to its silent one) and returns the
// one set before (null if none was). The caller keeps `service` alive while it is current.
AppEventService* SetCurrentAppEvents(AppEventService* service);

}  // namespace sr
