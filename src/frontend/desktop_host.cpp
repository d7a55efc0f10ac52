/*
 * Opens an SDL window with an OpenGL 3.3 context and Dear ImGui, then drives the engine from it.
 * Each turn of the loop polls events, writes touches and pointer into the engine's input, delivers
 * a pending button click, runs one engine frame, draws the world and the HUD, and swaps. Open has
 * to succeed first, or Run returns 1 at once. A screenshot run goes through the same loop with a
 * fixed time step, a scripted tap and a PNG saved at the end.
 */
#include "frontend/desktop_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "frontend/camera_view.h"
#include "frontend/gl_renderer.h"
#include "frontend/hud_layout.h"
#include "frontend/hud_painter.h"
#include "frontend/mouse_touch.h"
#include "frontend/screen_fit.h"
#include "frontend/world_draw_list.h"
#include "platform/core/engine.h"
#include "platform/core/input_recording.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"

namespace sr {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr long kScriptedTap = 30;  // screenshot runs: the start screen has settled by then
// A stall (window dragged, debugger) is not a leap in game time.
constexpr float kLongestFrame = 0.25f;
constexpr float kFontSize = 64;  // texts draw sharpest at or below this size
constexpr std::array kFontFiles{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

struct KeyName {
  SDL_Keycode code;
  Key key;
};
constexpr std::array<KeyName, 10> kOtherKeys{{{SDLK_SPACE, Key::Space},
                                              {SDLK_RETURN, Key::Return},
                                              {SDLK_ESCAPE, Key::Escape},
                                              {SDLK_LSHIFT, Key::LeftShift},
                                              {SDLK_RSHIFT, Key::RightShift},
                                              {SDLK_LCTRL, Key::LeftControl},
                                              {SDLK_LEFT, Key::LeftArrow},
                                              {SDLK_RIGHT, Key::RightArrow},
                                              {SDLK_UP, Key::UpArrow},
                                              {SDLK_DOWN, Key::DownArrow}}};

// Letters and digits are mapped by offset, so Key must keep A to Z and Alpha0 to Alpha9 in
// unbroken order: SDLK_c is 2 past SDLK_a and gives Key::A + 2. For a key not covered it returns
// false and leaves `key` unset.
bool KeyOf(SDL_Keycode code, Key& key) {
  if (code >= SDLK_a && code <= SDLK_z) {
    key = static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    return true;
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    key = static_cast<Key>(static_cast<int>(Key::Alpha0) + (code - SDLK_0));
    return true;
  }
  for (const KeyName& k : kOtherKeys) {
    if (k.code == code) {
      key = k.key;
      return true;
    }
  }
  return false;
}

}  // namespace

// Owns everything tied to the window. Open fills it step by step and marks each step that
// succeeded with a flag or a pointer, so the destructor can undo a start that stopped halfway.
struct DesktopHost::Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  bool video = false, imgui = false, imguiSdl = false, imguiGl = false;
  std::unique_ptr<GlRenderer> renderer;
  ImFont* font = nullptr;

  WorldDrawList world;
  HudLayout hud;
  MouseTouch touch;
  Vec2 mouse{0, 0};     // window points
  Ref<Button> pressed;  // the button under the press
  // Release only notes the button here; Run clicks it once this frame's input is written, so its
  // handler does not run in the middle of event polling.
  Ref<Button> click;    // to click before the next frame
  std::vector<unsigned char> pixels;

  // Undoes Open in reverse: the ImGui backends go before the ImGui context they belong to, and the
  // GL context before its window.
  ~Window() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext();
    renderer.reset();  // its GL objects go while the context still lives
    if (context) SDL_GL_DeleteContext(context);
    if (sdl) SDL_DestroyWindow(sdl);
    if (video) SDL_Quit();  // also lets go of the session bus SDL opened
  }

  // Measured in window points rather than drawable pixels, because SDL's mouse events come in the
  // same points.
  [[nodiscard]] ScreenFit Fit() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    return ScreenFit({static_cast<float>(w), static_cast<float>(h)});
  }

  // The left button: touch 0, the pointer, and the press half of a button click.
  void Press(Engine& engine, const ScreenFit& fit, Vec2 at) {
    mouse = at;
    const Vec2 p = fit.ToScreen(at);
    touch.Press(p);
    engine.input().SetPointer(true);
    pressed = hud.ButtonAt(p);
  }
  void Release(Engine& engine, const ScreenFit& fit, Vec2 at) {
    mouse = at;
    const Vec2 p = fit.ToScreen(at);
    touch.Release(p);
    engine.input().SetPointer(false);
    // A click needs press and release on the same button; sliding off before letting go drops it.
    if (pressed && hud.ButtonAt(p) == pressed.get()) click = pressed;
    pressed = nullptr;
  }

  // Drains the window's events into the input; false once the window should close.
  bool Poll(Engine& engine, const ScreenFit& fit) {
    bool open = true;
    Input& input = engine.input();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Keys and the button released while another window has focus would stay held.
            for (int k = 0; k < static_cast<int>(Key::Count); ++k)
              input.SetKey(static_cast<Key>(k), false);
            touch.Cancel();
            input.SetPointer(false);
            pressed = nullptr;
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          Key key;
          // Auto-repeat is skipped because the key is already held in the input.
          if (e.key.repeat || !KeyOf(e.key.keysym.sym, key)) break;
          input.SetKey(key, e.type == SDL_KEYDOWN);
          if (key == Key::Escape && e.type == SDL_KEYDOWN) open = false;
          break;
        }
        case SDL_MOUSEMOTION:
          mouse = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
          touch.Move(fit.ToScreen(mouse));
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT)
            Press(engine, fit, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          break;
        case SDL_MOUSEBUTTONUP:
          // A button-up with no touch under way is skipped, so it neither changes the pointer nor
          // makes a click.
          if (e.button.button == SDL_BUTTON_LEFT && touch.down())
            Release(engine, fit, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
          break;
        default:
          break;
      }
    }
    return open;
  }

  // Draws the 3D world first, then labels and HUD over it through ImGui. Without a main camera the
  // renderer gets a null view and the labels are left out, but the HUD is still drawn.
  void Draw(Engine& engine, const ScreenFit& fit) {
    int width = 0, height = 0;
    // On a high-density display there are more drawable pixels than window points, and the GL
    // drawing needs the pixels.
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    world.Collect(engine.scene());
    std::optional<CameraView> view;
    Vec3 cameraPosition{0, 0, 0};
    if (const Camera* camera = Camera::Main()) {
      const Transform& t = camera->transform();
      cameraPosition = t.position();
      view.emplace(cameraPosition, t.rotation(), camera->fieldOfView,
                   static_cast<float>(width) / static_cast<float>(std::max(height, 1)));
    }
    renderer->Draw(world, view ? &*view : nullptr, cameraPosition, width, height);

    hud.Build(world.screenCanvases(), fit.screen());
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // The background list takes drawing without any ImGui window. Labels are added before the HUD,
    // so the HUD covers them.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const HudPainter painter(font);
    if (view) painter.DrawLabels(list, world, *view, fit.window());
    painter.DrawHud(list, hud, fit);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }

  // Reads back the frame just drawn, so it has to run before the buffers are swapped; after a swap
  // the back buffer's contents are undefined.
  bool Save(const std::filesystem::path& path, std::string& error) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    renderer->ReadPixels(width, height, pixels);
    // Rows are packed at three bytes a pixel without padding: a width of 540 gives a stride of
    // 1620.
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
      error = "could not write the screenshot " + path.string();
      return false;
    }
    std::printf("spoolrun: wrote %s (%d x %d)\n", path.c_str(), width, height);
    return true;
  }
};

DesktopHost::DesktopHost(Engine& engine) : engine_(engine) {}

// Defined here because window_ can only be destroyed where Window is a complete type.
DesktopHost::~DesktopHost() = default;

// Builds the window in a local and moves it to window_ only at the end. A failure at any step
// cleans up through ~Window, fills `error` and leaves window_ as it was.
bool DesktopHost::Open(std::string& error) {
  auto w = std::make_unique<Window>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return false;
  }
  w->video = true;
  // Without a display SDL falls back to drivers that show nothing; a window nobody sees would
  // run until killed. Only a user who names such a driver gets one.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    error = "there is no display; only SDL's " + driver + " video driver started";
    return false;
  }

  // Portrait like a phone, as tall as the screen comfortably allows.
  int height = 960;
  // With 900 usable points of height the window is 810 tall and 455 wide; if the bounds cannot be
  // read it stays at 960 by 540.
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0)
    height = std::min(height, usable.h * 9 / 10);
  const int width = height * 9 / 16;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Multisampling is fixed when the window is created, so if no 4x context can be had the window
  // is destroyed and made again without it.
  for (const int samples : {4, 0}) {
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    w->sdl = SDL_CreateWindow("Spoolrun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, flags);
    if (w->sdl) w->context = SDL_GL_CreateContext(w->sdl);
    if (w->context) break;
    if (w->sdl) SDL_DestroyWindow(w->sdl);
    w->sdl = nullptr;
  }
  if (!w->context) {
    error = std::string("no OpenGL 3.3 window: ") + SDL_GetError();
    return false;
  }
  // The renderer and ImGui's OpenGL backend work on whichever context is current, so this comes
  // before both.
  SDL_GL_MakeCurrent(w->sdl, w->context);
  SDL_GL_SetSwapInterval(1);  // where the driver refuses, the frame-rate sleep still paces

  w->renderer = std::make_unique<GlRenderer>();
  if (!w->renderer->Init(error)) return false;

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  w->imgui = true;
  ImGuiIO& io = ImGui::GetIO();
  // Keeps ImGui from writing its settings and log files into the working directory.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  // The first file that exists and loads wins. Existence is checked beforehand because ImGui may
  // assert on a font file it cannot open.
  for (const char* file : kFontFiles) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec) &&
        (w->font = io.Fonts->AddFontFromFileTTF(file, kFontSize)))
      break;
  }
  if (!w->font) w->font = io.Fonts->AddFontDefault();
  // Both results are stored before either is tested, so if one backend fails the destructor still
  // shuts down the other.
  w->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(w->sdl, w->context);
  w->imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!w->imguiSdl || !w->imguiGl) {
    error = "Dear ImGui could not start on this window";
    return false;
  }
  window_ = std::move(w);
  return true;
}

int DesktopHost::Run(const Options& options) {
  if (!window_) return 1;
  Window& w = *window_;
  using Clock = std::chrono::steady_clock;
  const bool screenshot = options.screenshot.has_value();
  // A screenshot needs at least one drawn frame, even if zero or fewer are asked for.
  const long frames = std::max(1L, options.frames);
  auto previous = Clock::now();
  long frame = 0;
  int status = 0;
  for (bool open = true; open;) {
    const auto start = Clock::now();
    ScreenFit fit = w.Fit();
    // A close request does not cut the turn short: this frame still runs and is drawn before the
    // loop ends.
    open = w.Poll(engine_, fit);
    // Press and release fall on successive frames, 30 and 31, so the game sees the touch held for
    // a frame. Both happen only if the run lasts at least 32 frames.
    if (screenshot && (frame == kScriptedTap || frame == kScriptedTap + 1)) {
      const Vec2 centre = fit.window() * 0.5f;
      if (frame == kScriptedTap)
        w.Press(engine_, fit, centre);
      else
        w.Release(engine_, fit, centre);
    }

    // Fetched again because the window may have been resized during polling; the engine, the
    // pointer and the HUD then share one size for this frame.
    fit = w.Fit();
    engine_.screen = {static_cast<int>(fit.screen().x), static_cast<int>(fit.screen().y)};
    Input& input = engine_.input();
    w.touch.WriteTo(input.touches);
    input.pointerPosition = fit.ToScreen(w.mouse);
    if (Button* button = w.click.get()) {
      // Cleared before the handler runs, so one release gives one click.
      w.click = nullptr;
      if (options.recording) options.recording->Click(InputRecording::PathOf(button->gameObject()));
      button->Click();
    }

    // The first frame has no earlier one to measure from and takes 1/60 s. Screenshot runs always
    // do, so their game time follows from the frame count and not from the machine's speed.
    float seconds = kFixedFrame;
    if (!screenshot && frame > 0)
      seconds = std::min(std::chrono::duration<float>(start - previous).count(), kLongestFrame);
    previous = start;
    // Taken after touches and pointer are written and before the engine runs, so the recording
    // holds the input and time step this frame is given.
    if (options.recording) options.recording->Capture(input, seconds, engine_.screen);
    engine_.RunFrame(seconds);
    ++frame;

    w.Draw(engine_, fit);
    // `frame` already counts the frame just drawn. Closing the window early still saves a picture.
    if (screenshot && (frame >= frames || !open)) {
      std::string error;
      if (!w.Save(*options.screenshot, error)) {
        std::fprintf(stderr, "spoolrun: %s\n", error.c_str());
        status = 1;
      }
      open = false;
    }
    SDL_GL_SwapWindow(w.sdl);

    // The wait is measured from the start of the turn, so work and swap time count towards it: at
    // 60 frames a second it wakes 16.7 ms after `start`, or at once if the turn took longer.
    const int target = engine_.time().targetFrameRate;
    if (!screenshot && target > 0)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / target)));
  }
  // The engine quits while the window and its GL context still exist.
  engine_.Quit();
  return status;
}

}  // namespace sr
