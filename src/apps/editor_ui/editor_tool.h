// The level editor in the window program. `spoolrun play --edit Level_5` opens it on that level;
// with `--dev`, E opens it on the level being played and takes the window back to the game. While
// editing, the game's scene shows the edited level (on a fresh profile held in memory, so the
// player's progress is never touched) from a free camera, with the editor's overlay and panel;
// every change is measured by check and the scene is built again. F5 plays the level from the
// camera's place by hand, F6 lets the bot play it from there headless; either way the editor
// comes back where it was and shows the run over the track. With `--dev`, outside the editor,
// saved level files and game.json reload while the game plays (HotReload).
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "apps/editor_ui/editor_overlay.h"
#include "apps/editor_ui/editor_panel.h"
#include "apps/hot_reload.h"
#include "apps/level_trial.h"
#include "editor/data_watcher.h"
#include "editor/editor_camera.h"
#include "editor/level_editor.h"
#include "editor/level_override.h"
#include "desktop/host_tool.h"

#include <SDL.h>
#include "platform/storage/memory_settings_store.h"

namespace sr {

class Engine;
class GameObject;
class SettingsStore;

class EditorTool final : public HostTool {
 public:
  struct Options {
    std::filesystem::path dataFolder;
    std::optional<std::string> edit;  // the level to open at the start ("5")
    bool dev = false;                 // hot reload, and E opens the editor on the level played
    LevelTrial::Bot bot;
    std::filesystem::path screenshots;  // where F12 writes its pictures
  };

  explicit EditorTool(Options options);
  ~EditorTool() override;

  // Opens the level of --edit in `engine` (scene 0 loaded); false after printing why not.
  bool Start(Engine& engine);
  // Gives the game its own profile and level files back; before the profile's store goes.
  void Close();
  // Whether the tool rather than the game decides what the window shows and does (editing, or
  // playing from the editor): a level that does not load is then the editor's to show.
  [[nodiscard]] bool owning() const { return mode_ != Mode::Game; }

  [[nodiscard]] bool active() const override { return mode_ == Mode::Editing; }
  bool Event(const SDL_Event& event, const ScreenFit& fit) override;
  bool BeforeFrame(Engine& engine) override;
  void AfterFrame(Engine& engine) override;
  void Draw(Engine& engine, GameView& view, const ScreenFit& fit, Vec2 pixels,
            ImDrawList& list) override;
  std::optional<std::filesystem::path> TakeScreenshotRequest() override;

 private:
  enum class Mode { Game, Editing, Trial };
  enum class Drag { None, Element, Pan };

  bool Enter(Engine& engine, const std::string& level);
  void Leave(Engine& engine);
  void Say(const std::string& line);
  void Key(int key, bool down, bool shift, bool control);
  void MouseDown(Vec2 at, bool primary);
  void MouseMove(Vec2 at);
  void MouseUp(Vec2 at);
  // Elements under `at` of the view, nearest first.
  [[nodiscard]] std::vector<std::size_t> Pick(Vec2 at) const;
  [[nodiscard]] bool FloorLike(std::size_t element) const;
  void Select(std::optional<std::size_t> element, bool frame);
  void Act(Engine& engine);
  void Save();
  void PlayByHand(Engine& engine);
  void PlayByBot();
  void EndTrial(Engine& engine);
  void WatchFiles(Engine& engine);
  void MoveCamera();
  // The placed element `element` of the scene shown, or null.
  [[nodiscard]] GameObject* LiveElement(std::size_t element) const;
  void PreviewDrag();
  void UpdateMarks();
  void DrawNotice(ImDrawList& list, Vec2 window, const std::string& text) const;
  [[nodiscard]] float FinishZ() const;

  Options options_;
  Mode mode_ = Mode::Game;
  std::optional<LevelEditor> editor_;
  EditorCamera camera_;
  EditorPanel panel_;
  EditorOverlay overlay_{nullptr};
  EditorPanel::State panelState_;
  EditorPanel::Asked asked_;
  EditorOverlay::Marks marks_;
  std::uint64_t marked_ = 0;  // the revision the marks are of
  std::uint64_t shown_ = 0;   // the revision the scene shows
  MemorySettingsStore editStore_, trialStore_;
  SettingsStore* profileStore_ = nullptr;  // current before the editor took over
  std::optional<LevelOverride> override_;
  std::optional<HotReload> hot_;
  std::optional<DataWatcher> watch_;
  std::optional<LevelTrial> trial_;
  std::optional<LevelTrial::Result> lastRun_;
  std::chrono::steady_clock::time_point trialEnded_{}, lastMove_{};
  bool stopTrial_ = false, enter_ = false, leaveArmed_ = false;
  std::optional<std::uint64_t> saveArmed_;  // the revision a save waits for its second request at
  Engine* engine_ = nullptr;

  Vec2 viewSize_{1, 1};
  Drag drag_ = Drag::None;
  Vec2 pressedAt_{0, 0}, lastAt_{0, 0};
  bool moved_ = false;
  std::vector<std::size_t> pressedOn_;
  Vec3 dragGround_{0, 0, 0}, dragFrom_{0, 0, 0}, dragLocal_{0, 0, 0};
  float dragHeight_ = 0;
  std::optional<std::size_t> hovered_;
  bool held_[8] = {};                  // along +, along -, across -, across +, and the arrows' four
  std::vector<int> downThisFrame_;     // scancodes gone down since the last drawn frame
  std::vector<SDL_Event> lateKeyUps_;  // for Dear ImGui after the next frame
  std::optional<std::filesystem::path> screenshot_;
  int screenshots_ = 0;
};

}  // namespace sr
