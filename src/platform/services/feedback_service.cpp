/*
 * Gives each engine its own current feedback service with a fallback that draws nothing. Both
 * functions go through Engine::Current(), so the answer depends on the engine running at the call.
 */
#include "platform/services/feedback_service.h"

#include "platform/services/current_service.h"

namespace sr {

namespace {

class SilentFeedback final : public FeedbackService {
 public:
  void NumberPop(Vec3, float) override {}
  void CameraKick(float) override {}
  void CoinFlight(const Transform&, const Transform&, int) override {}
};

using Current = CurrentService<FeedbackService, SilentFeedback>;

}  // namespace

FeedbackService& Feedback() {
  return Current::Get();
}

FeedbackService* SetCurrentFeedback(FeedbackService* service) {
  return Current::Install(service);
}

}  // namespace sr
