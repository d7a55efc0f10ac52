/*
 * Adds the HUD and panel fonts to ImGui's atlas from fixed system paths, taking the first usable
 * file of each list and ImGui's built-in font if there is none. The HUD font also gets the game's
 * icons merged in, so one font draws both.
 */
#include "frontend/hud/hud_font.h"

#include <array>
#include <filesystem>
#include <system_error>

#include <imgui.h>

#include "platform/ui/icons.h"

namespace sr {

namespace {

constexpr std::array kTextFonts{"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
constexpr const char* kPanelFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kPanelFontSize = 15;
constexpr std::array kIconFonts{"/usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf",
                                "/usr/share/fonts/opentype/font-awesome/FontAwesome.otf"};

// Asked before loading because ImGui asserts on a font file it cannot open. The error code makes a
// failed lookup count as absent instead of throwing.
bool Exists(const char* file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

ImFont* LoadHudFont(ImGuiIO& io) {
  ImFont* font = nullptr;
  for (const char* file : kTextFonts)
    if (Exists(file) && (font = io.Fonts->AddFontFromFileTTF(file, kHudFontSize))) break;
  if (!font) return io.Fonts->AddFontDefault();

  // Only the icons the game uses: the whole icon set would make the atlas several times larger.
  static const ImVector<ImWchar> ranges = [] {
    ImFontGlyphRangesBuilder builder;
    for (const unsigned c : icons::kCodePoints) builder.AddChar(static_cast<ImWchar>(c));
    ImVector<ImWchar> built;
    builder.BuildRanges(&built);
    return built;
  }();
  ImFontConfig merge;
  // Merging adds to the font loaded just before, so the text font has to come first.
  merge.MergeMode = true;
  merge.GlyphMinAdvanceX = kHudFontSize;
  for (const char* file : kIconFonts)
    if (Exists(file) &&
        io.Fonts->AddFontFromFileTTF(file, kHudFontSize * 0.9f, &merge, ranges.Data))
      break;
  return font;
}

ImFont* LoadPanelFont(ImGuiIO& io) {
  ImFont* font =
      Exists(kPanelFont) ? io.Fonts->AddFontFromFileTTF(kPanelFont, kPanelFontSize) : nullptr;
  return font ? font : io.Fonts->AddFontDefault();
}

}  // namespace sr
