// How many device pixels the web host draws per CSS pixel: the device's ratio capped at
// kMostPerCssPixel (a phone's third pixel per point costs more than it shows), times a scale that
// drops a step when frames run long and climbs back a step at a time when they have run short for
// a while, but never fewer than one per CSS pixel. A step back up that makes frames long again
// waits twice as long before the next try.
#pragma once

namespace sr {

class RenderScale {
 public:
  static constexpr double kMostPerCssPixel = 2;
  static constexpr double kLeast = 0.5;            // lowest scale
  static constexpr double kStep = 0.8;             // one step down multiplies by this
  static constexpr int kWindow = 30;               // frames judged together
  static constexpr double kLongFrame = 1.0 / 45;   // seconds: a window this slow steps down
  static constexpr double kShortFrame = 1.0 / 55;  // a window this fast counts toward a step up
  static constexpr double kFirstWait = 2;          // seconds of short windows before a step up
  static constexpr double kLongestWait = 32;

  // On (the default): capped and scaled. Off: the device's own ratio.
  void Enable(bool on);
  [[nodiscard]] bool enabled() const { return enabled_; }

  // The real time between two drawn frames; stalls over a quarter of a second (a hidden page)
  // are not counted. True when the scale changed.
  bool AddFrame(double seconds);

  [[nodiscard]] double scale() const { return enabled_ ? scale_ : 1; }
  // Device pixels per CSS pixel for a device of `deviceRatio`.
  [[nodiscard]] double PixelRatio(double deviceRatio) const;

 private:
  bool enabled_ = true;
  double scale_ = 1;
  double sum_ = 0;
  int frames_ = 0;
  double calm_ = 0;           // seconds of short windows since the last change
  double wait_ = kFirstWait;  // needed before the next step up
  bool raised_ = false;       // the last window ended in a step up
};

}  // namespace sr
