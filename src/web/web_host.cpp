#include "web/web_host.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "frontend/hud/desktop_controls.h"
#include "frontend/draw/game_view.h"
#include "frontend/hud/host_overlay.h"
#include "frontend/hud/hud_font.h"
#include "frontend/draw/screen_fit.h"
#include "platform/core/engine.h"
#include "platform/services/scoped_service.h"
#include "platform/services/sound_service.h"
#include "web/render_scale.h"
#include "web/touch_input.h"

namespace sr {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
// A page in the background gets no frames; coming back is not a leap in game time.
constexpr float kLongestFrame = 0.25f;
// Multisampling costs per drawn pixel: it is on only where a CSS pixel gets fewer device pixels
// than this, where edges show their steps.
constexpr double kAntialiasBelow = 2;

struct KeyName {
  const char* code;  // KeyboardEvent.code
  Key key;
};
constexpr KeyName kKeys[] = {
    {"Space", Key::Space},
    {"Enter", Key::Return},
    {"NumpadEnter", Key::Return},
    {"Escape", Key::Escape},
    {"ArrowLeft", Key::LeftArrow},
    {"ArrowRight", Key::RightArrow},
    {"ArrowUp", Key::UpArrow},
    {"ArrowDown", Key::DownArrow},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftControl},
};

// The game's key for a KeyboardEvent.code ("KeyA", "Digit7", "ArrowLeft", ...).
std::optional<Key> KeyOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Alpha0) + (code[5] - '0'));
  for (const KeyName& k : kKeys)
    if (code == k.code) return k.key;
  return std::nullopt;
}

// clang-format off
// The page's safe-area insets in CSS pixels (top, right, bottom, left), kept by the page.
EM_JS(void, ReadInsets, (float* out), {
  const insets = (window.spoolrun && window.spoolrun.insets) || [0, 0, 0, 0];
  for (let i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = insets[i] || 0;
});
// Full screen follows the pause panel's choice; browsers allow the change only inside a gesture.
EM_JS(void, ApplyFullScreen, (int on), {
  const now = !!document.fullscreenElement;
  if (on && !now && document.documentElement.requestFullscreen)
    document.documentElement.requestFullscreen().catch(() => {});
  else if (!on && now) document.exitFullscreen().catch(() => {});
});
// A page cannot close its tab: quitting leaves full screen and goes back to the page before.
EM_JS(void, LeavePage, (), {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  if (history.length > 1) history.back();
});
// clang-format on

}  // namespace

struct WebHost::Page {
  Engine* engine = nullptr;
  std::string canvas;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  bool imgui = false, imguiGl = false;
  ImFont* font = nullptr;
  bool lost = false;  // the browser took the GPU context away (phones do in the background)
  Vec2 css{1, 1};     // canvas size in CSS pixels: the window points of the screen fit
  ScreenFit::Insets insets;
  double pixelRatio = 1;
  RenderScale renderScale;
  bool keyboard = false;      // a key was pressed: the keyboard's hints and focus ring show
  int width = 1, height = 1;  // drawing buffer in device pixels
  double lastFrame = -1;      // ms

  std::unique_ptr<GameView> game;
  std::optional<ScopedService<FeedbackService>> useFeedback;  // the game view's, while it lives
  TouchInput touch;
  std::optional<DesktopControls> controls;  // keys and mouse, over the game view's HUD

  // The ImGui GL backend shuts down while both the ImGui context and the GL context still exist.
  // The flags and the handle record how far Open got, so a page that failed halfway skips the
  // steps that were never reached.
  ~Page() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imgui) ImGui::DestroyContext();
    if (context > 0) emscripten_webgl_destroy_context(context);
  }

  [[nodiscard]] ScreenFit Fit() const { return ScreenFit(css, insets); }

  // The GL objects of the game view and of Dear ImGui: made at the start, and again when the
  // browser gives a lost context back.
  bool MakeGlObjects(std::string& error) {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    imguiGl = false;
    useFeedback.reset();
    controls.reset();
    game.reset();
    // Deleting the lost context's objects leaves errors behind that would fail the new upload.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    game = std::make_unique<GameView>();
    if (!game->Init(GlslDialect::Es300, font, error)) return false;
    useFeedback.emplace(game->feedback());
    controls.emplace(*engine, game->hud(), DesktopControls::Mode::Player);
    controls->OnClick([](Button&) { Sounds().Play(DesktopControls::kClickSound); });
    imguiGl = ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!imguiGl) error = "Dear ImGui could not start on WebGL2";
    return imguiGl;
  }

  // Follows the page: the canvas's CSS size (orientation changes resize it) times the pixel ratio
  // of the render scale, and the safe-area insets.
  void Resize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas.c_str(), &w, &h);
    pixelRatio = std::max(renderScale.PixelRatio(emscripten_get_device_pixel_ratio()), 0.25);
    float in[4];
    ReadInsets(in);
    insets = {in[0], in[1], in[2], in[3]};
    css = {static_cast<float>(std::max(w, 1.0)), static_cast<float>(std::max(h, 1.0))};
    const int pw = std::max(1, static_cast<int>(std::lround(w * pixelRatio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * pixelRatio)));
    if (pw != width || ph != height) {
      width = pw;
      height = ph;
      emscripten_set_canvas_element_size(canvas.c_str(), width, height);
    }
  }

  void Draw(const ScreenFit& fit, float seconds) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {css.x, css.y};
    const auto ratio = static_cast<float>(pixelRatio);
    io.DisplayFramebufferScale = {ratio, ratio};
    io.DeltaTime = seconds > 0 ? seconds : kFixedFrame;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    game->Draw(engine->scene(), fit, {static_cast<float>(width), static_cast<float>(height)},
               seconds, list);
    if (controls && (keyboard || controls->paused())) HostOverlay(font).Draw(list, *controls, fit);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
};

namespace {

// Event positions count in CSS pixels from the canvas's corner, the unit the fit was built from,
// so the pixel ratio must not be applied here.
Vec2 At(const ScreenFit& fit, long x, long y) {
  return fit.ToScreen({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace

WebHost::WebHost(Engine& engine, std::string canvas, std::function<void(float)> afterFrame,
                 std::function<void()> hidden)
    : engine_(engine),
      afterFrame_(std::move(afterFrame)),
      hidden_(std::move(hidden)),
      page_(std::make_unique<Page>()) {
  page_->engine = &engine_;
  page_->canvas = std::move(canvas);
}

WebHost::~WebHost() {
  // The callbacks hold `this`, so they go before the page does. The call removes every HTML5
  // handler of the module, not just this host's.
  emscripten_html5_remove_all_event_listeners();
}

bool WebHost::Open(std::string& error) {
  Page& p = *page_;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = false;
  attributes.depth = true;
  attributes.antialias =
      p.renderScale.PixelRatio(emscripten_get_device_pixel_ratio()) < kAntialiasBelow;
  p.context = emscripten_webgl_create_context(p.canvas.c_str(), &attributes);
  if (p.context <= 0) {
    error = "this browser has no WebGL2";
    return false;
  }
  emscripten_webgl_make_context_current(p.context);
  p.Resize();

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  p.imgui = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  p.font = LoadHudFont(io);
  if (!p.MakeGlObjects(error)) return false;

  const char* canvas = p.canvas.c_str();
  // Saying the loss is handled lets the browser give the context back; its objects are then gone.
  emscripten_set_webglcontextlost_callback(canvas, this, EM_TRUE,
                                           [](int, const void*, void* self) -> EM_BOOL {
                                             static_cast<WebHost*>(self)->page_->lost = true;
                                             return EM_TRUE;
                                           });
  emscripten_set_webglcontextrestored_callback(
      canvas, this, EM_TRUE, [](int, const void*, void* self) -> EM_BOOL {
        Page& page = *static_cast<WebHost*>(self)->page_;
        std::string why;
        page.lost = !page.MakeGlObjects(why);
        if (page.lost) std::fprintf(stderr, "spoolrun: cannot draw again: %s\n", why.c_str());
        return EM_TRUE;
      });
  // Fingers steer and tap; while the game is paused they press the pause panel's items.
  auto onTouch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    auto& host = *static_cast<WebHost*>(self);
    Page& page = *host.page_;
    if (!page.controls) return EM_TRUE;
    const ScreenFit fit = page.Fit();
    Input& input = host.engine_.input();
    DesktopControls& controls = *page.controls;
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const Vec2 at = At(fit, t.targetX, t.targetY);
      const int finger = static_cast<int>(t.identifier);
      if (controls.paused()) {
        page.touch.Cancel(input);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) controls.MouseDown(at);
        if (type == EMSCRIPTEN_EVENT_TOUCHEND) controls.MouseUp(at);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        page.touch.Down(finger, at, page.game->hud(), input);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        page.touch.Move(finger, at);
      } else if (type == EMSCRIPTEN_EVENT_TOUCHEND) {
        page.touch.Up(finger, at, page.game->hud(), input);
      } else {
        page.touch.Cancel(input);
      }
    }
    ApplyFullScreen(controls.fullScreen() ? 1 : 0);
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
  };
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);

  // The mouse of a desktop browser is the window program's mouse.
  auto onMouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
    Page& page = *static_cast<WebHost*>(self)->page_;
    if (!page.controls) return EM_TRUE;
    const Vec2 at = At(page.Fit(), e->targetX, e->targetY);
    DesktopControls& controls = *page.controls;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
      controls.MouseMove(at);
    else if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN)
      controls.MouseDown(at);
    else if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEUP)
      controls.MouseUp(at);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) ApplyFullScreen(controls.fullScreen() ? 1 : 0);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, onMouse);

  // The keys of the window program; others (the browser's own) pass on.
  auto onKey = [](int type, const EmscriptenKeyboardEvent* e, void* self) -> EM_BOOL {
    Page& page = *static_cast<WebHost*>(self)->page_;
    const std::optional<Key> key = KeyOf(e->code);
    if (!key || !page.controls) return EM_FALSE;
    if (e->repeat) return EM_TRUE;
    page.keyboard = true;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN)
      page.controls->KeyDown(*key);
    else
      page.controls->KeyUp(*key);
    ApplyFullScreen(page.controls->fullScreen() ? 1 : 0);
    return EM_TRUE;
  };
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKey);

  auto onVisibility = [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
    auto& host = *static_cast<WebHost*>(self);
    if (!e->hidden) return EM_FALSE;
    // A hidden page gets no frames and may be closed without another: the touch ends, the game
    // pauses as the window program's does when it loses focus.
    host.page_->touch.Cancel(host.engine_.input());
    if (host.page_->controls) host.page_->controls->FocusLost();
    if (host.hidden_) host.hidden_();
    return EM_FALSE;
  };
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
  return true;
}

void WebHost::Start() {
  // A rate of 0 ties the loop to requestAnimationFrame, and the false flag makes this call return,
  // so the caller's code after Start still runs.
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebHost*>(self)->Frame(); }, this, 0,
                               EM_FALSE);
}

bool WebHost::BeforeFrame() {
  Page& p = *page_;
  const ScreenFit fit = p.Fit();
  engine_.screen = {static_cast<int>(fit.screen().x), static_cast<int>(fit.screen().y)};
  if (!p.controls) return true;
  const bool run = p.controls->BeforeFrame(fit.screen());
  if (p.controls->TakeQuit()) LeavePage();
  if (run) p.touch.BeforeFrame(engine_.input());
  return run;
}

void WebHost::Frame() {
  Page& p = *page_;
  const double now = emscripten_get_now();
  if (hold_ && hold_()) {
    p.lastFrame = now;  // the wait is no leap in game time
    return;
  }
  const double real = p.lastFrame < 0 ? kFixedFrame : (now - p.lastFrame) / 1000.0;
  const float seconds = std::clamp(static_cast<float>(real), 0.0f, kLongestFrame);
  p.lastFrame = now;
  p.renderScale.AddFrame(real);
  p.Resize();
  const ScreenFit fit = p.Fit();
  if (BeforeFrame()) engine_.RunFrame(seconds);
  if (!p.lost && !(hold_ && hold_())) {
    p.Draw(fit, seconds);
    drawnFrame_ = engine_.time().frameCount;
  }
  if (afterFrame_) afterFrame_(seconds);
}

void WebHost::Advance(int frames) {
  for (int i = 0; i < frames; ++i) {
    if (!BeforeFrame()) return;
    engine_.RunFrame(kFixedFrame);
    if (afterFrame_) afterFrame_(kFixedFrame);
  }
}

double WebHost::TimeDraws(int frames) {
  Page& p = *page_;
  p.Resize();
  const ScreenFit fit = p.Fit();
  unsigned char pixel[4];
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) p.Draw(fit, kFixedFrame);
  // Reading a pixel waits until the GPU has finished every frame.
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return (emscripten_get_now() - start) / std::max(frames, 1);
}

void WebHost::UseRenderScale(bool on) {
  page_->renderScale.Enable(on);
  page_->Resize();
}

double WebHost::pixelRatio() const {
  return page_->pixelRatio;
}

bool WebHost::paused() const {
  return page_->controls && page_->controls->paused();
}

}  // namespace sr
