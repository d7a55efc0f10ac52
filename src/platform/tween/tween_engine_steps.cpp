// What each kind of tween does: reading its start value, writing an eased value, landing on its
// final value, and the shakes' random path.
#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_engine_records.h"
#include "platform/ui/image.h"

namespace sr {

using namespace tween_detail;

// Carries a tween from its start value to its end. Starting captures the current value in `from`,
// which every later write builds on, so it has to happen before the first Apply. Apply then turns
// elapsed time into an eased ratio and hands it to Write, or, once the time is up, lands on the
// final value, ends the tween and runs its completion step. Shakes take their own path: they
// follow random offsets around the start pose, made one segment ahead, and use neither ease nor
// loops.
void TweenEngine::Start(std::uint32_t slot) {
  Hot& h = H(slot);
  Cold& c = C(slot);
  h.state = State::Running;
  h.elapsed = 0;
  auto* t = static_cast<Transform*>(h.target);
  // A relative tween's `to` is an offset until now: from 3 with `to` 2 it becomes 5. Turns skip
  // this, since TurnBy needs its angles unchanged and adds them in Write.
  auto offset = [&h] {
    if (h.relative) h.to += h.from;
  };
  switch (h.kind) {
    case Kind::Position:
    case Kind::Jump:
      h.from = Vec4(t->position(), 0);
      offset();
      break;
    case Kind::LocalPosition:
    case Kind::LocalJump:
      h.from = Vec4(t->localPosition(), 0);
      offset();
      break;
    case Kind::Axis:
      h.from = Vec4(t->position()[h.index], 0, 0, 0);
      offset();
      break;
    case Kind::LocalAxis:
      h.from = Vec4(t->localPosition()[h.index], 0, 0, 0);
      offset();
      break;
    case Kind::TurnTo:
    case Kind::TurnByWorld:
      h.from = Pack(t->rotation());
      break;
    case Kind::TurnLocalTo:
    case Kind::TurnByLocal:
      h.from = Pack(t->localRotation());
      break;
    case Kind::Scale:
      h.from = Vec4(t->localScale(), 0);
      offset();
      break;
    case Kind::ScaleAxis:
      h.from = Vec4(t->localScale()[h.index], 0, 0, 0);
      offset();
      break;
    case Kind::ShakePosition:
    case Kind::ShakeRotation:
      h.from =
          h.kind == Kind::ShakePosition ? Vec4(t->localPosition(), 0) : Pack(t->localRotation());
      // NextShakePoint reads these: a zero direction lets the first swing go anywhere, and segment
      // 0 makes it fade for point 1.
      c.segment = 0;
      c.segmentFrom = Vec3(0.0f);
      c.direction = Vec3(0.0f);
      c.segmentTo = NextShakePoint(slot);
      break;
    case Kind::MaterialColor: {
      auto* r = static_cast<Renderer*>(h.target);
      // The cast turns a negative index into a huge one, so one comparison covers both ends. The
      // tween then ends without its completion step.
      if (static_cast<std::size_t>(h.index) >= r->materials.size()) {
        LogError("Colour tween on '" + r->gameObject().name() + "': the renderer has no material " +
                 std::to_string(h.index));
        End(slot);
        return;
      }
      h.from = Pack(r->materials[static_cast<std::size_t>(h.index)].color);
      offset();
      break;
    }
    case Kind::ImageColor:
      h.from = Pack(static_cast<Image*>(h.target)->color);
      offset();
      break;
    case Kind::ImageFill:
      h.from = Vec4(static_cast<Image*>(h.target)->fillAmount(), 0, 0, 0);
      offset();
      break;
    case Kind::Value:
      h.from = Vec4(c.get ? c.get() : 0.0f, 0, 0, 0);
      offset();
      break;
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
}

void TweenEngine::Apply(std::uint32_t slot) {
  Hot& h = H(slot);
  const std::uint32_t generation = h.generation;
  if (h.kind == Kind::ShakePosition || h.kind == Kind::ShakeRotation) {
    // A zero duration is caught here at once, so the division below never sees it.
    if (h.elapsed >= h.duration - kTimeEpsilon) {
      WriteFinal(slot);
      End(slot);
      RunDone(slot);
    } else {
      Shake(slot, h.elapsed / h.duration);
    }
    return;
  }
  const bool endless = h.loops < 0;
  const double d = h.duration;
  if (d <= 0 || (!endless && h.elapsed >= d * h.loops - kTimeEpsilon)) {
    WriteFinal(slot);
    if (h.generation != generation) return;  // a value setter ended it
    // Ended before its step runs, so the step finds this tween already dead and cannot finish it
    // again. The record keeps `done` until Compact frees the slot.
    End(slot);
    RunDone(slot);
    return;
  }
  // With a duration of 1 s, 1.25 s elapsed is cycle 1 at ratio 0.25. A yoyo runs odd cycles
  // backwards, giving 0.75, and the ease is applied after that flip, so the way back retraces the
  // way out.
  const double cycle = std::floor(h.elapsed / d);
  auto ratio = static_cast<float>((h.elapsed - cycle * d) / d);
  if (h.yoyo && std::fmod(cycle, 2.0) == 1.0) ratio = 1.0f - ratio;
  Write(slot, EaseValue(h.ease, ratio));
}

void TweenEngine::Write(std::uint32_t slot, float e) {
  Hot& h = H(slot);
  auto* t = static_cast<Transform*>(h.target);
  switch (h.kind) {
    case Kind::Position:
      t->position(Mix(Vec3(h.from), Vec3(h.to), e));
      break;
    case Kind::LocalPosition:
      t->localPosition(Mix(Vec3(h.from), Vec3(h.to), e));
      break;
    case Kind::Axis: {
      // Reads the current position each time and replaces one component, so whatever else moves
      // the other axes is kept.
      Vec3 p = t->position();
      p[h.index] = Mix(h.from.x, h.to.x, e);
      t->position(p);
      break;
    }
    case Kind::LocalAxis: {
      Vec3 p = t->localPosition();
      p[h.index] = Mix(h.from.x, h.to.x, e);
      t->localPosition(p);
      break;
    }
    case Kind::TurnTo:
      t->rotation(glm::slerp(AsQuat(h.from), AsQuat(h.to), e));  // glm takes the short arc
      break;
    case Kind::TurnLocalTo:
      t->localRotation(glm::slerp(AsQuat(h.from), AsQuat(h.to), e));
      break;
    case Kind::TurnByLocal:
      // The angles are scaled before they become a quaternion, so 360 degrees passes through 180
      // at the halfway point; a slerp between the two end rotations would not move at all.
      // Multiplying on the right turns about the object's own axes, on the left about the world's.
      t->localRotation(AsQuat(h.from) * EulerToQuat(Vec3(h.to) * e));
      break;
    case Kind::TurnByWorld:
      t->rotation(EulerToQuat(Vec3(h.to) * e) * AsQuat(h.from));
      break;
    case Kind::Scale:
      t->localScale(Mix(Vec3(h.from), Vec3(h.to), e));
      break;
    case Kind::ScaleAxis: {
      Vec3 s = t->localScale();
      s[h.index] = Mix(h.from.x, h.to.x, e);
      t->localScale(s);
      break;
    }
    case Kind::Jump:
    case Kind::LocalJump: {
      Vec3 p = Mix(Vec3(h.from), Vec3(h.to), e);
      const Cold& c = C(slot);
      // Outside these bounds there is no arc, so an eased value beyond 0..1 stays on the straight
      // line. With 2 jumps of power 3, a value of 0.125 is a quarter into the first hop and adds
      // 2.25.
      if (e > 0.0f && e < 1.0f) {
        // Each hop is a parabola over its share of the way, 0 at both ends, `power` at the top.
        const float along = e * static_cast<float>(c.jumps);
        const float s = along - std::floor(along);
        p.y += 4.0f * c.power * s * (1.0f - s);
      }
      if (h.kind == Kind::Jump)
        t->position(p);
      else
        t->localPosition(p);
      break;
    }
    case Kind::MaterialColor: {
      auto* r = static_cast<Renderer*>(h.target);
      // Checked again on every write, because the material list may have shrunk since the start.
      if (static_cast<std::size_t>(h.index) < r->materials.size())
        r->materials[static_cast<std::size_t>(h.index)].color = AsColor(Mix(h.from, h.to, e));
      break;
    }
    case Kind::ImageColor:
      static_cast<Image*>(h.target)->color = AsColor(Mix(h.from, h.to, e));
      break;
    case Kind::ImageFill:
      static_cast<Image*>(h.target)->fillAmount(Mix(h.from.x, h.to.x, e));
      break;
    case Kind::Value:
      if (C(slot).set) C(slot).set(Mix(h.from.x, h.to.x, e));
      break;
    case Kind::ShakePosition:
    case Kind::ShakeRotation:
    case Kind::Call:
    case Kind::Sequence:
      break;
  }
}

void TweenEngine::WriteFinal(std::uint32_t slot) {
  Hot& h = H(slot);
  auto* t = static_cast<Transform*>(h.target);
  // A yoyo may finish on its way back. With a fixed loop count the parity decides; an endless one
  // goes by its current cycle, so with a duration of 2 s, 3 s elapsed is cycle 1 and lands on the
  // start value.
  bool atStart = false;
  if (h.yoyo && h.duration > 0) {
    if (h.loops > 0)
      atStart = h.loops % 2 == 0;
    else
      atStart = std::fmod(std::floor(h.elapsed / h.duration), 2.0) == 1.0;
  }
  switch (h.kind) {
    case Kind::ShakePosition:
      t->localPosition(Vec3(h.from));
      return;
    case Kind::ShakeRotation:
      t->localRotation(AsQuat(h.from));
      return;
    // Written directly, since a slerp at its end may carry rounding or the opposite sign of the
    // quaternion.
    case Kind::TurnTo:
      t->rotation(AsQuat(atStart ? h.from : h.to));
      return;
    case Kind::TurnLocalTo:
      t->localRotation(AsQuat(atStart ? h.from : h.to));
      return;
    default:
      // Passes 0 or 1 straight to Write, bypassing the ease, so Mix returns the stored value
      // exactly.
      Write(slot, atStart ? 0.0f : 1.0f);
  }
}

Vec3 TweenEngine::NextShakePoint(std::uint32_t slot) {
  Cold& c = C(slot);
  Random& random = engine_.random();
  auto randomUnit = [&random] {
    // An even height and an even angle spread the directions evenly over the sphere. The clamp
    // below keeps rounding from putting a negative number under the root.
    const float z = random.Range(-1.0f, 1.0f);
    const float angle = random.Range(0.0f, 6.2831853f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vec3(r * std::cos(angle), r * std::sin(angle), z);
  };
  if (c.direction == Vec3(0.0f)) {
    c.direction = randomUnit();
  } else {
    // Swing back the way it came, strayed by up to `randomness` degrees about a random
    // perpendicular axis.
    Vec3 axis = glm::cross(c.direction, randomUnit());
    if (glm::length(axis) < 1e-4f) axis = glm::cross(c.direction, Vec3(0, 1, 0.5f));
    const float angle = glm::radians(random.Range(-c.randomness, c.randomness));
    // The direction is kept at unit length, so strength and fade scale just the returned point and
    // do not build up from swing to swing.
    c.direction = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * -c.direction);
  }
  // The point being made is the end of the current segment, so callers set `segment` first. With
  // 10 segments the first point has a fade of 0.9 and the ninth 0.1.
  const int point = c.segment + 1;
  const float fade =
      c.fadeOut ? static_cast<float>(c.segments - point) / static_cast<float>(c.segments) : 1.0f;
  return c.direction * c.strength * fade;
}

void TweenEngine::Shake(std::uint32_t slot, double ratio) {
  Hot& h = H(slot);
  Cold& c = C(slot);
  const double along = ratio * c.segments;
  // A long frame may cross several segments, and each is stepped through so that the path stays
  // continuous. With 4 segments, a ratio of 0.6 gives 2.4: two steps, then 0.4 of the way along
  // the third segment. The last segment aims at zero, which brings the shake home.
  while (along >= c.segment + 1) {
    ++c.segment;
    c.segmentFrom = c.segmentTo;
    c.segmentTo = c.segment + 1 >= c.segments ? Vec3(0.0f) : NextShakePoint(slot);
  }
  // The offset is applied to the start pose, not the current one, so swings never accumulate and
  // other writes to the same property are replaced.
  const Vec3 offset = Mix(c.segmentFrom, c.segmentTo, static_cast<float>(along - c.segment));
  auto* t = static_cast<Transform*>(h.target);
  if (h.kind == Kind::ShakePosition)
    t->localPosition(Vec3(h.from) + offset);
  else
    t->localRotation(AsQuat(h.from) * EulerToQuat(offset));
}

}  // namespace sr
