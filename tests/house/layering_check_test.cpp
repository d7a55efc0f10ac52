/*
 * Lays out small source trees in a temporary folder, runs the include check on them and compares
 * what it reports with what each include should give. The table test adds one file per tree and
 * looks at the returned violations, while the next test goes through the printed report and the
 * exit status. The last test uses no tree: it holds the committed architecture page against the
 * text the code prints, byte for byte.
 */
#include "house/layering_check.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/storage/temp_folder.h"

namespace sr::house {
namespace {

namespace fs = std::filesystem;

// A small tree with one header in each layer, then one includer with one include line.
class FixtureTree {
 public:
  FixtureTree() {
    // The headers include nothing themselves, so the bare tree adds no violation and a case's
    // count comes from its own file alone.
    for (const char* header :
         {"platform/core/object.h", "platform/render/renderer.h", "framework/game_manager.h",
          "player/player.h", "content/prefabs.h", "editor/document.h", "frontend/draw.h",
          "web/page.h", "apps/command.h", "desktop/host.h"}) {
      Write(header, "#pragma once\n");
    }
  }
  void Write(const fs::path& file, const std::string& text) {
    // Cases name folders the constructor does not make, such as track/ and apps/editor_ui/, so the
    // parents are made first. Folders that exist already are no error.
    fs::create_directories((folder_.path() / file).parent_path());
    test::WriteBytes(folder_.path() / file, text);
  }
  // The reference is good only while the tree lives.
  [[nodiscard]] const fs::path& root() const { return folder_.path(); }

 private:
  test::TempFolder folder_;
};

struct IncludeCase {
  const char* file;
  const char* line;
  // True expects exactly one violation, false expects none.
  bool breaks;
};

TEST(LayeringCheck, FlagsEachIncludeThatPointsUpOrAtAHostLibrary) {
  // The verdict depends on the includer as well as the target: editor/document.h is refused from
  // frontend/hud.cpp but allowed from apps/editor_ui/panel.cpp. Other rows vary the spelling:
  // spaces after the hash, a ../ path, and a commented-out include that must not count.
  const IncludeCase cases[] = {
      {"platform/core/scene.h", "#include \"framework/game_manager.h\"", true},
      {"platform/core/scene.h", "#include \"content/prefabs.h\"", true},
      {"platform/render/mesh.cpp", "#  include \"frontend/draw.h\"", true},
      {"platform/core/scene.h", "#include <SDL.h>", true},
      {"platform/core/scene.h", "#include \"platform/render/renderer.h\"", false},
      {"platform/core/scene.h", "// #include \"framework/game_manager.h\"", false},
      {"framework/level.h", "#include \"content/prefabs.h\"", true},
      {"framework/level.h", "#include \"../content/prefabs.h\"", true},
      {"player/rig.cpp", "#include \"apps/command.h\"", true},
      {"track/gate.cpp", "#include \"web/page.h\"", true},
      {"track/gate.cpp", "#include <sqlite3.h>", true},
      {"track/gate.cpp", "#include \"player/player.h\"", false},
      {"content/loader.cpp", "#include \"framework/game_manager.h\"", false},
      {"content/loader.cpp", "#include \"frontend/draw.h\"", true},
      {"content/loader.cpp", "#include \"editor/document.h\"", true},
      {"editor/history.cpp", "#include \"content/prefabs.h\"", false},
      {"editor/history.cpp", "#include \"frontend/draw.h\"", true},
      {"editor/history.cpp", "#include \"apps/command.h\"", true},
      {"editor/history.cpp", "#include <imgui.h>", true},
      {"frontend/hud.cpp", "#include \"editor/document.h\"", true},
      {"apps/editor_ui/panel.cpp", "#include \"editor/document.h\"", false},
      {"frontend/hud.cpp", "#include \"player/player.h\"", true},
      {"frontend/hud.cpp", "#include \"content/prefabs.h\"", true},
      {"frontend/hud.cpp", "#include \"draw.h\"", false},
      {"frontend/hud.cpp", "#include \"platform/render/renderer.h\"", false},
      {"frontend/hud.cpp", "#include <imgui.h>", false},
      {"platform/storage/sqlite_store.cpp", "#include <sqlite3.h>", false},
      {"web/main.cpp", "#include \"apps/command.h\"", true},
      {"web/main.cpp", "#include \"content/prefabs.h\"", false},
      {"apps/main.cpp", "#include \"frontend/draw.h\"", false},
      {"apps/main.cpp", "#include \"desktop/host.h\"", false},
      {"web/main.cpp", "#include \"desktop/host.h\"", true},
      {"desktop/host.cpp", "#include \"frontend/draw.h\"", false},
      {"desktop/host.cpp", "#include \"content/prefabs.h\"", true},
      {"frontend/hud.cpp", "#include \"desktop/host.h\"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ": " + c.line);
    // A fresh tree for each case: in a shared one, the bad files of earlier cases would stay and
    // raise the count.
    FixtureTree tree;
    tree.Write(c.file, std::string("// A file of the fixture.\n") + c.line + "\n");
    const auto violations = CheckLayering(tree.root());
    if (!c.breaks) {
      // The streamed message is evaluated only when the check fails, so front() is not reached on
      // an empty list.
      EXPECT_TRUE(violations.empty()) << violations.front().rule;
      continue;
    }
    // Stops the test here on a wrong count, because the lines below index the first violation.
    ASSERT_EQ(violations.size(), 1u);
    EXPECT_EQ(violations[0].file, fs::path(c.file));
    EXPECT_EQ(violations[0].line, 2);
    EXPECT_NE(std::string(c.line).find(violations[0].include), std::string::npos);
    EXPECT_FALSE(violations[0].rule.empty());
  }
}

TEST(LayeringCheck, FailsOnADeliberateBadIncludeNamingTheFileAndLine) {
  FixtureTree tree;
  tree.Write("frontend/hud.cpp", "#include \"draw.h\"\n#include \"platform/core/object.h\"\n");
  std::ostringstream clean;
  EXPECT_EQ(RunLayeringCheck(tree.root(), clean), 0) << clean.str();

  tree.Write("platform/core/object.cpp",
             "#include \"platform/core/object.h\"\n\n#include \"player/player.h\"\n");
  std::ostringstream bad;
  EXPECT_EQ(RunLayeringCheck(tree.root(), bad), 1);
  EXPECT_NE(bad.str().find("platform/core/object.cpp:3: includes \"player/player.h\""),
            std::string::npos)
      << bad.str();

  std::ostringstream missing;
  EXPECT_EQ(RunLayeringCheck(tree.root() / "nowhere", missing), 2);
}

// The layer map in the docs is the table the check applies; print it again with
// `layering_check --architecture > docs/architecture.md`.
TEST(LayeringCheck, ArchitecturePageIsTheTable) {
  const auto file = fs::path(SPOOLRUN_SOURCE_DIR) / "docs" / "architecture.md";
  std::ifstream in(file, std::ios::binary);
  ASSERT_TRUE(in) << file;
  // The braces keep this from being parsed as a function declaration; the empty pair is the
  // end-of-stream iterator.
  const std::string committed{std::istreambuf_iterator<char>(in), {}};
  std::ostringstream printed;
  PrintArchitecture(printed);
  // Comparing to a bool first keeps a failure from printing both whole pages.
  EXPECT_TRUE(committed == printed.str())
      << "docs/architecture.md is out of date: run `layering_check --architecture > "
         "docs/architecture.md`";
}

}  // namespace
}  // namespace sr::house
