#include "platform/anim/animation_curve.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace sr {

namespace {
bool EarlierThan(const AnimationCurve::Key& a, const AnimationCurve::Key& b) {
  return a.time < b.time;
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Key> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(), EarlierThan);
}

void AnimationCurve::AddKey(const Key& key) {
  keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan), key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // First key later than `time`; a NaN time compares false everywhere and lands past the end.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
  if (next == keys_.begin()) return keys_.front().value;
  if (next == keys_.end()) return keys_.back().value;
  const Key& a = *(next - 1);
  const Key& b = *next;
  // a.time <= time < b.time, so the segment has a positive length.
  const float length = b.time - a.time;
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (time - a.time) / length;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * a.value + h10 * length * a.outTangent + h01 * b.value + h11 * length * b.inTangent;
}

}  // namespace sr
