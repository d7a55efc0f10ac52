#include "house/layering_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <string_view>
#include <system_error>

namespace sr::house {

namespace {

namespace fs = std::filesystem;

// The layers from the bottom up. The game's six folders are one layer: their managers call each
// other by design.
enum class Layer { kPlatform, kGame, kContent, kEditor, kFrontend, kWeb, kApps, kOther };

constexpr std::array<std::string_view, 6> kGameFolders = {"framework", "player",     "track",
                                                          "fashion",   "economy_ui", "scenery"};

Layer LayerOf(const fs::path& relative) {
  const auto first =
      relative.begin() == relative.end() ? std::string() : relative.begin()->string();
  if (first == "platform") return Layer::kPlatform;
  if (std::find(kGameFolders.begin(), kGameFolders.end(), first) != kGameFolders.end())
    return Layer::kGame;
  if (first == "content") return Layer::kContent;
  if (first == "editor") return Layer::kEditor;
  if (first == "frontend") return Layer::kFrontend;
  if (first == "web") return Layer::kWeb;
  if (first == "apps") return Layer::kApps;
  return Layer::kOther;
}

const char* NameOf(Layer layer) {
  switch (layer) {
    case Layer::kPlatform:
      return "the engine (platform/)";
    case Layer::kGame:
      return "the game";
    case Layer::kContent:
      return "content/";
    case Layer::kEditor:
      return "editor/";
    case Layer::kFrontend:
      return "frontend/";
    case Layer::kWeb:
      return "web/";
    case Layer::kApps:
      return "apps/";
    case Layer::kOther:
      break;
  }
  return "src/";
}

// Which layers a file of `from` may include. The engine and the game include nothing above them.
// The frontend reads the scene and writes input: it sees the game only through the engine's
// objects and their render, UI and animation data, so it includes the engine and itself, never
// a game, content or command header. The editor's logic works on content and draws nothing, so it
// sees what content sees and content itself. The web host builds the game and draws it through
// the frontend; the command line runs either host's parts, but never the browser's.
bool MayInclude(Layer from, Layer to) {
  if (to == Layer::kOther || from == Layer::kOther) return true;
  switch (from) {
    case Layer::kPlatform:
      return to == Layer::kPlatform;
    case Layer::kGame:
      return to == Layer::kPlatform || to == Layer::kGame;
    case Layer::kContent:
      return to <= Layer::kContent;
    case Layer::kEditor:
      return to <= Layer::kEditor;
    case Layer::kFrontend:
      return to == Layer::kPlatform || to == Layer::kFrontend;
    case Layer::kWeb:
      return to != Layer::kApps;
    case Layer::kApps:
      return to != Layer::kWeb;
    case Layer::kOther:
      break;
  }
  return true;
}

// Libraries a layer must not see at all: windows, GL, the UI toolkit and the browser belong to
// the hosts, SQLite to the engine's store.
bool IsHostLibrary(std::string_view header) {
  constexpr std::array<std::string_view, 7> prefixes = {"SDL",       "GL/",        "GLES", "imgui",
                                                        "backends/", "emscripten", "stb_"};
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view p) { return header.starts_with(p); });
}

std::string SystemRule(Layer from, const fs::path& file, std::string_view header) {
  const bool below = from == Layer::kPlatform || from == Layer::kGame || from == Layer::kContent ||
                     from == Layer::kEditor;
  if (below && IsHostLibrary(header))
    return std::string(NameOf(from)) +
           " knows nothing of windows, GL, the UI toolkit or the browser";
  if (header == "sqlite3.h" && !file.generic_string().starts_with("platform/storage/"))
    return "only the engine's settings store (platform/storage/) uses SQLite";
  return {};
}

bool IsSource(const fs::path& file) {
  const auto ext = file.extension();
  return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc" || ext == ".inl";
}

// A quoted include names a file beside the includer first, then one under src/; a header found
// in neither comes from a library.
std::optional<fs::path> Resolve(const fs::path& srcRoot, const fs::path& relativeFile,
                                const std::string& include) {
  std::error_code ec;
  for (const auto& candidate : {(relativeFile.parent_path() / include).lexically_normal(),
                                fs::path(include).lexically_normal()}) {
    if (candidate.empty() || *candidate.begin() == "..") continue;
    if (fs::is_regular_file(srcRoot / candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void CheckFile(const fs::path& srcRoot, const fs::path& relative,
               std::vector<LayeringViolation>& out) {
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  const Layer from = LayerOf(relative);
  if (from == Layer::kOther) return;
  std::ifstream in(srcRoot / relative);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    if (!std::regex_search(text, m, directive)) continue;
    const std::string include = m[2];
    std::string rule;
    const auto target = m[1] == "\"" ? Resolve(srcRoot, relative, include) : std::nullopt;
    if (target) {
      const Layer to = LayerOf(*target);
      if (!MayInclude(from, to))
        rule = std::string(NameOf(from)) + " may not include " + NameOf(to);
    } else {
      rule = SystemRule(from, relative, include);
    }
    if (!rule.empty()) out.push_back({relative, line, include, rule});
  }
}

}  // namespace

std::vector<LayeringViolation> CheckLayering(const fs::path& srcRoot) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
    if (entry.is_regular_file() && IsSource(entry.path()))
      files.push_back(entry.path().lexically_relative(srcRoot));
  }
  std::sort(files.begin(), files.end());
  std::vector<LayeringViolation> violations;
  for (const auto& file : files) CheckFile(srcRoot, file, violations);
  return violations;
}

int RunLayeringCheck(const fs::path& srcRoot, std::ostream& out) {
  std::error_code ec;
  if (!fs::is_directory(srcRoot, ec)) {
    out << "layering: " << srcRoot.string() << " is not a folder\n";
    return 2;
  }
  const auto violations = CheckLayering(srcRoot);
  for (const auto& v : violations)
    out << v.file.string() << ":" << v.line << ": includes \"" << v.include << "\": " << v.rule
        << "\n";
  if (violations.empty()) {
    out << "layering: every include under " << srcRoot.string() << " points down\n";
    return 0;
  }
  out << "layering: " << violations.size() << " include(s) break the layers\n";
  return 1;
}

}  // namespace sr::house
