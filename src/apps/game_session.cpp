#include "apps/game_session.h"

#include <cstdio>

#include "content/game_scene.h"
#ifdef SPOOLRUN_HAS_FRONTEND
#include "frontend/desktop_host.h"
#endif
#include "framework/ex_game_manager.h"
#include "platform/core/headless_host.h"
#include "platform/services/json_lines_analytics.h"
#include "platform/services/json_lines_app_events.h"
#include "platform/services/json_lines_haptics.h"
#include "platform/services/scoped_service.h"
#include "platform/storage/profile_store.h"
#include "platform/storage/scoped_settings.h"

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
  const EX_GameManager* gm = EX_GameManager::Instance();
  const char* state = !gm                                        ? "none"
                      : gm->state == EX_GameManager::STATE::Win  ? "won"
                      : gm->state == EX_GameManager::STATE::Lose ? "lost"
                                                                 : "still running";
  std::printf("spoolrun sim: level %d %s after %.1f s of game time (%ld frames)\n",
              EX_GameManager::LevelNumber(), state, engine.time().time, engine.time().frameCount);
  return 0;
}

}  // namespace

int RunGame(const CommandLine& cl) {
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
  if (cl.command == "play") {
#ifdef SPOOLRUN_HAS_FRONTEND
    DesktopHost desktop(engine);
    std::string why;
    if (desktop.Open(why, cl.windowWidth, cl.windowHeight))
      return desktop.Run({cl.screenshot, cl.frames});
    std::printf("spoolrun: cannot open a window (%s); playing headless\n", why.c_str());
#else
    std::printf(
        "spoolrun: this build has no window; playing headless (see `spoolrun sim --help`)\n");
#endif
  }
  return RunHeadless(engine, cl);
}

}  // namespace sr
