/*
 * Checks the includes of a source tree against a table of layers and prints the architecture page
 * from that same table, so rules and page cannot drift apart in the code. RunLayeringCheck reports
 * what CheckLayering finds; that walks the tree and gives each source file to CheckFile. There an
 * include that resolves to a file in the tree is judged by the two files' layers, and other
 * includes by the library rules. An empty rule text means the include is allowed.
 */
#include "house/layering_check.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <ostream>
#include <regex>
#include <span>
#include <string_view>
#include <system_error>

namespace sr::house {

namespace {

namespace fs = std::filesystem;

// Rows refer to one another by name, compared letter for letter, so renaming a layer means
// changing each mayInclude that lists it. A layer must also list itself, or its files could not
// include each other. Both arrays are full in at least one row and must grow before a longer list
// fits.
struct LayerRow {
  std::string_view name;                    // how other rows name it
  const char* title;                        // how messages name it
  std::array<std::string_view, 6> folders;  // under src/; unused places stay empty
  // Printed as one cell of a Markdown table, so it must hold no line break or vertical bar.
  std::string_view purpose;
  std::array<std::string_view, 7> mayInclude;  // rows, by name
  bool noHostLibraries;  // windows, GL, the UI toolkit and the browser stay out
};

// The layers from the bottom up: the folders under src/ each holds, what it is for, and which
// layers its files may include. The game's six folders are one layer: their managers call each
// other by design. docs/architecture.md is printed from this table.
constexpr std::array<LayerRow, 8> kLayers = {{
    {"engine",
     "the engine (platform/)",
     {"platform"},
     "our engine: objects and scenes, time, input, physics triggers, tweens, animation, render and "
     "UI data, text, the settings store and the haptics, analytics and app-event services; it "
     "knows nothing of the game",
     {"engine"},
     true},
    {"game",
     "the game",
     {"framework", "player", "track", "fashion", "economy_ui", "scenery"},
     "the game's rules, one library with a folder per subsystem; it knows nothing of content "
     "loading, windows, GL, audio or SQLite",
     {"engine", "game"},
     true},
    {"content",
     "content/",
     {"content"},
     "field tables (fields/), level elements (levels/), the scene's prefabs (prefabs/) and the "
     "checks (checks/); reads data/*.json and builds scenes of game behaviours",
     {"engine", "game", "content"},
     true},
    {"editor",
     "editor/",
     {"editor"},
     "the level editor's logic: documents, edit history, palette and value checks over content; it "
     "draws nothing",
     {"engine", "game", "content", "editor"},
     true},
    {"frontend",
     "frontend/",
     {"frontend"},
     "drawing (draw/), HUD and input (hud/) and sound (audio/) over the engine's scene, render, "
     "UI and animation data, for both hosts; it writes input and never sees game, content or "
     "command code",
     {"engine", "frontend"},
     false},
    {"desktop",
     "desktop/",
     {"desktop"},
     "the window host: SDL2's window, input and sound output around the frontend",
     {"engine", "frontend", "desktop"},
     false},
    {"web",
     "web/",
     {"web"},
     "the browser host: builds the game and draws it through the frontend",
     {"engine", "game", "content", "editor", "frontend", "web"},
     false},
    {"apps",
     "apps/",
     {"apps"},
     "the spoolrun command and the window program: each composes content, the game and a host, "
     "never the browser's",
     {"engine", "game", "content", "editor", "frontend", "desktop", "apps"},
     false},
}};

// The row of a file, by the folder it lies in (the longest folder that holds it); none for files
// outside every layer.
const LayerRow* LayerOf(const fs::path& relative) {
  const std::string path = relative.generic_string();
  const LayerRow* found = nullptr;
  std::size_t longest = 0;
  for (const LayerRow& row : kLayers)
    for (std::string_view folder : row.folders) {
      if (folder.empty() || folder.size() <= longest) continue;
      // The slash after the folder keeps \"web\" from claiming a path such as webtools/a.h. The
      // size test comes first so that the index is within the path.
      if (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/') {
        found = &row;
        longest = folder.size();
      }
    }
  return found;
}

const char* NameOf(const LayerRow* layer) {
  return layer ? layer->title : "src/";
}

bool MayInclude(const LayerRow* from, const LayerRow* to) {
  // A file outside every layer has no row and so no rule, whether it includes or is included.
  if (!from || !to) return true;
  return std::find(from->mayInclude.begin(), from->mayInclude.end(), to->name) !=
         from->mayInclude.end();
}

// Libraries a layer must not see at all: windows, GL, the UI toolkit and the browser belong to
// the hosts, SQLite to the engine's store.
bool IsHostLibrary(std::string_view header) {
  // Matched at the start of the header name, so \"SDL\" covers both SDL.h and SDL2/SDL.h.
  constexpr std::array<std::string_view, 7> prefixes = {"SDL",       "GL/",        "GLES", "imgui",
                                                        "backends/", "emscripten", "stb_"};
  return std::any_of(prefixes.begin(), prefixes.end(),
                     [&](std::string_view p) { return header.starts_with(p); });
}

// Returns the broken rule's message, or an empty string when the header is allowed. The SQLite
// rule binds every layer, including engine files outside platform/storage/, and expects the path
// relative to src/.
std::string SystemRule(const LayerRow* from, const fs::path& file, std::string_view header) {
  if (from && from->noHostLibraries && IsHostLibrary(header))
    return std::string(NameOf(from)) +
           " knows nothing of windows, GL, the UI toolkit or the browser";
  if (header == "sqlite3.h" && !file.generic_string().starts_with("platform/storage/"))
    return "only the engine's settings store (platform/storage/) uses SQLite";
  return {};
}

// "a", "a and b", "a, b and c".
std::string Listed(std::span<const std::string_view> items, std::string_view quote) {
  std::string out;
  // Unused places are not counted, so the last real item is known in advance. With three items, i
  // = 1 adds a comma and i = 2 adds \" and \", since 2 + 1 equals the count.
  std::size_t count = 0;
  for (std::string_view item : items)
    if (!item.empty()) ++count;
  std::size_t i = 0;
  for (std::string_view item : items) {
    if (item.empty()) continue;
    if (i > 0) out += i + 1 == count ? " and " : ", ";
    out.append(quote).append(item).append(quote);
    ++i;
  }
  return out;
}

// Files with other endings are passed over without a word, so a new kind of source file has to be
// added here to be checked.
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
    // After normalising, a leading \"..\" means the path climbs out of src/: ../../../x.h seen
    // from frontend/hud/ becomes ../x.h. Such a candidate is skipped, and the empty test must come
    // first because an empty path has no first part to read.
    if (candidate.empty() || *candidate.begin() == "..") continue;
    if (fs::is_regular_file(srcRoot / candidate, ec)) return candidate;
  }
  return std::nullopt;
}

void CheckFile(const fs::path& srcRoot, const fs::path& relative,
               std::vector<LayeringViolation>& out) {
  // Group 1 is the opening quote or bracket, group 2 the header name. The match is tied to the
  // start of the line, so an include behind // is not taken for a real one.
  static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  const LayerRow* from = LayerOf(relative);
  if (!from) return;
  std::ifstream in(srcRoot / relative);
  std::string text;
  for (int line = 1; std::getline(in, text); ++line) {
    std::smatch m;
    if (!std::regex_search(text, m, directive)) continue;
    const std::string include = m[2];
    std::string rule;
    const auto target = m[1] == "\"" ? Resolve(srcRoot, relative, include) : std::nullopt;
    if (target) {
      const LayerRow* to = LayerOf(*target);
      if (!MayInclude(from, to))
        rule = std::string(NameOf(from)) + " may not include " + NameOf(to);
    } else {
      // Reached by angle-bracket includes and by quoted ones that name no file in the tree, so
      // writing \"SDL.h\" in quotes does not get past the library rules.
      rule = SystemRule(from, relative, include);
    }
    if (!rule.empty()) out.push_back({relative, line, include, rule});
  }
}

}  // namespace

std::vector<LayeringViolation> CheckLayering(const fs::path& srcRoot) {
  std::vector<fs::path> files;
  // This iterator throws when the folder cannot be opened, which is why RunLayeringCheck tests for
  // a folder first.
  for (const auto& entry : fs::recursive_directory_iterator(srcRoot)) {
    // Paths are kept relative to the root because LayerOf compares their beginnings with the
    // folder names in the table.
    if (entry.is_regular_file() && IsSource(entry.path()))
      files.push_back(entry.path().lexically_relative(srcRoot));
  }
  // Directory order is unspecified; sorting gives the same report on each run and machine.
  std::sort(files.begin(), files.end());
  std::vector<LayeringViolation> violations;
  for (const auto& file : files) CheckFile(srcRoot, file, violations);
  return violations;
}

// Returns 0 when no include breaks a rule, 1 when some do and 2 when the root is not a folder, so
// a caller can tell a failed check from a wrong path.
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

// Changing the table or any wording here changes the page, so docs/architecture.md must then be
// printed again.
void PrintArchitecture(std::ostream& out) {
  out << "# Architecture\n\n"
         "The code is built in layers: the engine at the bottom, the game over it, content over "
         "the "
         "game,\nthe hosts and the commands on top. A file includes only the layers its row lists, "
         "so the arrows\npoint down. This page is printed by `layering_check --architecture` from "
         "the table the layering\ntest checks (tests/house/layering_check.cpp); a test fails when "
         "the two differ.\n\n"
         "| Layer | Folders under `src/` | What it holds | May include |\n"
         "|---|---|---|---|\n";
  // The table runs from the bottom layer up, while the page shows the top layer first.
  for (auto row = kLayers.rbegin(); row != kLayers.rend(); ++row) {
    std::string folders;
    for (std::string_view folder : row->folders)
      if (!folder.empty()) folders += (folders.empty() ? "`" : ", `") + std::string(folder) + "/`";
    out << "| " << row->name << " | " << folders << " | " << row->purpose << " | "
        << Listed(row->mayInclude, "") << " |\n";
  }
  // The closing sentence is built from the flags, so it follows the table. As the rows stand it
  // names engine, game, content and editor.
  std::vector<std::string_view> clean;
  for (const LayerRow& row : kLayers)
    if (row.noHostLibraries) clean.push_back(row.name);
  out << "\nThe " << Listed(clean, "")
      << " layers include no window, GL, UI toolkit or browser "
         "header\n(SDL, GL, Dear ImGui, emscripten, stb). Only the engine's settings store "
         "(`platform/storage/`)\nincludes SQLite. Files outside every layer's folders are not "
         "checked.\n";
}

}  // namespace sr::house
