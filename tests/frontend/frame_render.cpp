/*
 * Sets up SDL, an OpenGL context, Dear ImGui and the game view in that order, then draws scenes
 * through them and reads the picture back into memory. A failed setup step ends the constructor
 * with ok_ false, after which Draw does nothing. Pixel and SavePng work on the bytes the last Draw
 * left, so they need a successful Draw first. The colour functions at the end are independent of
 * the window and take sRGB values in 0..1.
 */
#include "frontend/frame_render.h"

#include <cmath>
#include <cstdlib>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "frontend/hud/hud_font.h"
#include "frontend/draw/screen_fit.h"

namespace sr {

// Records which setup steps succeeded, so that a half-built window undoes just those, last one
// first: the ImGui backends before their context, the GL context before its window.
struct FrameRender::Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  bool video = false, imgui = false, imguiSdl = false, imguiGl = false;
  ImFont* font = nullptr;
  ~Window() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext();
    if (context) SDL_GL_DeleteContext(context);
    if (sdl) SDL_DestroyWindow(sdl);
    if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

FrameRender::FrameRender(int width, int height)
    : window_(std::make_unique<Window>()), width_(width), height_(height) {
#if defined(__SANITIZE_ADDRESS__)
  // The GL driver keeps allocations for the life of the process: not this program's leaks.
  __lsan_disable();
#endif
  // Set before SDL starts, since that is when the driver is chosen; a driver already named in the
  // environment wins.
  if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Window& w = *window_;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  w.video = true;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  w.sdl = SDL_CreateWindow("frame", 0, 0, width, height, SDL_WINDOW_OPENGL);
  if (w.sdl) w.context = SDL_GL_CreateContext(w.sdl);
  // Also catches a failed window, which leaves the context null.
  if (!w.context) {
    error_ = SDL_GetError();
    return;
  }
  SDL_GL_MakeCurrent(w.sdl, w.context);
  ImGui::CreateContext();
  w.imgui = true;
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from writing its settings and log files to the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  w.font = LoadHudFont(io);
  w.imguiSdl = ImGui_ImplSDL2_InitForOpenGL(w.sdl, w.context);
  w.imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
  view_ = std::make_unique<GameView>();
  if (!w.imguiSdl || !w.imguiGl || !view_->Init(GlslDialect::Desktop330, w.font, error_)) return;
  ok_ = true;
}

FrameRender::~FrameRender() {
  // Reset by hand so that both are gone before leak checking resumes, the view first while its GL
  // context still exists.
  view_.reset();
  window_.reset();
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
}

void FrameRender::Draw(Scene& scene, float seconds, bool hideText) {
  if (!ok_) return;
  const ScreenFit fit({static_cast<float>(width_), static_cast<float>(height_)});
  HudPainter& painter = view_->painter();
  painter.recording(true);
  painter.ClearRecord();
  painter.hideText(hideText);
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // Overrides the size the SDL backend has just set, so the layout matches the picture read back.
  ImGui::GetIO().DisplaySize = {static_cast<float>(width_), static_cast<float>(height_)};
  ImGui::NewFrame();
  view_->Draw(scene, fit, {static_cast<float>(width_), static_cast<float>(height_)}, seconds,
              *ImGui::GetBackgroundDrawList());
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  // Read only after ImGui's draw data is rendered, or the picture would lack it.
  view_->renderer().ReadPixels(width_, height_, rgb_);
  texts_ = painter.drawn();
  painter.hideText(false);
  painter.recording(false);
}

// Three bytes a pixel, rows without padding: at width 200, pixel (10, 2) starts at byte (2 * 200 +
// 10) * 3 = 1230. The coordinates are not range-checked.
Vec3 FrameRender::Pixel(int x, int y) const {
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                         static_cast<std::size_t>(x)) *
                        3;
  return Vec3(rgb_[i], rgb_[i + 1], rgb_[i + 2]) / 255.0f;
}

void FrameRender::SavePng(const std::filesystem::path& file) const {
  std::filesystem::create_directories(file.parent_path());
  stbi_write_png(file.c_str(), width_, height_, 3, rgb_.data(), width_ * 3);
}

namespace {

// Undoes the sRGB curve: 0.5 becomes about 0.214.
float Linear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Encoded(float c) {
  // The matrices have negative weights, so a mixed channel can leave 0..1.
  c = Clamp01(c);
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
// Applies m, stored row by row, to linear light. The rows used here sum to about 1, so greys stay
// grey.
Vec3 Simulate(Vec3 rgb, const float m[9]) {
  const Vec3 l{Linear(rgb.r), Linear(rgb.g), Linear(rgb.b)};
  return {Encoded(m[0] * l.r + m[1] * l.g + m[2] * l.b),
          Encoded(m[3] * l.r + m[4] * l.g + m[5] * l.b),
          Encoded(m[6] * l.r + m[7] * l.g + m[8] * l.b)};
}

}  // namespace

float Luminance(Vec3 rgb) {
  return 0.2126f * Linear(rgb.r) + 0.7152f * Linear(rgb.g) + 0.0722f * Linear(rgb.b);
}

// The order of the arguments does not matter; white against black gives 1.05 / 0.05 = 21.
float Contrast(float a, float b) {
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

Vec3 Deuteranopia(Vec3 rgb) {
  static constexpr float m[9] = {0.367322f, 0.860646f,  -0.227968f, 0.280085f, 0.672501f,
                                 0.047413f, -0.011820f, 0.042940f,  0.968881f};
  return Simulate(rgb, m);
}

Vec3 Protanopia(Vec3 rgb) {
  static constexpr float m[9] = {0.152286f, 1.052583f,  -0.204868f, 0.114503f, 0.786281f,
                                 0.099216f, -0.003882f, -0.048116f, 1.051998f};
  return Simulate(rgb, m);
}

// Only names the folder; SavePng creates it when needed.
std::filesystem::path FramesFolder() {
  return std::filesystem::path(SPOOLRUN_SOURCE_DIR) / "build" / "test-frames";
}

}  // namespace sr
