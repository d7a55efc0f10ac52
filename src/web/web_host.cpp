#include "web/web_host.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "frontend/game_view.h"
#include "frontend/hud_font.h"
#include "frontend/screen_fit.h"
#include "platform/core/engine.h"
#include "platform/services/scoped_service.h"
#include "web/touch_input.h"

namespace sr {

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
// A page in the background gets no frames; coming back is not a leap in game time.
constexpr float kLongestFrame = 0.25f;

}  // namespace

struct WebHost::Page {
  std::string canvas;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  bool imgui = false, imguiGl = false;
  ImFont* font = nullptr;
  bool lost = false;  // the browser took the GPU context away (phones do in the background)
  Vec2 css{1, 1};     // canvas size in CSS pixels: the window points of the screen fit
  double pixelRatio = 1;
  int width = 1, height = 1;  // drawing buffer in device pixels
  double lastFrame = -1;      // ms

  std::unique_ptr<GameView> game;
  std::optional<ScopedService<FeedbackService>> useFeedback;  // the game view's, while it lives
  TouchInput touch;

  ~Page() {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imgui) ImGui::DestroyContext();
    if (context > 0) emscripten_webgl_destroy_context(context);
  }

  [[nodiscard]] ScreenFit Fit() const { return ScreenFit(css); }

  // The GL objects of the game view and of Dear ImGui: made at the start, and again when the
  // browser gives a lost context back.
  bool MakeGlObjects(std::string& error) {
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    imguiGl = false;
    useFeedback.reset();
    game.reset();
    // Deleting the lost context's objects leaves errors behind that would fail the new upload.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    game = std::make_unique<GameView>();
    if (!game->Init(GlslDialect::Es300, font, error)) return false;
    useFeedback.emplace(game->feedback());
    imguiGl = ImGui_ImplOpenGL3_Init("#version 300 es");
    if (!imguiGl) error = "Dear ImGui could not start on WebGL2";
    return imguiGl;
  }

  // Follows the page: the canvas's CSS size (orientation changes resize it) times the pixel ratio.
  void Resize() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(canvas.c_str(), &w, &h);
    pixelRatio = std::max(emscripten_get_device_pixel_ratio(), 0.5);
    css = {static_cast<float>(std::max(w, 1.0)), static_cast<float>(std::max(h, 1.0))};
    const int pw = std::max(1, static_cast<int>(std::lround(w * pixelRatio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * pixelRatio)));
    if (pw != width || ph != height) {
      width = pw;
      height = ph;
      emscripten_set_canvas_element_size(canvas.c_str(), width, height);
    }
  }

  void Draw(Engine& engine, const ScreenFit& fit, float seconds) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {css.x, css.y};
    const auto ratio = static_cast<float>(pixelRatio);
    io.DisplayFramebufferScale = {ratio, ratio};
    io.DeltaTime = seconds > 0 ? seconds : kFixedFrame;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    game->Draw(engine.scene(), fit, {static_cast<float>(width), static_cast<float>(height)},
               seconds, *ImGui::GetBackgroundDrawList());
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
  }
};

namespace {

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
  page_->canvas = std::move(canvas);
}

WebHost::~WebHost() {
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
  attributes.antialias = true;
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
  auto onTouch = [](int type, const EmscriptenTouchEvent* e, void* self) -> EM_BOOL {
    auto& host = *static_cast<WebHost*>(self);
    Page& page = *host.page_;
    const ScreenFit fit = page.Fit();
    Input& input = host.engine_.input();
    for (int i = 0; i < e->numTouches; ++i) {
      const EmscriptenTouchPoint& t = e->touches[i];
      if (!t.isChanged) continue;
      const Vec2 at = At(fit, t.targetX, t.targetY);
      const int finger = static_cast<int>(t.identifier);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART)
        page.touch.Down(finger, at, page.game->hud(), input);
      else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE)
        page.touch.Move(finger, at);
      else if (type == EMSCRIPTEN_EVENT_TOUCHEND)
        page.touch.Up(finger, at, page.game->hud(), input);
      else
        page.touch.Cancel(input);
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
  };
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, onTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, onTouch);

  auto onMouse = [](int type, const EmscriptenMouseEvent* e, void* self) -> EM_BOOL {
    auto& host = *static_cast<WebHost*>(self);
    Page& page = *host.page_;
    const Vec2 at = At(page.Fit(), e->targetX, e->targetY);
    Input& input = host.engine_.input();
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE)
      page.touch.Move(TouchInput::kMouse, at);
    else if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEDOWN)
      page.touch.Down(TouchInput::kMouse, at, page.game->hud(), input);
    else if (e->button == 0 && type == EMSCRIPTEN_EVENT_MOUSEUP)
      page.touch.Up(TouchInput::kMouse, at, page.game->hud(), input);
    return EM_TRUE;
  };
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, onMouse);
  emscripten_set_mouseup_callback(canvas, this, EM_TRUE, onMouse);

  auto onVisibility = [](int, const EmscriptenVisibilityChangeEvent* e, void* self) -> EM_BOOL {
    auto& host = *static_cast<WebHost*>(self);
    if (!e->hidden) return EM_FALSE;
    // A hidden page gets no frames and may be closed without another: the touch ends.
    host.page_->touch.Cancel(host.engine_.input());
    if (host.hidden_) host.hidden_();
    return EM_FALSE;
  };
  emscripten_set_visibilitychange_callback(this, EM_TRUE, onVisibility);
  return true;
}

void WebHost::Start() {
  emscripten_set_main_loop_arg([](void* self) { static_cast<WebHost*>(self)->Frame(); }, this, 0,
                               EM_FALSE);
}

void WebHost::Frame() {
  Page& p = *page_;
  const double now = emscripten_get_now();
  if (hold_ && hold_()) {
    p.lastFrame = now;  // the wait is no leap in game time
    return;
  }
  const float seconds =
      p.lastFrame < 0
          ? kFixedFrame
          : std::clamp(static_cast<float>((now - p.lastFrame) / 1000.0), 0.0f, kLongestFrame);
  p.lastFrame = now;
  p.Resize();
  const ScreenFit fit = p.Fit();
  engine_.screen = {static_cast<int>(fit.screen().x), static_cast<int>(fit.screen().y)};
  p.touch.BeforeFrame(engine_.input());
  engine_.RunFrame(seconds);
  if (!p.lost && !(hold_ && hold_())) {
    p.Draw(engine_, fit, seconds);
    drawnFrame_ = engine_.time().frameCount;
  }
  if (afterFrame_) afterFrame_(seconds);
}

void WebHost::Advance(int frames) {
  Page& p = *page_;
  for (int i = 0; i < frames; ++i) {
    p.touch.BeforeFrame(engine_.input());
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
  for (int i = 0; i < frames; ++i) p.Draw(engine_, fit, kFixedFrame);
  // Reading a pixel waits until the GPU has finished every frame.
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return (emscripten_get_now() - start) / std::max(frames, 1);
}

}  // namespace sr
