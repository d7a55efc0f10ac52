// Tween sequences: steps laid on a timeline before the sequence starts, calls and waits among them.
#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/tween/tween_engine_records.h"

namespace sr {

using namespace tween_detail;

// Builds a timeline by turning each step's place into a delay: the step's start time is added to
// its own delay, and the step is linked to the sequence as a child. The sequence's cold record
// remembers where the timeline ends and where the last step began, and the next step is placed by
// one of the two. Steps are accepted while the sequence is still waiting.
TweenSequence TweenEngine::Sequence(Object* owner) {
  return TweenSequence(Make(Kind::Sequence, owner, nullptr, nullptr, 0));
}

TweenEngine::Hot* TweenEngine::OpenSequence(const Tween& sequence) {
  Hot* seq = Live(sequence);
  if (!seq || seq->kind != Kind::Sequence) return nullptr;
  if (seq->state != State::Waiting) {
    LogError("Tween sequence: steps can only be added before it starts");
    return nullptr;
  }
  return seq;
}

void TweenEngine::SequenceAdd(const Tween& sequence, const Tween& step, bool withLast) {
  Hot* seq = OpenSequence(sequence);
  Hot* h = Live(step);
  if (!seq) return;
  if (!h || h->state != State::Waiting || h->parent != kNone || step.slot_ == sequence.slot_ ||
      h->createdFrame != engine_.time().frameCount) {
    LogError("Tween sequence: a step must be a tween made this frame that belongs to no sequence");
    return;
  }
  Cold& sc = C(sequence.slot_);
  const double start = withLast ? sc.lastStart : sc.timelineEnd;
  // An endless step would give the timeline no end, so it plays once.
  if (h->loops < 0) h->loops = 1;
  const double length =
      h->kind == Kind::Sequence ? h->duration : static_cast<double>(h->duration) * h->loops;
  h->delay += start;
  h->parent = sequence.slot_;
  // With the end at 2 s, an appended 1 s step with a 0.5 s delay starts at 2.5 and moves the end
  // to 3.5. A parallel step that ends earlier leaves it alone.
  sc.timelineEnd = std::max(sc.timelineEnd, h->delay + length);
  sc.lastStart = start;
  seq->duration = static_cast<float>(sc.timelineEnd);
  if (sc.lastChild == kNone)
    sc.firstChild = step.slot_;
  else
    C(sc.lastChild).nextSibling = step.slot_;
  sc.lastChild = step.slot_;
}

void TweenEngine::SequenceCall(const Tween& sequence, SmallFunction<void()> step) {
  // Checked before Make, so a refused call leaves no stray tween behind.
  if (!OpenSequence(sequence)) return;
  const Tween call = Make(Kind::Call, nullptr, nullptr, nullptr, 0);
  C(call.slot_).done = std::move(step);
  SequenceAdd(sequence, call, false);
}

void TweenEngine::SequenceWait(const Tween& sequence, float seconds) {
  Hot* seq = OpenSequence(sequence);
  if (!seq) return;
  Cold& sc = C(sequence.slot_);
  // The wait counts as the last step, so a step added alongside it starts when the wait does.
  sc.lastStart = sc.timelineEnd;
  sc.timelineEnd += Seconds(seconds);
  seq->duration = static_cast<float>(sc.timelineEnd);
}

}  // namespace sr
