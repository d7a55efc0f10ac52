/*
 * Gives game code a feedback service at all times, dropping requests while none is set.
 */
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

}  // namespace

FeedbackService& Feedback() {
  static SilentFeedback silent;
  return current ? *current : silent;
}

// Ownership stays with the caller; handing the returned pointer back later restores the earlier
// service.
FeedbackService* SetCurrentFeedback(FeedbackService* service) {
  FeedbackService* before = current;
  current = service;
  return before;
}

}  // namespace sr
