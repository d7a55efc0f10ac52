#include "platform/core/input.h"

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

void Input::EndFrame() {
  pointerPressed_ = pointerReleased_ = false;
  keyPressed_.reset();
}

}  // namespace sr
