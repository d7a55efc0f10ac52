// A mode of the window program that can take the window from the game: the level editor. The
// desktop host hands it every window event before the game's controls, asks it before each frame
// whether the game's frame runs, tells it after each frame, and lets it draw: the whole view while
// it is active (its own camera, no HUD), else over the game (a notice). Implemented above the
// frontend, by the program that composes the window.
#pragma once

#include <filesystem>
#include <optional>

#include "platform/core/math.h"

union SDL_Event;
struct ImDrawList;

namespace sr {

class Engine;
class GameView;
class ScreenFit;

class HostTool {
 public:
  virtual ~HostTool() = default;

  // While true the game's controls get no events and the tool draws the view.
  [[nodiscard]] virtual bool active() const = 0;
  // Each window event, before the game's controls; true when the tool used it up. `fit` is the
  // window's phone-shaped screen.
  virtual bool Event(const SDL_Event& event, const ScreenFit& fit) = 0;
  // Outside the engine's frame, before it; false leaves this frame of the game out.
  virtual bool BeforeFrame(Engine& engine) = 0;
  // After each frame of the game that ran.
  virtual void AfterFrame(Engine& engine) = 0;
  // Inside the ImGui frame. Active: draws the frame in place of the game's view (with `view`'s
  // renderer, into a window of `pixels` framebuffer pixels); else whatever it shows over the game.
  virtual void Draw(Engine& engine, GameView& view, const ScreenFit& fit, Vec2 pixels,
                    ImDrawList& list) = 0;
  // A picture of the window the tool wants written after this frame's drawing, once.
  virtual std::optional<std::filesystem::path> TakeScreenshotRequest() = 0;
  // Whether the program should end (the tool's own quit).
  [[nodiscard]] virtual bool quitRequested() const { return false; }
};

}  // namespace sr
