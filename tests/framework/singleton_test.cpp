/*
 * Follows the lookup of a scene-wide manager through its cases: found in the scene, replaced on
 * reload, created when absent, and refused after quit. The instance is reached through a static
 * call, so the tests check that a cached result does not outlive the scene it came from.
 */
#include <gtest/gtest.h>

#include "framework/singleton.h"
#include "platform/core/headless_host.h"

namespace sr {
namespace {

class TestManager : public Singleton<TestManager> {
 public:
  int designerValue = 0;
};

TEST(Singleton, FindsTheSceneManagerAndCachesIt) {
  Engine engine;
  NewObject("Inactive").SetActive(false);
  // The inactive object was created first, so it is root 0 and its manager is added before the
  // active one.
  engine.scene().roots()[0]->gameObject().Add<TestManager>();
  TestManager& inScene = NewObject("Managers").Add<TestManager>();
  inScene.designerValue = 7;
  EXPECT_EQ(TestManager::Instance(), &inScene) << "a manager on an inactive object is not found";
  EXPECT_EQ(TestManager::Instance(), &inScene);
}

TEST(Singleton, AfterAReloadTheNewScenesManagerIsUsed) {
  Engine engine;
  engine.RegisterScene(0, [](Engine&) { NewObject("Managers").Add<TestManager>(); });
  engine.LoadScene(0);
  Ref<TestManager> first(TestManager::Instance());
  ASSERT_TRUE(first);
  engine.ReloadScene();
  // The reference tests false once the reload has destroyed its manager.
  EXPECT_FALSE(first);
  TestManager* second = TestManager::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject().name(), "Managers");
}

TEST(Singleton, MakesASurvivingManagerWhenNoneExists) {
  Engine engine;
  engine.RegisterScene(0, [](Engine&) {});
  engine.LoadScene(0);
  TestManager* made = TestManager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->gameObject().name(), "TestManager (Singleton)");
  EXPECT_EQ(made->designerValue, 0);
  engine.ReloadScene();
  // The same pointer after a reload: a manager made on demand survives it, unlike one built by the
  // scene.
  EXPECT_EQ(TestManager::Instance(), made);
}

TEST(Singleton, ReturnsNullWithAWarningAfterQuit) {
  Engine engine;
  NewObject("Managers").Add<TestManager>();
  // Found before quitting, so the nulls below come from the quit. Both calls warn, not just the
  // first.
  ASSERT_NE(TestManager::Instance(), nullptr);
  engine.Quit();
  LogCapture log;
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_EQ(TestManager::Instance(), nullptr);
  ASSERT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_EQ(log.entries()[0].message,
            "[Singleton] Instance 'TestManager' already destroyed. Returning null.");
}

}  // namespace
}  // namespace sr
