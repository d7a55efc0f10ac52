// Tuning values of the game. Most readers first read an override key from the settings store with
// the field as the default, so a value can change without a new build.
#pragma once

#include <string>

#include "framework/singleton.h"

namespace sr {

class DPManager : public Singleton<DPManager> {
 public:
  float BaseDamage = 1;
  float BaseFireRate = 1;
  float BaseRange = 0.6f;
  float LockedGateMultiplier = 1;
  float GateEarnMultiplier = 1;
  float GateMaxEarn = 150;
  float FinishWallDistance = 10;
  std::string Levels = kDefaultLevels;
  std::string LevelEndWallHealths = kDefaultLevelEndWallHealths;
  int noThanksTimer = 1;
  int ShowAds = 1;

  // "1" followed by thirty repetitions of "2,3,4".
  static const std::string kDefaultLevels;
  static const std::string kDefaultLevelEndWallHealths;
};

}  // namespace sr
