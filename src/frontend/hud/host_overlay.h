// Paints the desktop host's own layer over the HUD with Dear ImGui draw lists: the keyboard focus
// ring, a line of controls while the start control shows, the pause panel, and the dev overlay.
#pragma once

#include <string>

#include "frontend/hud/desktop_controls.h"
#include "frontend/draw/screen_fit.h"

struct ImDrawList;
struct ImFont;

namespace sr {

class HostOverlay {
 public:
  explicit HostOverlay(ImFont* font) : font_(font) {}

  void Draw(ImDrawList& list, const DesktopControls& controls, const ScreenFit& fit) const;
  // Top-left lines of small text (frame time, frame rate, stored counters), one per line.
  void DrawDevLines(ImDrawList& list, const std::string& lines, const ScreenFit& fit) const;

 private:
  void DrawPausePanel(ImDrawList& list, const DesktopControls& controls,
                      const ScreenFit& fit) const;
  void Centred(ImDrawList& list, const char* text, float size, LayoutRect::Rect box,
               const ScreenFit& fit, unsigned colour) const;

  ImFont* font_;
};

}  // namespace sr
