// Each engine holds the hooks the game reaches as if they were the process's: what one engine was
// given, or left set, is gone for the next one.
#include <gtest/gtest.h>

#include "content/fields/data_folder.h"
#include "content/prefabs/game_scene.h"
#include "framework/ex_game_manager.h"
#include "framework/level_assets.h"
#include "platform/core/log.h"
#include "platform/services/haptics_recorder.h"
#include "platform/services/sound_recorder.h"
#include "support/game_world.h"

namespace sr {
namespace {

const SoundName kCoinSound{"coin"};

TEST(FreshEngine, NothingOneEngineSetsIsLeftForTheNext) {
  HapticsRecorder haptics;
  SoundRecorder sounds;
  MemorySettingsStore store;
  ScopedSettings use(store);
  {
    Engine first;
    SetDataFolder(ShippedData());
    InstallGame(first);  // the shipped level loader
    first.LoadScene(0);
    ASSERT_NE(LevelAssets::Load("Levels/Level_1"), nullptr);
    // A run that sets services and never puts them back, and leaves the silent ones changed.
    SetCurrentSounds(&sounds);
    Haptics().enabled(false);
    AppEvents().Initialize({});
    SetCurrentHaptics(&haptics);
    ASSERT_NE(EX_GameManager::Instance(), nullptr);
    first.Quit();
    LogCapture quiet;
    ASSERT_EQ(EX_GameManager::Instance(), nullptr) << "after quitting, managers count as gone";
  }

  Engine next;
  EXPECT_TRUE(DataFolder().empty());
  {
    LogCapture log;
    EXPECT_EQ(LevelAssets::Load("Levels/Level_1"), nullptr);
    EXPECT_EQ(log.Count("no level content is installed"), 1);
  }
  Haptics().Play(HapticPreset::Success);
  Sounds().Play(kCoinSound);
  EXPECT_TRUE(haptics.calls().empty());
  EXPECT_TRUE(sounds.plays().empty());
  EXPECT_TRUE(Haptics().enabled()) << "the silent haptics start enabled again";
  EXPECT_FALSE(AppEvents().IsInitialized());
  next.RegisterScene(0, [](Engine&) {});
  next.LoadScene(0);
  const EX_GameManager* made = EX_GameManager::Instance();
  ASSERT_NE(made, nullptr) << "the quit flag went with the first engine";
  EXPECT_EQ(made->gameObject().name(), "EX_GameManager (Singleton)");
}

}  // namespace
}  // namespace sr
