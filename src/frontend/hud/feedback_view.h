// The window's side of the feedback game code asks for: keeps the number pops, callouts over the
// character, flashes, the camera kick and end move, the count-ups and the coin flights for the
// painter and the camera to show, ages them on real time, plays the tick of each counted step and
// of each coin that lands, and forgets them when done. Holds a fixed number of each, so a steady
// frame allocates nothing.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/transform.h"
#include "platform/services/feedback_service.h"

namespace sr {

class Renderer;
class Text;

class FeedbackView final : public FeedbackService {
 public:
  static constexpr int kMostPops = 40;
  static constexpr int kMostFlights = 4;
  static constexpr int kMostCallouts = 4;
  static constexpr int kMostFlashes = 96;
  static constexpr int kMostCounts = 4;
  static constexpr float kPopSeconds = 0.9f;
  static constexpr float kCalloutSeconds = 1.5f;
  static constexpr float kFlashSeconds = 0.2f;
  static constexpr float kEndMoveSeconds = 1.3f;
  static constexpr int kCountSteps = 14;
  // A flight's coins leave one after another and each takes the same time to land.
  static constexpr float kCoinStagger = 0.06f;
  static constexpr float kCoinTravel = 0.55f;
  static constexpr float kFlightSeconds = 1.1f;  // the last coin lands by then

  struct Pop {
    Vec3 at{0, 0, 0};
    float value = 0;
    float age = -1;  // below 0: free
  };
  struct Flight {
    Ref<Transform> from, to;
    int coins = 0;
    int landed = 0;
    float age = -1;
    Ref<Text> counter;   // the text under `to` that counts up meanwhile
    std::string before;  // its text when the flight began
  };
  struct Line {
    Ref<Transform> over;
    std::array<char, 8> icon{};
    std::array<char, 40> text{};
    bool good = true;
    float age = -1;
  };
  struct Count {
    Ref<Text> counter;
    float seconds = 1;
    float age = -1;
    int step = 0;
  };

  void NumberPop(Vec3 at, float value) override;
  void CameraKick(float strength) override;
  void CoinFlight(const Transform& from, const Transform& to, int coins) override;
  void Callout(const Transform& over, std::string_view icon, std::string_view text,
               bool good) override;
  void Flash(const Transform& target, float strength) override;
  void CountUp(const Text& counter, float seconds) override;
  void EndMove(const Transform& subject) override;

  // Ages everything by `seconds` of real time.
  void Advance(float seconds);
  // Where the kick has the camera now, along its right and up, in world units.
  [[nodiscard]] Vec2 kick() const;
  // The camera's pose with the end move applied (unchanged when none runs).
  void ViewPose(Vec3& position, Quat& rotation) const;

  [[nodiscard]] const std::array<Pop, kMostPops>& pops() const { return pops_; }
  [[nodiscard]] const std::array<Flight, kMostFlights>& flights() const { return flights_; }
  [[nodiscard]] const std::array<Line, kMostCallouts>& callouts() const { return callouts_; }
  // The text `counter` shows now: while a count-up or a flight into it runs, a number rolling up
  // to the one it has; otherwise its own. Valid until the next call.
  [[nodiscard]] const std::string& CounterText(const Text& counter) const;

 private:
  struct Lit {
    Ref<Renderer> renderer;
    float strength = 0;
    float age = -1;
  };
  void Light(Renderer& renderer, float strength);

  std::array<Pop, kMostPops> pops_{};
  std::array<Flight, kMostFlights> flights_{};
  std::array<Line, kMostCallouts> callouts_{};
  std::array<Lit, kMostFlashes> lit_{};
  std::array<Count, kMostCounts> counts_{};
  std::vector<Renderer*> found_;  // scratch for Flash, kept from call to call
  int nextPop_ = 0, nextCallout_ = 0;
  mutable std::string rolled_;
  float kickStrength_ = 0, kickAge_ = 1;
  Ref<Transform> endSubject_;
  float endAge_ = -1;
};

// `to` shown `t` (0..1) of the way from `from`: both read as a number with an optional suffix
// ("1.50K"); the number rolls when the suffixes agree, else `to` shows at once. Same decimals as
// `to`.
[[nodiscard]] std::string RollNumber(const std::string& from, const std::string& to, float t);

}  // namespace sr
