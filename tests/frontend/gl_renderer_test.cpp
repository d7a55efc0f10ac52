#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SDL.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "frontend/draw/gl_renderer.h"
#include "frontend/draw/world_draw_list.h"
#include "platform/render/camera.h"
#include "support/game_world.h"

namespace sr {
namespace {

constexpr int kWidth = 90, kHeight = 160;

// The GL driver (Mesa, LLVM) keeps allocations for the life of the process and unloads with no
// trace to tell them apart: they are not this program's leaks.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#endif
};

// An offscreen window with a GL context of the given kind, as the window and browser hosts have.
class Context {
 public:
  Context(int major, int minor, bool es) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    video_ = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow("gl test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    if (window_) context_ = SDL_GL_CreateContext(window_);
    if (!context_) error_ = SDL_GetError();
    if (context_) SDL_GL_MakeCurrent(window_, context_);
  }
  ~Context() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  [[nodiscard]] bool ok() const { return context_ != nullptr; }
  [[nodiscard]] const std::string& error() const { return error_; }

 private:
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool video_ = false;
  std::string error_;
};

struct Dialect {
  const char* name;
  int major, minor;
  bool es;
  GlslDialect glsl;
};

class GlRendererDialects : public ::testing::TestWithParam<Dialect> {};

// The one set of shaders compiles and links in both dialects and draws the real start screen:
// sky at the top, the track and the character below, nothing left at the clear colour.
TEST_P(GlRendererDialects, CompilesAndDrawsTheStartOfALevel) {
  const Dialect& d = GetParam();
  [[maybe_unused]] const DriverAllocations driver;
  Context context(d.major, d.minor, d.es);
  ASSERT_TRUE(context.ok()) << "no " << d.name << " context: " << context.error();
  GlRenderer renderer;
  std::string error;
  ASSERT_TRUE(renderer.Init(d.glsl, error)) << error;

  GameWorld world;
  world.Start();
  WorldDrawList list;
  list.Collect(world.engine.scene());
  const Camera* camera = Camera::Main();
  ASSERT_NE(camera, nullptr);
  const CameraView view(camera->transform().position(), camera->transform().rotation(),
                        camera->fieldOfView, static_cast<float>(kWidth) / kHeight);
  renderer.Draw(list, &view, {0, 0, kWidth, kHeight});
  EXPECT_GT(renderer.drawnShapes(), 20);
  EXPECT_LE(renderer.drawCalls(), 3);
  std::vector<unsigned char> rgb;
  renderer.ReadPixels(kWidth, kHeight, rgb);
  ASSERT_EQ(rgb.size(), static_cast<std::size_t>(kWidth * kHeight * 3));
  auto pixel = [&](int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 3;
    return Vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
  };
  const Vec3 top = pixel(kWidth / 2, 1);
  EXPECT_GT(top.b, top.r) << "sky blue at the top";
  // The track and the runner fill the lower middle: light, and not the sky's colour.
  const Vec3 track = pixel(kWidth / 2, kHeight * 3 / 4);
  EXPECT_GT(glm::length(track - top), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Glsl, GlRendererDialects,
    ::testing::Values(Dialect{"OpenGL 3.3 core", 3, 3, false, GlslDialect::Desktop330},
                      Dialect{"OpenGL ES 3.0", 3, 0, true, GlslDialect::Es300}),
    [](const ::testing::TestParamInfo<Dialect>& d) {
      return std::string(d.param.es ? "Es300" : "Desktop330");
    });

}  // namespace
}  // namespace sr
