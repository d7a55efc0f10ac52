/*
 * Checks which app events the manager sends, and in what order, by comparing the calls kept by a
 * recorder that stands in for the service. Starting the world creates the manager, which starts
 * the service if needed and activates it once it is ready. The manager outlives a scene reload, so
 * neither call is repeated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy_ui/facebook_manager.h"
#include "platform/services/app_event_recorder.h"
#include "platform/services/scoped_service.h"
#include "support/game_world.h"

namespace sr {
namespace {

using Calls = std::vector<AppEventCall>;

TEST(SocialAppEvents, AFreshProcessStartsTheServiceOnceAndActivatesWhenReady) {
  GameWorld world;
  AppEventRecorder service;  // not yet started, as in a new process
  // Registered after the world is made and before it starts, so the manager finds this unstarted
  // recorder. Initialization is also held before the start, which keeps Init and Activate apart.
  ScopedService use(service);
  service.HoldInitialization(true);
  world.Start();
  Facebook_Manager* first = Facebook_Manager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(service.calls(), Calls{AppEventCall::Init()});  // activation waits for the service
  service.FinishInitialization();
  EXPECT_EQ(service.calls(), (Calls{AppEventCall::Init(), AppEventCall::Activate()}));

  // The reloaded scene brings its own manager, which removes itself and sends nothing.
  world.engine.ReloadScene();
  world.Frames(2);
  EXPECT_EQ(Facebook_Manager::Instance(), first);
  EXPECT_EQ(world.engine.scene().FindAll<Facebook_Manager>().size(), 1u);
  EXPECT_EQ(service.calls().size(), 2u);
}

TEST(SocialAppEvents, AnAlreadyStartedServiceOnlyGetsTheActivation) {
  GameWorld world;  // its recorder reports the service started
  world.Start();
  EXPECT_EQ(world.appEvents.calls(), Calls{AppEventCall::Activate()});
}

TEST(SocialAppEvents, TheThreeLogsSendTheirNamesAndParametersInOrder) {
  GameWorld world;
  world.Start();
  Facebook_Manager& fb = *Facebook_Manager::Instance();
  // Drops the activation sent at the start, leaving only the three logs to compare.
  world.appEvents.Clear();
  fb.LogAchievedLevelEvent("4", "Normal", 1200);
  // The three numbers here do not appear in the expected event; only level, type and obstacle are
  // sent.
  fb.LogRevivePanel("5", "Boss", 30, 7, 42, "Saw");
  fb.LogGameOver("6", "Normal", 99, 8, 61, "Wall");
  // Levels are sent as text, while money, score and time stay numbers.
  const Calls expected{
      AppEventCall::Event(
          "fb_mobile_level_achieved",
          {{"fb_level", "4"}, {"fb_content_type", "Normal"}, {"virtual_currency", 1200}}),
      AppEventCall::Event("Level_End",
                          {{"fb_level", "5"}, {"fb_content_type", "Boss"}, {"obstacle", "Saw"}}),
      AppEventCall::Event("Game_Over", {{"fb_level", "6"},
                                        {"fb_content_type", "Normal"},
                                        {"virtual_currency", 99},
                                        {"score", 8},
                                        {"time_spent", 61},
                                        {"obstacle", "Wall"}})};
  EXPECT_EQ(world.appEvents.calls(), expected);
}

}  // namespace
}  // namespace sr
