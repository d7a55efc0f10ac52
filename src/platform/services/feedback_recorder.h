// Feedback for tests: keeps the number pops, camera kicks and coin flights asked for, in order.
#pragma once

#include <vector>

#include "platform/services/feedback_service.h"

namespace sr {

class FeedbackRecorder final : public FeedbackService {
 public:
  struct Pop {
    Vec3 at;
    float value;
  };

  void NumberPop(Vec3 at, float value) override { pops.push_back({at, value}); }
  void CameraKick(float strength) override { kicks.push_back(strength); }
  void CoinFlight(const Transform&, const Transform&, int coins) override {
    flights.push_back(coins);
  }

  std::vector<Pop> pops;
  std::vector<float> kicks;
  std::vector<int> flights;  // coins of each flight
};

}  // namespace sr
