#include "platform/services/haptics_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/analytics_recorder.h"
#include "platform/services/app_event_recorder.h"
#include "platform/services/haptics_recorder.h"
#include "platform/services/scoped_service.h"

namespace sr {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(HapticsService, PlaysNothingWhileDisabledButStillStops) {
  HapticsRecorder haptics;
  EXPECT_TRUE(haptics.enabled());
  haptics.Play(HapticPreset::Selection);
  haptics.enabled(false);
  haptics.Play(HapticPreset::Success);
  haptics.PlayConstant(0.5f, 0.1f, 0.2f);
  haptics.Stop();
  haptics.enabled(true);
  haptics.PlayConstant(0.25f, 0.22f, 0.2f);
  haptics.Play(HapticPreset::MediumImpact);

  EXPECT_THAT(haptics.calls(),
              ElementsAre(HapticCall::Of(HapticPreset::Selection), HapticCall::Stopped(),
                          HapticCall::Constant(0.25f, 0.22f, 0.2f),
                          HapticCall::Of(HapticPreset::MediumImpact)));
}

TEST(CurrentServices, DefaultToSilentOnesAndScopesPutBackWhatWasThere) {
  // The silent defaults accept every call and keep the state game code reads back.
  Haptics().Play(HapticPreset::Failure);
  Haptics().enabled(false);
  EXPECT_FALSE(Haptics().enabled());
  Haptics().enabled(true);
  Analytics().LevelStarted(1);
  int completions = 0;
  AppEvents().Initialize([&] { ++completions; });
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(AppEvents().IsInitialized());

  HapticsService* silentHaptics = &Haptics();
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
  EXPECT_THAT(analytics.reports(), ElementsAre(LevelReport{LevelEvent::Started, 4},
                                               LevelReport{LevelEvent::Completed, 4},
                                               LevelReport{LevelEvent::Failed, 5}));
  EXPECT_THAT(events.calls(), ElementsAre(AppEventCall::Activate()));
}

TEST(AppEventRecorder, HeldInitialisationRunsItsCompletionOnlyWhenFinished) {
  AppEventRecorder events;
  events.HoldInitialization(true);
  events.Initialize([&] { events.ActivateApp(); });
  EXPECT_FALSE(events.IsInitialized());
  EXPECT_THAT(events.calls(), ElementsAre(AppEventCall::Init()));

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
