// Input state of one frame, written by a host (window, headless script) before the frame runs,
// and the clicks and calls the host asks of the game, which the frame runs at its start.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sr {

class Behaviour;

enum class TouchPhase : int { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels
  Vec2 deltaPosition{0, 0};  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

enum class Key : int {
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  LeftShift,
  RightShift,
  LeftControl,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  Count
};

class Input {
 public:
  // Touches of this frame, touch 0 first.
  std::vector<Touch> touches;
  [[nodiscard]] int touchCount() const { return static_cast<int>(touches.size()); }

  Vec2 pointerPosition{0, 0};
  [[nodiscard]] bool pointerPressed() const { return pointerPressed_; }  // went down this frame
  [[nodiscard]] bool pointerHeld() const { return pointerHeld_; }
  [[nodiscard]] bool pointerReleased() const { return pointerReleased_; }  // went up this frame

  [[nodiscard]] bool KeyPressed(Key k) const { return keyPressed_[Index(k)]; }  // this frame
  [[nodiscard]] bool KeyHeld(Key k) const { return keyHeld_[Index(k)]; }
  [[nodiscard]] bool anyKeyPressed() const { return keyPressed_.any(); }

  // Host side: report state changes before the frame.
  void SetPointer(bool down);
  void SetKey(Key k, bool down);

  // A host's request of the game: `operation` of `target` (see operations.h).
  struct Call {
    Ref<Behaviour> target;
    std::string operation;
  };
  // Host side: a click on an on-screen control (a button lists "Click"), run at the start of the
  // next frame, so that whatever it does (a scene load too) happens inside the frame.
  void Click(Behaviour& control) { Queue(control, "Click"); }
  // Host side: `operation` of `target`, run at the start of the next frame after the requests
  // queued before it.
  void Queue(Behaviour& target, std::string operation);
  // The requests waiting for the next frame, in order.
  [[nodiscard]] const std::vector<Call>& calls() const { return calls_; }

  // Called by the engine at the start of each frame: runs the queued requests in order. A target
  // gone since is skipped; an operation it does not list is logged.
  void RunCalls();
  // Called by the engine after each frame: edges last one frame.
  void EndFrame();

 private:
  static constexpr std::size_t Index(Key k) { return static_cast<std::size_t>(k); }
  bool pointerPressed_ = false, pointerHeld_ = false, pointerReleased_ = false;
  std::bitset<static_cast<std::size_t>(Key::Count)> keyPressed_, keyHeld_;
  std::vector<Call> calls_;
};

}  // namespace sr
