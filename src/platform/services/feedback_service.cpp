#include "platform/services/feedback_service.h"

namespace sr {

namespace {

class SilentFeedback final : public FeedbackService {
 public:
  void NumberPop(Vec3, float) override {}
  void CameraKick(float) override {}
  void CoinFlight(const Transform&, const Transform&, int) override {}
};

FeedbackService* current = nullptr;

// Made with the program, so that no frame pays for its first use.
SilentFeedback silent;

}  // namespace

FeedbackService& Feedback() {
  return current ? *current : silent;
}

FeedbackService* SetCurrentFeedback(FeedbackService* service) {
  FeedbackService* before = current;
  current = service;
  return before;
}

}  // namespace sr
