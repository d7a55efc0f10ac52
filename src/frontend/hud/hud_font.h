// Loads the HUD's font into Dear ImGui's atlas: a bold sans-serif for texts (DejaVu, Debian's
// fonts-dejavu-core) with the icon glyphs of platform/ui/icons.h merged in from Font Awesome
// (fonts-font-awesome) when it is installed; ImGui's own font when neither is.
#pragma once

struct ImFont;
struct ImGuiIO;

namespace sr {

// The size the glyphs are rasterised at: texts draw sharpest at or below it.
inline constexpr float kHudFontSize = 64;

ImFont* LoadHudFont(ImGuiIO& io);
// A plain font at the size of a tool's panel (the level editor's): DejaVu Sans where it is
// installed, else Dear ImGui's own.
ImFont* LoadPanelFont(ImGuiIO& io);

}  // namespace sr
