#include "desktop/desktop_host.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <stb_image_write.h>

#include "frontend/hud/desktop_controls.h"
#include "frontend/draw/game_view.h"
#include "frontend/draw/gl_api.h"
#include "frontend/hud/host_overlay.h"
#include "desktop/host_tool.h"
#include "frontend/hud/hud_font.h"
#include "frontend/draw/screen_fit.h"
#include "desktop/window_audio.h"
#include "desktop/window_size.h"
#include "platform/core/engine.h"
#include "platform/core/input_recording.h"
#include "platform/services/scoped_service.h"
#include "platform/ui/button.h"

namespace sr {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
constexpr long kFramesBeforeInput = 2;
constexpr long kScriptedTap = 30;       // screenshot runs: the start screen has settled by then
constexpr float kDevLinesEvery = 0.5f;  // seconds between refreshes of the dev overlay
// A stall (window dragged, debugger) is not a leap in game time.
constexpr float kLongestFrame = 0.25f;

struct KeyName {
  SDL_Keycode code;
  Key key;
};
constexpr std::array<KeyName, 11> kOtherKeys{{{SDLK_SPACE, Key::Space},
                                              {SDLK_RETURN, Key::Return},
                                              {SDLK_KP_ENTER, Key::Return},
                                              {SDLK_ESCAPE, Key::Escape},
                                              {SDLK_LSHIFT, Key::LeftShift},
                                              {SDLK_RSHIFT, Key::RightShift},
                                              {SDLK_LCTRL, Key::LeftControl},
                                              {SDLK_LEFT, Key::LeftArrow},
                                              {SDLK_RIGHT, Key::RightArrow},
                                              {SDLK_UP, Key::UpArrow},
                                              {SDLK_DOWN, Key::DownArrow}}};

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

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

// The dev overlay's figures: work time per frame (events, game frame, drawing) and frames per
// second, averaged over half a second, then the stored counters.
class FrameMeter {
 public:
  void Add(std::chrono::steady_clock::duration work,
           const std::function<std::string()>& storedCounters, std::string& lines) {
    work_ += work;
    ++frames_;
    const auto now = std::chrono::steady_clock::now();
    const float seconds = std::chrono::duration<float>(now - since_).count();
    if (seconds < kDevLinesEvery) return;
    char text[96];
    std::snprintf(text, sizeof text, "frame %.2f ms\n%.0f fps\n",
                  std::chrono::duration<double, std::milli>(work_).count() / frames_,
                  static_cast<double>(frames_) / static_cast<double>(seconds));
    lines = text;
    if (storedCounters) lines += storedCounters();
    work_ = {};
    frames_ = 0;
    since_ = now;
  }

 private:
  std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::duration work_{};
  long frames_ = 0;
};

}  // namespace

struct DesktopHost::Window {
  SDL_Window* sdl = nullptr;
  SDL_GLContext context = nullptr;
  bool video = false, imgui = false, imguiSdl = false, imguiGl = false;
  std::unique_ptr<GameView> view;
  ImFont* font = nullptr;

  std::string devLines;  // dev mode: what the overlay shows
  bool fullScreen = false, covering = false;
  SDL_Rect windowed{0, 0, 0, 0};
  std::vector<unsigned char> pixels;

  ~Window() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imgui) ImGui::DestroyContext();
    view.reset();  // its GL objects go while the context still lives
    if (context) SDL_GL_DeleteContext(context);
    if (sdl) SDL_DestroyWindow(sdl);
    if (video) SDL_Quit();  // also lets go of the session bus SDL opened
  }

  [[nodiscard]] ScreenFit Fit() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdl, &w, &h);
    return ScreenFit({static_cast<float>(w), static_cast<float>(h)});
  }

  // Drains the window's events into the controls; false once the window should close. Scripted
  // screenshot runs do not pause when the window loses focus.
  bool Poll(DesktopControls& controls, const ScreenFit& fit, bool scripted, HostTool* tool) {
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type != SDL_QUIT && tool && tool->Event(e, fit)) continue;
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
          if (!scripted && (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                            e.window.event == SDL_WINDOWEVENT_MINIMIZED))
            controls.FocusLost();
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          if (e.key.repeat) break;
          const bool down = e.type == SDL_KEYDOWN;
          Key key;
          if (e.key.keysym.sym == SDLK_F11) {
            if (down) controls.ToggleFullScreen();
          } else if (KeyOf(e.key.keysym.sym, key)) {
            if (down)
              controls.KeyDown(key);
            else
              controls.KeyUp(key);
          }
          break;
        }
        case SDL_MOUSEMOTION:
          controls.MouseMove(
              fit.ToScreen({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}));
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT)
            controls.MouseDown(
                fit.ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT)
            controls.MouseUp(
                fit.ToScreen({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}));
          break;
        default:
          break;
      }
    }
    return open && !controls.quitRequested() && !(tool && tool->quitRequested());
  }

  // Full screen: as the window system gives it, or a borderless window over the display.
  void ApplyFullScreen(bool on) {
    if (on == fullScreen) return;
    fullScreen = on;
    if (on) {
      SDL_GetWindowPosition(sdl, &windowed.x, &windowed.y);
      SDL_GetWindowSize(sdl, &windowed.w, &windowed.h);
      if (WithoutWindowManager()) {
        CoverDisplay();
      } else {
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP);
      }
    } else if (covering) {
      covering = false;
      SDL_SetWindowBordered(sdl, SDL_TRUE);
      SDL_SetWindowSize(sdl, windowed.w, windowed.h);
      SDL_SetWindowPosition(sdl, windowed.x, windowed.y);
    } else {
      SDL_SetWindowFullscreen(sdl, 0);
    }
  }

  // On X the host covers the display itself: a full-screen request needs a window manager to
  // carry it out, and without one the picture would stay at the old size for good.
  static bool WithoutWindowManager() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::string(driver) == "x11";
  }

  void CoverDisplay() {
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(sdl), &display) != 0) return;
    SDL_SetWindowBordered(sdl, SDL_FALSE);
    SDL_SetWindowPosition(sdl, display.x, display.y);
    SDL_SetWindowSize(sdl, display.w, display.h);
    SDL_RaiseWindow(sdl);
    covering = true;
  }

  void Draw(Engine& engine, const DesktopControls& controls, const ScreenFit& fit, float seconds,
            HostTool* tool) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    const Vec2 drawable{static_cast<float>(width), static_cast<float>(height)};
    if (!tool || !tool->active()) {
      view->Draw(engine.scene(), fit, drawable, seconds, list);
      const HostOverlay overlay(font);
      overlay.Draw(list, controls, fit);
      if (controls.mode() == DesktopControls::Mode::Dev) overlay.DrawDevLines(list, devLines, fit);
    }
    if (tool) tool->Draw(engine, *view, fit, drawable, list);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }

  bool Save(const std::filesystem::path& path, std::string& error) {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdl, &width, &height);
    view->renderer().ReadPixels(width, height, pixels);
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), width * 3)) {
      error = "could not write the screenshot " + path.string();
      return false;
    }
    std::printf("spoolrun: wrote %s (%d x %d)\n", path.c_str(), width, height);
    return true;
  }
};

DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost() = default;

bool DesktopHost::Open(std::string& error, int windowWidth, int windowHeight) {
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

  WindowSize size = FirstWindowSize(540, 1000);
  if (SDL_Rect usable; SDL_GetDisplayUsableBounds(0, &usable) == 0)
    size = FirstWindowSize(usable.w, usable.h);
  if (windowWidth > 0 && windowHeight > 0) size = {windowWidth, windowHeight};
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const Uint32 flags =
      SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  // The renderer multisamples on its own where the GL is a real GPU.
  w->sdl = SDL_CreateWindow("Spoolrun", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                            size.height, flags);
  if (w->sdl) w->context = SDL_GL_CreateContext(w->sdl);
  if (!w->context) {
    error = std::string("no OpenGL 3.3 window: ") + SDL_GetError();
    return false;
  }
  SDL_GL_MakeCurrent(w->sdl, w->context);
  SDL_GL_SetSwapInterval(1);  // where the driver refuses, the frame-rate sleep still paces
  // The first frame shows at once, in the bands' colour; the fonts, the renderer and the game
  // are made while it is on screen.
  {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(w->sdl, &width, &height);
    glViewport(0, 0, width, height);
    glClearColor(GlRenderer::kBands.r, GlRenderer::kBands.g, GlRenderer::kBands.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_ShowWindow(w->sdl);
    SDL_GL_SwapWindow(w->sdl);
    if (startupMark) startupMark("first frame");
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  w->imgui = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  w->font = LoadHudFont(io);
  // Dear ImGui's own windows (a tool's panel) read in a plain font; the game's texts keep theirs.
  io.FontDefault = LoadPanelFont(io);
  w->view = std::make_unique<GameView>();
  if (!w->view->Init(GlslDialect::Desktop330, w->font, error)) return false;
  w->imguiSdl = ImGui_ImplSDL2_InitForOpenGL(w->sdl, w->context);
  w->imguiGl = ImGui_ImplOpenGL3_Init("#version 330 core");
  if (!w->imguiSdl || !w->imguiGl) {
    error = "Dear ImGui could not start on this window";
    return false;
  }
  window_ = std::move(w);
  return true;
}

int DesktopHost::Run(Engine& engine, const Options& options) {
  if (!window_) return 1;
  Window& w = *window_;
  DesktopControls controls(engine, w.view->hud(), options.mode, options.restartLevel);
  controls.OnClick([](Button&) { Sounds().Play(DesktopControls::kClickSound); });
  ScopedService useFeedback(w.view->feedback());
  WindowAudio sound{options.sounds};
  sound.Open();
  ScopedService useSounds(sound.audio);
  SDL_ShowWindow(w.sdl);
  SDL_RaiseWindow(w.sdl);
  // One picture drawn and never shown before the loop: the driver builds its shader variants and
  // Dear ImGui its device objects and font texture now, not in the first frame a player sees.
  w.Draw(engine, controls, w.Fit(), 0, nullptr);
  glFinish();

  using Clock = std::chrono::steady_clock;
  const bool screenshot = options.screenshot.has_value();
  const bool scripted = screenshot || options.scripted;
  const long frames = std::max(1L, options.frames);
  auto previous = Clock::now();
  bool ranLast = false;  // the frame before ran the game (not paused)
  bool gameShown = false;
  long frame = 0;
  int status = 0;
  FrameMeter meter;
  for (bool open = true; open;) {
    const auto start = Clock::now();
    const double startCpu = options.frameTimes ? ThreadSeconds() : 0;
    ScreenFit fit = w.Fit();
    HostTool* tool = options.tool;
    // The window shows before the game is made: what a player pressed meanwhile waits in the
    // queue until the game's first frames have built its start screen, and then counts.
    if (tool || frame >= kFramesBeforeInput) open = w.Poll(controls, fit, scripted, tool);
    const bool toolActive = tool && tool->active();
    if (scripted && !toolActive && (frame == kScriptedTap || frame == kScriptedTap + 1)) {
      const Vec2 centre = fit.screen() * 0.5f;
      if (frame == kScriptedTap)
        controls.MouseDown(centre);
      else
        controls.MouseUp(centre);
    }
    w.ApplyFullScreen(controls.fullScreen());

    fit = w.Fit();
    engine.screen = {static_cast<int>(fit.screen().x), static_cast<int>(fit.screen().y)};
    bool run = open && (toolActive || controls.BeforeFrame(fit.screen()));
    if (tool && open) run = tool->BeforeFrame(engine) && run;
    if (run) {
      float seconds = kFixedFrame;
      if (!scripted && ranLast)
        seconds = std::min(std::chrono::duration<float>(start - previous).count(), kLongestFrame);
      if (options.recording) options.recording->Capture(engine.input(), seconds, engine.screen);
      engine.RunFrame(seconds);
      ++frame;
      if (tool) tool->AfterFrame(engine);
      if (options.fault)
        if (const std::string why = options.fault(); !why.empty()) {
          std::fprintf(stderr, "spoolrun: %s\n", why.c_str());
          status = 1;
          break;
        }
    }
    // The sound follows the toggle every frame, paused or not; effects age on real time.
    const float real =
        std::min(std::chrono::duration<float>(start - previous).count(), kLongestFrame);
    sound.audio.Update(scripted ? kFixedFrame : real);
    ranLast = run;
    previous = start;
    if (!open && !scripted) break;

    w.Draw(engine, controls, fit, scripted ? kFixedFrame : real, tool);
    if (const auto wanted = tool ? tool->TakeScreenshotRequest() : std::nullopt) {
      std::string error;
      if (!w.Save(*wanted, error)) std::fprintf(stderr, "spoolrun: %s\n", error.c_str());
    }
    if (scripted && (frame >= frames || !open)) {
      std::string error;
      if (screenshot && !w.Save(*options.screenshot, error)) {
        std::fprintf(stderr, "spoolrun: %s\n", error.c_str());
        status = 1;
      }
      open = false;
    }
    const auto swap = Clock::now();
    const double workCpu = options.frameTimes ? ThreadSeconds() - startCpu : 0;
    SDL_GL_SwapWindow(w.sdl);
    if (ranLast && !gameShown) {
      gameShown = true;
      if (startupMark) startupMark("first game frame");
    }
    if (options.frameTimes)
      options.frameTimes->push_back({std::chrono::duration<double>(Clock::now() - start).count(),
                                     std::chrono::duration<double>(swap - start).count(), workCpu});
    if (scripted && options.done && options.done()) open = false;
    if (controls.mode() == DesktopControls::Mode::Dev)
      meter.Add(Clock::now() - start, options.storedCounters, w.devLines);

    const int target = engine.time().targetFrameRate;
    if (!scripted && target > 0)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(1.0 / target)));
  }
  // The window goes at once; the game's quit notification and teardown follow unseen.
  window_.reset();
  return status;
}

}  // namespace sr
