// The web host: the game on a page's canvas with WebGL2, played by touch, or with the mouse and
// the window program's keys in a desktop browser (steering, start and panel buttons, the pause
// panel). Each animation frame it writes the input, runs the engine's frame on real time, draws
// the scene from the main camera with the HUD over it inside the page's safe-area insets, and hands
// stored writes to the browser's storage. The canvas fills the page and follows its size and
// orientation at the render scale's pixel ratio.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace sr {

class Engine;

class WebHost {
 public:
  // `canvas` is the CSS selector of the page's canvas. `afterFrame` runs after every frame, drawn
  // or not, with the seconds of real time it stood for (the app saves stored writes and advances
  // the sound there); `hidden` when the page goes out of sight, which may be the last the page
  // hears before it is closed.
  WebHost(Engine& engine, std::string canvas, std::function<void(float seconds)> afterFrame,
          std::function<void()> hidden);
  ~WebHost();
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // Creates the WebGL2 context, the game view (renderer, HUD font, feedback, which it installs as
  // the game's feedback service) and listens to the page's touch, mouse and visibility events;
  // false with the reason in `error`.
  bool Open(std::string& error);
  // Runs a frame on every animation frame of the page from now on.
  void Start();
  // While `hold` is true no frame runs and nothing new is drawn: the page keeps showing the last
  // frame drawn. A frame that makes it true is run but not drawn.
  void HoldWhile(std::function<bool()> hold) { hold_ = std::move(hold); }
  // The engine frame the canvas shows last.
  [[nodiscard]] long drawnFrame() const { return drawnFrame_; }

  // Runs `frames` frames of 1/60 s at once without drawing (tests and benchmarks fast-forward).
  void Advance(int frames);
  // Draws `frames` frames of the current state one after another and waits for the GPU to finish
  // them; the mean time of one in milliseconds (the render benchmark).
  double TimeDraws(int frames);
  // The render scale on (capped device pixels that follow the frame time) or off (every device
  // pixel); the canvas follows at the next frame.
  void UseRenderScale(bool on);
  // Device pixels per CSS pixel drawn now.
  [[nodiscard]] double pixelRatio() const;
  [[nodiscard]] bool paused() const;

 private:
  struct Page;
  void Frame();
  // This frame's input from the keys, the mouse and the fingers; false while paused.
  bool BeforeFrame();
  Engine& engine_;
  std::function<void(float seconds)> afterFrame_;
  std::function<void()> hidden_;
  std::function<bool()> hold_;
  long drawnFrame_ = -1;
  std::unique_ptr<Page> page_;
};

}  // namespace sr
