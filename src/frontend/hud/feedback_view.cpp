/*
 * Runs short-lived feedback effects held in fixed arrays, where an age of 0 or more marks a slot
 * in use. The service methods start an effect by filling a slot, Advance moves all ages on and
 * frees what is done, and the const methods turn an age into what the painter and camera show.
 * When an array is full, a new effect replaces an older one. Flashes differ in that they write the
 * renderer's highlight themselves, so whatever ends one has to set it back to 0.
 */
#include "frontend/hud/feedback_view.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/game_object.h"
#include "platform/render/renderer.h"
#include "platform/services/sound_service.h"
#include "platform/ui/text.h"

namespace sr {

namespace {

const SoundName kCoinSound{"coin"};
const SoundName kTickSound{"tick"};

constexpr float kKickSeconds = 0.3f;
constexpr float kKickReach = 0.35f;  // world units at full strength

// A text split round its first number, so that the number can change while the rest stays; ok
// stays false when the text has no digit.
struct Number {
  std::string lead;  // what comes before the digits ("-" or "")
  double value = 0;
  int decimals = 0;
  std::string suffix;
  bool ok = false;
};

// Skips to the first digit, then reads digits, dropping commas, up to the first other character or
// a second point. "-1,234.50K" gives lead "-", value 1234.5, decimals 2 and suffix "K"; the sign
// stays in the lead, so value is not negative.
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

// Cuts text to N - 1 bytes so that the closing zero always fits.
template <std::size_t N>
void CopyInto(std::array<char, N>& out, std::string_view text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::copy_n(text.data(), n, out.data());
  out[n] = 0;
}

float Smooth(float t) {
  t = Clamp01(t);
  return t * t * (3 - 2 * t);
}

}  // namespace

// Rolls only between texts with equal lead and suffix, since 900 to "1.2K" would pass through
// wrong amounts. Returning `to` itself at the end also brings back its commas: "1,000" to "2,000"
// reads "1500" halfway.
std::string RollNumber(const std::string& from, const std::string& to, float t) {
  const Number a = Parse(from), b = Parse(to);
  if (!a.ok || !b.ok || a.suffix != b.suffix || a.lead != b.lead || t >= 1) return to;
  const double v = a.value + (b.value - a.value) * static_cast<double>(Clamp01(t));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", b.decimals, v);
  return b.lead + buffer + b.suffix;
}

void FeedbackView::NumberPop(Vec3 at, float value) {
  // One sum tests all three coordinates, because a NaN or infinity in any of them makes the sum
  // non-finite.
  if (!std::isfinite(value) || !std::isfinite(at.x + at.y + at.z)) return;
  pops_[static_cast<std::size_t>(nextPop_)] = {at, value, 0};
  nextPop_ = (nextPop_ + 1) % kMostPops;
}

// What is left of the old kick is measured on a straight fade: a full kick 0.15 s old still counts
// as 0.5, so a new one of 0.2 starts again at 0.5.
void FeedbackView::CameraKick(float strength) {
  if (!std::isfinite(strength)) return;
  // A new kick never weakens one still under way.
  const float left = kickStrength_ * std::max(0.0f, 1 - kickAge_ / kKickSeconds);
  kickStrength_ = std::max(Clamp01(strength), left);
  kickAge_ = 0;
}

void FeedbackView::Callout(const Transform& over, std::string_view icon, std::string_view text,
                           bool good) {
  FeedbackView::Line& slot = callouts_[static_cast<std::size_t>(nextCallout_)];
  nextCallout_ = (nextCallout_ + 1) % kMostCallouts;
  // A new line pushes the ones still rising out of its way.
  for (auto& c : callouts_)
    if (c.age >= 0) c.age = std::max(c.age, kCalloutSeconds * 0.55f);
  slot.over = const_cast<Transform*>(&over);
  CopyInto(slot.icon, icon);
  CopyInto(slot.text, text);
  slot.good = good;
  slot.age = 0;
}

// Looks for the renderer's own slot first, so that two slots never fade the same highlight, then
// for a free one, then takes the oldest.
void FeedbackView::Light(Renderer& renderer, float strength) {
  Lit* slot = nullptr;
  for (Lit& l : lit_)
    if (l.renderer.get() == &renderer) slot = &l;
  if (!slot)
    for (Lit& l : lit_)
      if (l.age < 0 || !l.renderer) {
        slot = &l;
        break;
      }
  if (!slot) {
    slot = &lit_[0];
    for (Lit& l : lit_)
      if (l.age > slot->age) slot = &l;
    // The replaced renderer loses its slot, so no later Advance would bring its highlight down.
    if (slot->renderer) slot->renderer->highlight = 0;
  }
  slot->renderer = &renderer;
  slot->strength = std::max(Clamp01(strength), slot->age >= 0 ? slot->strength : 0.0f);
  slot->age = 0;
  renderer.highlight = slot->strength;
}

// The target's own renderers and its descendants'; a trigger without any lights its parent's.
void FeedbackView::Flash(const Transform& target, float strength) {
  if (!std::isfinite(strength) || strength <= 0) return;
  found_.clear();
  target.gameObject().GetAllInChildren(found_);
  if (found_.empty() && target.parent()) target.parent()->gameObject().GetAllInChildren(found_);
  for (Renderer* r : found_) Light(*r, strength);
}

void FeedbackView::CountUp(const Text& counter, float seconds) {
  Count* slot = &counts_[0];
  for (Count& c : counts_)
    if (c.age < 0 || c.counter.get() == &counter) {
      slot = &c;
      break;
    }
  slot->counter = const_cast<Text*>(&counter);
  // The lower limit keeps Advance from dividing by zero; a NaN fails the test and gets it too.
  slot->seconds = std::isfinite(seconds) && seconds > 0.05f ? seconds : 0.05f;
  slot->age = 0;
  slot->step = 0;
}

// Asking again for the same subject changes nothing, so repeated calls do not restart the move.
// The age is not cleared at the end: the camera holds its final pose for as long as the subject
// exists.
void FeedbackView::EndMove(const Transform& subject) {
  if (endAge_ >= 0 && endSubject_.get() == &subject) return;
  endSubject_ = const_cast<Transform*>(&subject);
  endAge_ = 0;
}

// Swings the camera round a point 1.1 above the subject, raises it and draws it in, while turning
// it to look 4 units ahead of that point. Everything scales with t, so the move starts from the
// given pose without a jump.
void FeedbackView::ViewPose(Vec3& position, Quat& rotation) const {
  const Transform* subject = endSubject_.get();
  if (endAge_ < 0 || !subject) return;
  const float t = Smooth(endAge_ / kEndMoveSeconds);
  const Vec3 focus = subject->position() + Vec3(0, 1.1f, 0);
  Vec3 rel = position - focus;
  rel = glm::angleAxis(glm::radians(-30.0f * t), Vec3(0, 1, 0)) * rel;
  rel.y += 1.4f * t;
  // Scaling after the rise shrinks the rise as well: at the end the 1.4 added above counts as
  // 1.12.
  rel *= 1 - 0.2f * t;
  position = focus + rel;
  const Vec3 ahead = focus + Vec3(0, 0, 4) - position;
  rotation = glm::slerp(rotation, LookRotation(ahead), t);
}

void FeedbackView::CoinFlight(const Transform& from, const Transform& to, int coins) {
  Flight* slot = &flights_[0];
  for (Flight& f : flights_)
    if (f.age < 0 || f.age > slot->age) slot = &f;
  // The loop above finds the oldest flight, but a free slot must win over it, so this one has the
  // last word.
  for (Flight& f : flights_)
    if (f.age < 0) slot = &f;
  slot->from = const_cast<Transform*>(&from);
  slot->to = const_cast<Transform*>(&to);
  slot->coins = std::clamp(coins, 1, 24);
  slot->landed = 0;
  slot->age = 0;
  Text* counter = to.gameObject().GetInChildren<Text>();
  slot->counter = counter;
  // Kept as a copy because the counter's own text may change during the flight, and the roll needs
  // the old number to start from.
  slot->before = counter ? counter->text : std::string();
}

void FeedbackView::Advance(float seconds) {
  const float dt = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  for (Pop& p : pops_)
    if (p.age >= 0 && (p.age += dt) > kPopSeconds) p.age = -1;
  for (FeedbackView::Line& c : callouts_)
    if (c.age >= 0 && ((c.age += dt) > kCalloutSeconds || !c.over)) {
      c.age = -1;
      c.over = nullptr;
    }
  for (Lit& l : lit_) {
    if (l.age < 0) continue;
    l.age += dt;
    Renderer* r = l.renderer.get();
    if (!r || l.age >= kFlashSeconds) {
      if (r) r->highlight = 0;
      l = {};
      continue;
    }
    // Squared, so the flash drops quickly at first: halfway through, a quarter of the strength is
    // left.
    const float fade = 1 - l.age / kFlashSeconds;
    r->highlight = l.strength * fade * fade;
  }
  // Each coin that lands and each step of a count sounds, a little higher than the one before.
  for (Flight& f : flights_) {
    if (f.age < 0) continue;
    f.age += dt;
    // A loop, not a test, so that a long frame still sounds each coin that landed in it.
    while (f.landed < f.coins &&
           f.age >= kCoinStagger * static_cast<float>(f.landed) + kCoinTravel) {
      Sounds().PlayNote(kCoinSound, f.landed);
      ++f.landed;
    }
    // Both conditions are needed. Ten coins are down after 0.06 * 9 + 0.55 = 1.09 s but the
    // counter rolls until 1.1 s, while the last of 24 lands only at 1.93 s.
    if (f.landed >= f.coins && f.age > kFlightSeconds) {
      f.age = -1;
      f.counter = nullptr;
    }
  }
  for (Count& c : counts_) {
    if (c.age < 0) continue;
    c.age += dt;
    if (!c.counter) {
      c.age = -1;
      continue;
    }
    // Whole steps only: a one-second count at 0.5 s is on step 7 of 14. The limit stops a late
    // frame from counting past the last step.
    const int step = std::min(kCountSteps, static_cast<int>(c.age / c.seconds * kCountSteps));
    while (c.step < step) {
      ++c.step;
      Sounds().PlayNote(kTickSound, c.step);
    }
    if (c.age >= c.seconds) {
      c.age = -1;
      c.counter = nullptr;
    }
  }
  if (endAge_ >= 0) {
    endAge_ = endSubject_ ? endAge_ + dt : -1;
    if (!endSubject_) endSubject_ = nullptr;
  }
  kickAge_ += dt;
}

// The two sines run at different rates, so the camera shakes about instead of sliding along one
// line. Halfway through a full kick the reach is 0.35 * 0.25, about 0.09 units.
Vec2 FeedbackView::kick() const {
  if (kickAge_ >= kKickSeconds) return {0, 0};
  const float fade = 1 - kickAge_ / kKickSeconds;
  const float reach = kKickReach * kickStrength_ * fade * fade;
  return {reach * std::sin(kickAge_ * 71.0f), reach * std::sin(kickAge_ * 53.0f + 1.3f)};
}

// A count-up wins over a flight into the same counter. Both roll towards the counter's present
// text, so a change made meanwhile is picked up.
const std::string& FeedbackView::CounterText(const Text& counter) const {
  for (const Count& c : counts_)
    if (c.age >= 0 && c.counter.get() == &counter) {
      const Number to = Parse(counter.text);
      if (!to.ok) return counter.text;
      // The zero gets the target's own lead and suffix, or RollNumber would refuse to roll. Using
      // the step instead of the age changes the digits together with the ticks: "$140" reads "$70"
      // at step 7.
      rolled_ = RollNumber(to.lead + "0" + to.suffix, counter.text,
                           static_cast<float>(c.step) / kCountSteps);
      return rolled_;
    }
  for (const Flight& f : flights_)
    if (f.age >= 0 && f.counter.get() == &counter) {
      rolled_ = RollNumber(f.before, counter.text, f.age / kFlightSeconds);
      return rolled_;
    }
  return counter.text;
}

}  // namespace sr
