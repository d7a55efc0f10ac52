// Feedback for tests: keeps the number pops, camera kicks and coin flights asked for, in order.
#pragma once

#include <string>
#include <vector>

#include "platform/services/feedback_service.h"

namespace sr {

// Each kind of call has its own list, so order is kept within a kind but not between, say, a pop
// and a kick.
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
  // The text is copied because the view may not outlive the call; the icon and the target are
  // dropped.
  void Callout(const Transform&, std::string_view, std::string_view text, bool good) override {
    callouts.push_back({std::string(text), good});
  }
  // Only the address is kept, so a test may compare it but must not follow it once the transform
  // is gone.
  void Flash(const Transform& target, float) override { flashes.push_back(&target); }
  void CountUp(const Text&, float seconds) override { countUps.push_back(seconds); }
  void EndMove(const Transform&) override { ++endMoves; }

  struct Line {
    std::string text;
    bool good;
  };
  std::vector<Pop> pops;
  std::vector<Line> callouts;
  std::vector<const Transform*> flashes;
  std::vector<float> countUps;
  int endMoves = 0;
  std::vector<float> kicks;
  std::vector<int> flights;  // coins of each flight
};

}  // namespace sr
