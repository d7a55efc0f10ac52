/*
 * Runs the built spoolrun program through a shell and judges it by its exit status, its output and
 * the files it leaves. The tests cover the libraries it links, `play` without a display, and the
 * help text. Paths are put in single quotes so that the shell keeps each one whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "platform/storage/temp_folder.h"
#include "support/shell_command.h"

namespace sr {
namespace {

using test::RunShell;

const std::string kCommand = SPOOLRUN_COMMAND;

// Every file of a folder with its bytes.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
  // Keyed by file name, so two snapshots are equal only when the names and bytes agree, in
  // whatever order the folder lists them.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files[entry.path().filename().string()] = test::ReadBytes(entry.path());
  return files;
}

TEST(SpoolrunCommand, TheHeadlessCommandLinksNoWindowGlOrXLibrary) {
  const test::CommandResult ldd = RunShell("ldd '" + kCommand + "'");
  ASSERT_EQ(ldd.status, 0) << ldd.output;
  // The optimised build links statically; the sanitizer builds link the C library.
  ASSERT_TRUE(ldd.output.find("libc.so") != std::string::npos ||
              ldd.output.find("statically linked") != std::string::npos)
      << ldd.output;
  // Ignoring case lets `libX` match libX11 and libxkbcommon alike.
  const std::regex window(R"(SDL|libGL|libEGL|libOpenGL|libX|libxcb|wayland|imgui|libdrm|libgbm)",
                          std::regex::icase);
  EXPECT_FALSE(std::regex_search(ldd.output, window)) << ldd.output;
}

TEST(SpoolrunCommand, PlayWithoutADisplayExitsNonZeroPointingToSimAndLeavesTheProfileAsItWas) {
  test::TempFolder profile;
  const std::string onProfile = " --profile '" + profile.path().string() + "'";
  // The status is not looked at, as 120 frames need not win a level; the settings.db check below
  // shows that a profile was made.
  RunShell("'" + kCommand + "' sim --frames 120" + onProfile + " >/dev/null");  // a level begun
  const auto before = Snapshot(profile.path());
  ASSERT_TRUE(before.count("settings.db"));

  // All three variables are removed, so a desktop session or a preset video driver on the test
  // machine cannot give `play` a display.
  const test::CommandResult play =
      RunShell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" + kCommand + "' play" +
               onProfile + " 2>&1");
  EXPECT_EQ(play.status, 3) << play.output;
  EXPECT_NE(play.output.find("`spoolrun sim`"), std::string::npos) << play.output;
  EXPECT_EQ(play.output.find("spoolrun play:"), std::string::npos) << "it played: " << play.output;
  // Equal bytes show that the failed start neither changed the progress nor left a new file
  // behind.
  EXPECT_EQ(Snapshot(profile.path()), before);
}

TEST(SpoolrunCommand, HelpListsThePlayerAndDevControls) {
  const test::CommandResult help = RunShell("'" + kCommand + "' --help");
  EXPECT_EQ(help.status, 0);
  // Each text may stand anywhere in the help, so its layout can change without failing the test.
  for (const char* line : {"Esc or P", "F11", "with --dev", "left Shift + R", "SPOOLRUN_DEV=1"})
    EXPECT_NE(help.output.find(line), std::string::npos) << line;
}

}  // namespace
}  // namespace sr
