// Starts the social network's app-event service once per process and offers the game's three
// app-event logs. The first manager survives scene reloads; later ones remove themselves.
#pragma once

#include <string>

#include "platform/core/game_object.h"

namespace sr {

class Facebook_Manager : public Behaviour {
 public:
  // The surviving manager, or null before the first one was created.
  [[nodiscard]] static Facebook_Manager* Instance() { return instance_.get(); }

  // "fb_mobile_level_achieved" with the level, its type and the currency.
  void LogAchievedLevelEvent(const std::string& Level_Name, const std::string& Level_Type,
                             int Currency);
  // "Level_End" with the level, its type and the obstacle only; the other arguments are not sent.
  void LogRevivePanel(const std::string& Level_Name, const std::string& Level_Type, int Currency,
                      int Score, int Time_Spent, const std::string& Obstacle);
  // "Game_Over" with every argument.
  void LogGameOver(const std::string& Level_Name, const std::string& Level_Type, int Currency,
                   int Score, int Time_Spent, const std::string& Obstacle);

  void OnCreated() override;

 private:
  static inline Ref<Facebook_Manager> instance_;
};

}  // namespace sr
