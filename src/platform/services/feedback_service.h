// Visual feedback game code asks the host for, beside the scene itself: a number popping off what
// a shot hit, a short kick of the camera on big events, coins flying to the money counter, a line
// rising over the character, a flash of what was hit, a number counting up, the camera's move at
// the end of a run. The window and browser hosts draw it; headless runs drop it; tests record it.
#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace sr {

class Text;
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
  // A line rises over `over` and follows it: `icon` (a glyph, may be empty) and `text`, marked as
  // good or bad news ("+10 FIRE RATE" when a gate is taken).
  virtual void Callout(const Transform& over, std::string_view icon, std::string_view text,
                       bool good) {
    (void)over, (void)icon, (void)text, (void)good;
  }
  // The renderers under `target` light up for a moment, `strength` 0..1.
  virtual void Flash(const Transform& target, float strength) { (void)target, (void)strength; }
  // `counter` shows its number rolling up from 0 to its own text over `seconds`, a tick a step.
  virtual void CountUp(const Text& counter, float seconds) { (void)counter, (void)seconds; }
  // The run is over: the view swings round and up over `subject` and stays there.
  virtual void EndMove(const Transform& subject) { (void)subject; }
};

// The service game code uses: the one last given to SetCurrentFeedback, else a silent one. Game
// thread only.
[[nodiscard]] FeedbackService& Feedback();

// Makes `service` current in the running engine (null: back to its silent one) and returns the
// one set before.
FeedbackService* SetCurrentFeedback(FeedbackService* service);

}  // namespace sr
