// The window program: the spoolrun command with `play` in a desktop window. `spoolrun play` runs
// it; it is built only where SDL2, OpenGL and Dear ImGui are installed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "apps/command_main.h"
#include "apps/editor_ui/editor_tool.h"
#include "apps/game_session.h"
#include "apps/level_watch.h"
#include "apps/startup_marks.h"
#include "content/fields/data_folder.h"
#include "content/fields/sound_recipe_file.h"
#include "economy_ui/ex_ui_manager.h"
#include "desktop/desktop_host.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/storage/profile_store.h"
#include "platform/storage/settings_store.h"
#include "platform/text/number_format.h"

namespace sr {
namespace {

bool DevFromEnvironment() {
  const char* value = std::getenv("SPOOLRUN_DEV");
  return value && std::string_view(value) == "1";
}

// The progress counters the dev overlay shows, as stored.
std::string StoredCounters() {
  const SettingsStore& s = Settings();
  std::string lines;
  for (const char* key : {"level", "EndCounter"})
    lines += std::string(key) + " " + std::to_string(s.GetInt(key, 0)) + "\n";
  for (const char* key : {"Currency", "HighScoreZ"})
    lines += std::string(key) + " " + FormatGeneral(s.GetFloat(key, 0)) + "\n";
  return lines;
}

// The pause panel's restart: the level's own replay, which also undoes a win's advance, asked of
// the HUD's manager as its replay control would.
void RestartLevel(Input& input) {
  if (EX_UIManager* ui = EX_UIManager::Instance()) input.Queue(*ui, "ReplayButton");
}

// The editor opens on a landscape window where none is asked for: the panel stands beside the
// track.
constexpr int kEditorWidth = 1280, kEditorHeight = 720;

int PlayInWindow(const CommandLine& cl) {
  DesktopHost host;
  host.startupMark = StartupMark;
  std::string why;
  const bool sized = cl.windowWidth > 0 && cl.windowHeight > 0;
  if (!host.Open(why, sized || !cl.edit ? cl.windowWidth : kEditorWidth,
                 sized || !cl.edit ? cl.windowHeight : kEditorHeight)) {
    std::fprintf(stderr,
                 "spoolrun: cannot open a window: %s\n`spoolrun sim` plays the game headless\n",
                 why.c_str());
    return kNoWindowStatus;
  }
  DesktopHost::Options options;
  options.screenshot = cl.screenshot;
  options.frames = cl.frames;
  options.mode =
      cl.dev || DevFromEnvironment() ? DesktopControls::Mode::Dev : DesktopControls::Mode::Player;
  options.restartLevel = RestartLevel;
  options.storedCounters = StoredCounters;
  EditorTool::Options editing;
  editing.dataFolder = cl.dataFolder.value_or(std::filesystem::path());  // the one found
  editing.edit = cl.edit;
  editing.dev = options.mode == DesktopControls::Mode::Dev;
  editing.bot.mode = SimBot::ModeNamed(cl.bot).value_or(SimBot::Mode::Best);
  editing.bot.seed = cl.seed;
  editing.screenshots = ProfileFolder(cl.profile) / "screenshots";
  EditorTool editor(std::move(editing));
  options.tool = &editor;
  options.fault = [&editor] {
    // A level the editor shows that does not load is the editor's to show, not an end.
    if (editor.owning()) return std::string();
    const std::string failure = LevelWatch::LoadFailure();
    return failure.empty()
               ? failure
               : "the level did not load, so the game stopped: " + EscapeControlCharacters(failure);
  };
  return RunGame(cl, [&](Engine& engine, InputRecording* recording) {
    options.recording = recording;
    options.sounds = LoadSoundRecipes(DataFolder());
    if (!editor.Start(engine)) return 1;
    const int status = host.Run(engine, options);
    editor.Close();
    PrintRunSummary("play", engine);
    engine.Quit();
    return status;
  });
}

}  // namespace
}  // namespace sr

int main(int argc, char** argv) {
  return sr::CommandMain(argc, argv, sr::PlayInWindow);
}
