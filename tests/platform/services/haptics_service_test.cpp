/*
 * Checks which haptic calls get through the enabled switch, using the recorder's list. Play and
 * PlayConstant are dropped while it is off, and Stop still passes so that a running effect can be
 * ended. Dropped calls are not replayed on enabling, and the switch itself leaves no entry.
 */
#include "platform/services/haptics_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/services/haptics_recorder.h"

namespace sr {
namespace {

using ::testing::ElementsAre;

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

}  // namespace
}  // namespace sr
