// The window's side of the feedback game code asks for: keeps the number pops, the camera kick and
// the coin flights for the painter and the camera to show, ages them on real time, and forgets
// them when done. Holds a fixed number of each, so a steady frame allocates nothing.
#pragma once

#include <array>
#include <string>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/services/feedback_service.h"

namespace sr {

class Text;

class FeedbackView final : public FeedbackService {
 public:
  static constexpr int kMostPops = 40;
  static constexpr int kMostFlights = 4;
  static constexpr float kPopSeconds = 0.9f;
  static constexpr float kFlightSeconds = 1.1f;  // the last coin lands by then

  struct Pop {
    Vec3 at{0, 0, 0};
    float value = 0;
    float age = -1;  // below 0: free
  };
  struct Flight {
    Ref<Transform> from, to;
    int coins = 0;
    float age = -1;
    Ref<Text> counter;   // the text under `to` that counts up meanwhile
    std::string before;  // its text when the flight began
  };

  void NumberPop(Vec3 at, float value) override;
  void CameraKick(float strength) override;
  void CoinFlight(const Transform& from, const Transform& to, int coins) override;

  // Ages everything by `seconds` of real time.
  void Advance(float seconds);
  // Where the kick has the camera now, along its right and up, in world units.
  [[nodiscard]] Vec2 kick() const;

  [[nodiscard]] const std::array<Pop, kMostPops>& pops() const { return pops_; }
  [[nodiscard]] const std::array<Flight, kMostFlights>& flights() const { return flights_; }
  // The text `counter` shows now: while a flight into it runs, a number rolling from the text it
  // had to the one it has; otherwise its own.
  // Valid until the next call.
  [[nodiscard]] const std::string& CounterText(const Text& counter) const;

 private:
  std::array<Pop, kMostPops> pops_{};
  std::array<Flight, kMostFlights> flights_{};
  int nextPop_ = 0;
  mutable std::string rolled_;
  float kickStrength_ = 0, kickAge_ = 1;
};

// `to` shown `t` (0..1) of the way from `from`: both read as a number with an optional suffix
// ("1.50K"); the number rolls when the suffixes agree, else `to` shows at once. Same decimals as
// `to`.
[[nodiscard]] std::string RollNumber(const std::string& from, const std::string& to, float t);

}  // namespace sr
