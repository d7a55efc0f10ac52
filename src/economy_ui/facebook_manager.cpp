/*
 * Keeps one manager alive across scene reloads, activates the app-event service from it, and turns
 * each log call into a named event with its parameters. The log methods read no member state and
 * go straight to AppEvents(), so OnCreated has to have started the service before their events
 * count on it.
 */
#include "economy_ui/facebook_manager.h"

#include "platform/core/engine.h"
#include "platform/services/app_event_service.h"

namespace sr {

void Facebook_Manager::OnCreated() {
  // A reloaded scene can create a second manager; returning here keeps it from replacing instance_
  // or activating the app again.
  if (instance_) {
    Destroy(gameObject());
    return;
  }
  instance_ = this;
  // Only a root can survive; a manager authored under another object is lifted out first.
  if (transform().parent()) transform().SetParent(nullptr);
  gameObject().SurviveReloads();
  // Activation follows initialization: a service that is not ready yet gets the activation as its
  // completion callback.
  if (AppEvents().IsInitialized())
    AppEvents().ActivateApp();
  else
    AppEvents().Initialize([] { AppEvents().ActivateApp(); });
}

void Facebook_Manager::LogAchievedLevelEvent(const std::string& Level_Name,
                                             const std::string& Level_Type, int Currency) {
  const AppEventParams params{
      {"fb_level", Level_Name}, {"fb_content_type", Level_Type}, {"virtual_currency", Currency}};
  // The currency travels only as a parameter; the optional second argument stays empty.
  AppEvents().LogEvent("fb_mobile_level_achieved", std::nullopt, params);
}

void Facebook_Manager::LogRevivePanel(const std::string& Level_Name, const std::string& Level_Type,
                                      int /*Currency*/, int /*Score*/, int /*Time_Spent*/,
                                      const std::string& Obstacle) {
  const AppEventParams params{
      {"fb_level", Level_Name}, {"fb_content_type", Level_Type}, {"obstacle", Obstacle}};
  AppEvents().LogEvent("Level_End", std::nullopt, params);
}

void Facebook_Manager::LogGameOver(const std::string& Level_Name, const std::string& Level_Type,
                                   int Currency, int Score, int Time_Spent,
                                   const std::string& Obstacle) {
  const AppEventParams params{{"fb_level", Level_Name},       {"fb_content_type", Level_Type},
                              {"virtual_currency", Currency}, {"score", Score},
                              {"time_spent", Time_Spent},     {"obstacle", Obstacle}};
  AppEvents().LogEvent("Game_Over", std::nullopt, params);
}

}  // namespace sr
