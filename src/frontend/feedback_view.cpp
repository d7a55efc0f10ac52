/*
 * Keeps number pops, coin flights and one camera kick in fixed slots, where an age below zero
 * marks a free pop or flight. Game code fills the slots through the service calls, Advance ages
 * them and frees the finished ones, and kick and CounterText work out the current look from the
 * ages. A counter's real text is never changed; only the text handed out for display rolls.
 */
#include "frontend/feedback_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

constexpr float kKickSeconds = 0.3f;
constexpr float kKickReach = 0.35f;  // world units at full strength

struct Number {
  std::string lead;  // what comes before the digits ("-" or "")
  double value = 0;
  int decimals = 0;
  std::string suffix;
  bool ok = false;
};

// Commas are skipped and a second point ends the number: "-1,250.5K" gives lead "-", value 1250.5,
// one decimal and suffix "K". Text without a digit leaves ok false.
Number Parse(const std::string& text) {
  Number n;
  std::size_t i = 0;
  while (i < text.size() && !(std::isdigit(static_cast<unsigned char>(text[i])))) ++i;
  if (i == text.size()) return n;
  n.lead = text.substr(0, i);
  std::size_t j = i;
  bool point = false;
  std::string digits;
  for (; j < text.size(); ++j) {
    const char c = text[j];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      if (point) ++n.decimals;
    } else if (c == '.' && !point) {
      digits += c;
      point = true;
    } else if (c != ',') {
      break;
    }
  }
  n.value = std::strtod(digits.c_str(), nullptr);
  n.suffix = text.substr(j);
  n.ok = true;
  return n;
}

}  // namespace

std::string RollNumber(const std::string& from, const std::string& to, float t) {
  const Number a = Parse(from), b = Parse(to);
  // "900" to "1.50K" jumps at once, as the bare values 900 and 1.5 can't be compared across
  // suffixes.
  if (!a.ok || !b.ok || a.suffix != b.suffix || a.lead != b.lead || t >= 1) return to;
  // From "1.00K" to "2.00K" at t = 0.25 this is 1.25, shown as "1.25K".
  const double v = a.value + (b.value - a.value) * static_cast<double>(Clamp01(t));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", b.decimals, v);
  return b.lead + buffer + b.suffix;
}

void FeedbackView::NumberPop(Vec3 at, float value) {
  if (!std::isfinite(value) || !std::isfinite(at.x + at.y + at.z)) return;
  // The slots are used in a ring, so with all 40 busy the oldest pop gives way.
  pops_[static_cast<std::size_t>(nextPop_)] = {at, value, 0};
  nextPop_ = (nextPop_ + 1) % kMostPops;
}

void FeedbackView::CameraKick(float strength) {
  if (!std::isfinite(strength)) return;
  // A new kick never weakens one still under way.
  const float left = kickStrength_ * std::max(0.0f, 1 - kickAge_ / kKickSeconds);
  // A full kick 0.15 s old has 0.5 left, so a new one of 0.2 starts at 0.5.
  kickStrength_ = std::max(Clamp01(strength), left);
  kickAge_ = 0;
}

void FeedbackView::CoinFlight(const Transform& from, const Transform& to, int coins) {
  // The first pass finds the oldest flight, and the second prefers a free slot if there is one.
  Flight* slot = &flights_[0];
  for (Flight& f : flights_)
    if (f.age < 0 || f.age > slot->age) slot = &f;
  for (Flight& f : flights_)
    if (f.age < 0) slot = &f;
  slot->from = const_cast<Transform*>(&from);
  slot->to = const_cast<Transform*>(&to);
  slot->coins = std::clamp(coins, 1, 24);
  slot->age = 0;
  Text* counter = to.gameObject().GetInChildren<Text>();
  slot->counter = counter;
  slot->before = counter ? counter->text : std::string();
}

void FeedbackView::Advance(float seconds) {
  const float dt = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  for (Pop& p : pops_)
    if (p.age >= 0 && (p.age += dt) > kPopSeconds) p.age = -1;
  for (Flight& f : flights_)
    if (f.age >= 0 && (f.age += dt) > kFlightSeconds) {
      f.age = -1;
      f.counter = nullptr;
    }
  kickAge_ += dt;
}

Vec2 FeedbackView::kick() const {
  if (kickAge_ >= kKickSeconds) return {0, 0};
  const float fade = 1 - kickAge_ / kKickSeconds;
  // The squared fade dies away quickly: halfway through, a full kick reaches 0.35 * 0.25 = 0.0875
  // units.
  const float reach = kKickReach * kickStrength_ * fade * fade;
  return {reach * std::sin(kickAge_ * 71.0f), reach * std::sin(kickAge_ * 53.0f + 1.3f)};
}

const std::string& FeedbackView::CounterText(const Text& counter) const {
  for (const Flight& f : flights_)
    if (f.age >= 0 && f.counter.get() == &counter) {
      rolled_ = RollNumber(f.before, counter.text, f.age / kFlightSeconds);
      return rolled_;
    }
  return counter.text;
}

}  // namespace sr
