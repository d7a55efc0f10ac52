#include "apps/game_session.h"

#include <cstdio>

#include "content/game_scene.h"
#include "framework/ex_game_manager.h"
#include "platform/core/headless_host.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/json_lines_app_events.h"
#include "platform/services/json_lines_haptics.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/profile_store.h"
#include "platform/storage/scoped_settings.h"
#include "player/player_controller.h"

namespace sr {

namespace {

// Headless play: start the level the way the start control does, then let it run.
int RunHeadless(Engine& engine, const CommandLine& cl) {
  HeadlessHost host(engine);
  host.RunFrames(2);
  if (EX_GameManager* gm = EX_GameManager::Instance()) gm->StartGame();
  long frames = 0;
  for (; frames < cl.frames; ++frames) {
    host.RunFrames(1);
    const EX_GameManager* gm = EX_GameManager::Instance();
    if (gm && (gm->state == EX_GameManager::STATE::Win || gm->state == EX_GameManager::STATE::Lose))
      break;
  }
  PrintRunSummary("sim", engine);
  return 0;
}

}  // namespace

void PrintRunSummary(const char* command, Engine& engine) {
  const EX_GameManager* gm = EX_GameManager::Instance();
  const char* state = !gm                                        ? "none"
                      : gm->state == EX_GameManager::STATE::Win  ? "won"
                      : gm->state == EX_GameManager::STATE::Lose ? "lost"
                                                                 : "still running";
  std::printf("spoolrun %s: level %d %s after %.1f s of game time (%ld frames)", command,
              EX_GameManager::LevelNumber(), state, engine.time().time, engine.time().frameCount);
  if (gm && gm->player) {
    const Vec3 at = gm->player->transform().position();
    std::printf("; runner at x %.2f, z %.2f", at.x, at.z);
  }
  std::printf("\n");
}

int RunGame(const CommandLine& cl, const GameDriver& drive) {
  const auto profile = ProfileFolder(cl.profile);
  auto store = OpenProfileStore(profile);
  ScopedSettings settings(*store);
  JsonLinesHaptics haptics(profile);
  JsonLinesAnalytics analytics(profile);
  JsonLinesAppEvents appEvents(profile);
  ScopedService useHaptics(haptics);
  ScopedService useAnalytics(analytics);
  ScopedService useAppEvents(appEvents);

  Engine engine(cl.seed);
  InstallGame(engine);
  engine.LoadScene(0);
  return drive ? drive(engine) : RunHeadless(engine, cl);
}

}  // namespace sr
