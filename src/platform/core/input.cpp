#include "platform/core/input.h"

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace sr {

void Input::SetPointer(bool down) {
  if (down && !pointerHeld_) pointerPressed_ = true;
  if (!down && pointerHeld_) pointerReleased_ = true;
  pointerHeld_ = down;
}

void Input::SetKey(Key k, bool down) {
  if (down && !keyHeld_[Index(k)]) keyPressed_[Index(k)] = true;
  keyHeld_[Index(k)] = down;
}

void Input::Queue(Behaviour& target, std::string operation) {
  calls_.push_back({Ref<Behaviour>(target), std::move(operation)});
}

void Input::RunCalls() {
  // By index: a request may queue another, which then runs in this frame too.
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call call = std::move(calls_[i]);
    Behaviour* target = call.target.get();
    if (!target) continue;  // destroyed since the host asked (a scene load in between)
    if (!target->CallOperation(call.operation, {}))
      LogError("Input: " + target->ClassName() + " on '" + target->gameObject().name() +
               "' has no operation '" + call.operation + "'");
  }
  calls_.clear();
}

void Input::EndFrame() {
  pointerPressed_ = pointerReleased_ = false;
  keyPressed_.reset();
}

}  // namespace sr
