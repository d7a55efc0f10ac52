/*
 * Checks the recorder of app event calls when start-up is held back, and when it is constructed as
 * already started. Holding separates the Initialize call, recorded at once, from its completion,
 * which runs inside FinishInitialization.
 */
#include "platform/services/app_event_recorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace sr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(AppEventRecorder, HeldInitialisationRunsItsCompletionOnlyWhenFinished) {
  AppEventRecorder events;
  events.HoldInitialization(true);
  events.Initialize([&] { events.ActivateApp(); });
  EXPECT_FALSE(events.IsInitialized());
  EXPECT_THAT(events.calls(), ElementsAre(AppEventCall::Init()));

  // The completion calls ActivateApp here, which is why Activate is recorded ahead of the event
  // logged next.
  events.FinishInitialization();
  EXPECT_TRUE(events.IsInitialized());
  events.LogEvent("Game_Over", std::nullopt, {{"fb_level", "3"}, {"score", 12}});
  EXPECT_THAT(events.calls(),
              ElementsAre(AppEventCall::Init(), AppEventCall::Activate(),
                          AppEventCall::Event("Game_Over", {{"fb_level", "3"}, {"score", 12}})));

  AppEventRecorder started(true);
  EXPECT_TRUE(started.IsInitialized());
  EXPECT_THAT(started.calls(), IsEmpty());
}

}  // namespace
}  // namespace sr
