/*
 * Checks that the services reached through free functions can be swapped for a scope and come back
 * afterwards. The calls before and after the outer block must go to the defaults, and those inside
 * it to whichever recorder was installed last. Exact matches on the recorded calls then show both
 * missing and stray ones.
 */
#include "platform/services/scoped_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/services/analytics_recorder.h"
#include "platform/services/app_event_recorder.h"
#include "platform/services/haptics_recorder.h"

namespace sr {
namespace {

using ::testing::ElementsAre;

TEST(CurrentServices, DefaultToSilentOnesAndScopesPutBackWhatWasThere) {
  Engine engine;
  // The silent defaults accept every call and keep the state game code reads back.
  Haptics().Play(HapticPreset::Failure);
  Haptics().enabled(false);
  EXPECT_FALSE(Haptics().enabled());
  Haptics().enabled(true);
  Analytics().LevelStarted(1);
  int completions = 0;
  AppEvents().Initialize([&] { ++completions; });
  // The callback must have run before Initialize returns, as no frame is run in between.
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(AppEvents().IsInitialized());

  HapticsService* silentHaptics = &Haptics();
  // Declared outside the block so that the recorders outlive the scopes that install them and can
  // still be read afterwards.
  HapticsRecorder outer, inner;
  AnalyticsRecorder analytics;
  AppEventRecorder events;
  {
    ScopedService useOuter(outer);
    ScopedService useAnalytics(analytics);
    ScopedService useEvents(events);
    {
      ScopedService useInner(inner);
      Haptics().Play(HapticPreset::Success);
    }
    // The inner scope has ended, so this Failure must land in outer, not inner or the silent
    // default.
    Haptics().Play(HapticPreset::Failure);
    Analytics().LevelStarted(4);
    Analytics().LevelCompleted(4);
    Analytics().LevelFailed(5);
    AppEvents().ActivateApp();
  }
  EXPECT_EQ(&Haptics(), silentHaptics);
  Haptics().Play(HapticPreset::Selection);
  Analytics().LevelFailed(9);

  EXPECT_THAT(inner.calls(), ElementsAre(HapticCall::Of(HapticPreset::Success)));
  EXPECT_THAT(outer.calls(), ElementsAre(HapticCall::Of(HapticPreset::Failure)));
  // Levels 1 and 9 were reported outside the scope, so either one appearing here would fail the
  // match.
  EXPECT_THAT(analytics.reports(), ElementsAre(LevelReport{LevelEvent::Started, 4},
                                               LevelReport{LevelEvent::Completed, 4},
                                               LevelReport{LevelEvent::Failed, 5}));
  EXPECT_THAT(events.calls(), ElementsAre(AppEventCall::Activate()));
}

}  // namespace
}  // namespace sr
