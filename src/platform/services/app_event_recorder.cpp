/*
 * Records start-up calls, holds their completions when asked, and prints calls as text for
 * comparison failures.
 */
#include "platform/services/app_event_recorder.h"

#include <ostream>

namespace sr {

void AppEventRecorder::Initialize(std::function<void()> done) {
  calls_.push_back(AppEventCall::Init());
  // An empty completion is dropped here, since invoking an empty std::function throws.
  if (done) held_.push_back(std::move(done));
  if (!hold_) FinishInitialization();
}

void AppEventRecorder::FinishInitialization() {
  // Set before the completions run, so they already see the service as ready.
  initialized_ = true;
  // A completion may call Initialize again; take the list first so that call is kept apart.
  std::vector<std::function<void()>> ready;
  ready.swap(held_);
  for (auto& done : ready) done();
}

std::ostream& operator<<(std::ostream& out, const AppEventCall& call) {
  switch (call.kind) {
    case AppEventCall::Kind::Initialize:
      return out << "initialize";
    case AppEventCall::Kind::ActivateApp:
      return out << "activate_app";
    case AppEventCall::Kind::LogEvent:
      // Only named events go on to print a name, value and parameters.
      break;
  }
  out << "event " << call.name;
  if (call.value) out << " value " << *call.value;
  out << " {";
  const char* sep = "";
  for (const auto& [key, v] : call.params) {
    out << sep << key << ": ";
    // Text is quoted so that "3" and the number 3 look different.
    if (const auto* text = std::get_if<std::string>(&v)) {
      out << '"' << *text << '"';
    } else {
      std::visit([&out](const auto& x) { out << x; }, v);
    }
    sep = ", ";
  }
  return out << '}';
}

}  // namespace sr
