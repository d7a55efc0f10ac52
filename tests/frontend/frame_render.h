// The window's drawing of a scene, offscreen: an SDL2 window of a given size with an OpenGL 3.3
// context, Dear ImGui with the HUD font and the game view, as the window program draws. Renders a
// frame to pixels, with or without its texts, and keeps what texts it drew where; writes PNGs for
// people to look at. Skips (ok() false) where no GL context can be had.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/draw/game_view.h"
#include "frontend/hud/hud_painter.h"

namespace sr {

class Scene;

class FrameRender {
 public:
  FrameRender(int width, int height);
  ~FrameRender();
  FrameRender(const FrameRender&) = delete;
  FrameRender& operator=(const FrameRender&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] GameView& view() { return *view_; }

  // Draws `scene` as the window would after its frame (feedback aged by `seconds`) and reads it
  // back; with `hideText`, the texts are laid out and recorded but left undrawn.
  void Draw(Scene& scene, float seconds, bool hideText = false);
  [[nodiscard]] const std::vector<unsigned char>& rgb() const { return rgb_; }
  [[nodiscard]] const std::vector<HudPainter::Drawn>& texts() const { return texts_; }
  [[nodiscard]] Vec3 Pixel(int x, int y) const;
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  void SavePng(const std::filesystem::path& file) const;

 private:
  struct Window;
  std::unique_ptr<Window> window_;
  std::unique_ptr<GameView> view_;
  std::vector<unsigned char> rgb_;
  std::vector<HudPainter::Drawn> texts_;
  int width_, height_;
  bool ok_ = false;
  std::string error_;
};

// WCAG's relative luminance of a colour in 0..1 and the contrast ratio of two luminances.
[[nodiscard]] float Luminance(Vec3 rgb);
[[nodiscard]] float Contrast(float a, float b);
// What a colour looks like to someone with deuteranopia or protanopia (Machado et al., severity 1).
[[nodiscard]] Vec3 Deuteranopia(Vec3 rgb);
[[nodiscard]] Vec3 Protanopia(Vec3 rgb);

// Where tests write the frames they render, for people to look at: build/test-frames/.
[[nodiscard]] std::filesystem::path FramesFolder();

}  // namespace sr
