/*
 * Records app event calls through the JSON lines log, gathering an event's parameters into a
 * nested object.
 */
#include "platform/services/json_lines_app_events.h"

#include <nlohmann/json.hpp>

namespace sr {

void JsonLinesAppEvents::Initialize(std::function<void()> done) {
  log_.Write("initialize", nullptr);
  // Set before `done` runs, so a callback that asks IsInitialized() gets true.
  initialized_ = true;
  if (done) done();
}

void JsonLinesAppEvents::ActivateApp() {
  log_.Write("activate_app", nullptr);
}

void JsonLinesAppEvents::LogEvent(std::string_view name, std::optional<float> value,
                                  const AppEventParams& params) {
  nlohmann::ordered_json fields = {
      {"name", name}, {"value", nullptr}, {"params", nlohmann::ordered_json::object()}};
  if (value) fields["value"] = JsonLinesLog::Decimal(*value);
  auto& out = fields["params"];
  for (const auto& [key, v] : params) {
    // Indexing overwrites, so a repeated key keeps its first position but takes the last value.
    std::visit([&out, &k = key](const auto& x) { out[k] = x; }, v);
  }
  log_.Write("log_event", fields);
}

}  // namespace sr
