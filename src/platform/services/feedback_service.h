// Visual feedback game code asks the host for, beside the scene itself: a number popping off what
// a shot hit, a short kick of the camera on big events, coins flying to the money counter. The
// window and browser hosts draw it; headless runs drop it; tests record it.
#pragma once

#include "platform/core/math.h"

namespace sr {

class Transform;

class FeedbackService {
 public:
  using Service = FeedbackService;

  FeedbackService() = default;
  virtual ~FeedbackService() = default;
  FeedbackService(const FeedbackService&) = delete;
  FeedbackService& operator=(const FeedbackService&) = delete;

  // `value` (what a hit added, negative for what it took) rises from the world point `at`.
  virtual void NumberPop(Vec3 at, float value) = 0;
  // A short jolt of the view, 0..1 (1 the strongest); it decays by itself.
  virtual void CameraKick(float strength) = 0;
  // `coins` coins fly from one HUD element to another (the level's money to the counter).
  virtual void CoinFlight(const Transform& from, const Transform& to, int coins) = 0;
};

// The service game code uses: the one last given to SetCurrentFeedback, else a silent one. Game
// thread only.
[[nodiscard]] FeedbackService& Feedback();

// Makes `service` current (null: back to the silent one) and returns the one set before.
FeedbackService* SetCurrentFeedback(FeedbackService* service);

}  // namespace sr
